#include "gtfs/stop_names_file.h"

#include <QSet>

#include "route/stop_names.h"

namespace dez4 {

QByteArray gtfsStopNamesFile(const GtfsFeed &feed, const std::vector<bool> &used) {
  QByteArray file =
      "# 停留所名のほかの言語での名前（translations.txt から）/ stop names in other languages\n"
      "# 日本語の名前,言語,名前 / Japanese name,language,name\n";
  // One line a name and language: the first the feed gives for a stop wins,
  // as a stop_id is named only once; a second stop of the same name adds
  // nothing new.
  QSet<QString> written;
  for (std::size_t i = 0; i < feed.stops.size() && i < used.size(); ++i) {
    if (!used[i]) continue;
    const GtfsStop &stop = feed.stops[i];
    const auto byId = feed.namesByStopId.find(stop.id);
    const auto byName = feed.namesByName.constFind(stop.name);
    const std::vector<std::pair<QString, QString>> none;
    for (const auto *names : {byId != feed.namesByStopId.end() ? &byId->second : &none,
                              byName != feed.namesByName.constEnd() ? &*byName : &none}) {
      for (const auto &[language, text] : *names) {
        const QString key = StopNames::key(stop.name) + QChar(0) + language.toLower();
        if (text.simplified().isEmpty() || written.contains(key)) continue;
        written.insert(key);
        file += stopNamesLine(stop.name, language, text);
      }
    }
  }
  return file;
}

}  // namespace dez4
