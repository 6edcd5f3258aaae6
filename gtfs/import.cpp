#include "gtfs/import.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "gtfs/fares.h"
#include "gtfs/feed.h"
#include "gtfs/headsign_lines.h"
#include "gtfs/import_folder.h"
#include "gtfs/import_summary.h"
#include "gtfs/patterns.h"
#include "gtfs/ride_tables.h"
#include "gtfs/stop_names_file.h"
#include "platform/cp932.h"
#include "platform/tool_language.h"
#include "route/board_width_name.h"
#include "route/data_io.h"
#include "route/english_announcement.h"
#include "route/fare_csv.h"
#include "route/stop_names.h"

namespace dez4 {

namespace {

QString name(const GtfsFeed &feed, int stop) { return feed.stops[std::size_t(stop)].name; }

// A text field of broadcast data: quoted when it holds a comma or starts with
// a blank; the format has no escape for a quote, so a quote becomes a full-width one.
QByteArray broadcastText(QString text) {
  text.replace(QLatin1Char('"'), QChar(0x201D));
  if (text.contains(QLatin1Char(',')) || text.startsWith(QLatin1Char(' ')))
    text = QLatin1Char('"') + text + QLatin1Char('"');
  return toCp932(text);
}

// Where the bus goes: the headsign of the pattern's first trip, else its last stop.
QString destination(const GtfsFeed &feed, const GtfsPattern &pattern) {
  const QString headsign = QString::fromStdString(pattern.headsign).trimmed();
  return headsign.isEmpty() ? name(feed, pattern.stops.back()) : headsign;
}

// The destination announcement, which does not step the board (link flag 0);
// "次は、<stop>です。" for every stop after the first, each stepping the board
// (link flag 1) after the pre-announcement sound 1, each followed by the
// stop's approach line "まもなく、<stop>です。" (link flag 2: a ride that knows
// where the bus is speaks it as the bus nears the stop; the original program
// and a press by hand take it as an unlinked line); then the ending line.
// A line about a place that has an English name gets its English form as the
// fourth field, which the English voice speaks after it.
QByteArray broadcastData(const GtfsFeed &feed, const GtfsPattern &pattern, const StopNames &names) {
  const auto english = [&](const QString &japanese) { return names.name(japanese, QStringLiteral("en")); };
  const auto line = [](const QString &text, const char *flags, const QString &englishText) {
    QByteArray out = broadcastText(text) + flags;
    if (!englishText.simplified().isEmpty()) out += ',' + broadcastText(englishText.simplified());
    return out + "\r\n";
  };
  const QString sign = destination(feed, pattern);
  const Headsign headsign = parseHeadsign(sign);
  // In English: the headsign's own translation where the feed has one, else
  // the English names of the destination and of every place passed (the via
  // list is left out when one of them has none).
  Headsign englishSign;
  const auto signTranslation = [&]() -> QString {
    const auto found = feed.namesByName.constFind(sign);
    if (found != feed.namesByName.constEnd())
      for (const auto &[language, text] : *found)
        if (language.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0) return text;
    return english(sign);
  };
  if (const QString translated = signTranslation(); !translated.isEmpty()) {
    englishSign = parseHeadsign(translated);
  } else {
    englishSign.destination = english(headsign.destination);
    for (const QString &place : headsign.via) {
      const QString englishPlace = english(place);
      if (englishPlace.isEmpty()) {
        englishSign.via.clear();
        break;
      }
      englishSign.via << englishPlace;
    }
  }
  QByteArray out = line(japaneseOpening(headsign), ",0,1", englishOpening(englishSign));
  for (std::size_t r = 1; r < pattern.stops.size(); ++r) {
    const QString stop = name(feed, pattern.stops[r]);
    const QString englishStop = english(stop);
    out += line(QStringLiteral("次は、%1です。").arg(stop), ",1,1",
                englishStop.isEmpty() ? QString() : englishNextStop(englishStop));
    out += line(
        QStringLiteral("まもなく、%1です。").arg(stop), ",2,0",
        englishStop.isEmpty() ? QString() : QStringLiteral("We will soon arrive at %1.").arg(englishStop));
  }
  const QString last = name(feed, pattern.stops.back());
  out += line(japaneseLastStop(last), ",0,0", englishLastStop(english(last)));
  return out;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString &problem) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
  problem =
      path + QStringLiteral(": ") + toolText("cannot be written: ", "書けません: ") + file.errorString();
  return false;
}

}  // namespace

bool importGtfsFeed(const GtfsImportOptions &options, QTextStream &out, QTextStream &err) {
  const QString &feedPath = options.feedPath;
  const QString &outDir = options.outDir;
  const QStringList &routeIds = options.routeIds;
  if (QFileInfo(outDir).exists() && !QFileInfo(outDir).isDir()) {
    err << outDir << ": " << toolText("is a file, not a folder", "フォルダーではなくファイルです") << '\n';
    return false;
  }

  const auto failed = [&](const GtfsProblem &problem) {
    err << feedPath << ": " << problem.describe() << '\n'
        << toolText("Nothing was written.", "何も書いていません。") << '\n';
    return false;
  };
  GtfsFeedResult read = readGtfsFeed(feedPath);
  if (!read.ok()) return failed(read.problem);
  if (options.strict && !read.feed.warnings.empty()) return failed(read.feed.warnings.front().problem);
  GtfsImportNotes notes;
  for (const GtfsWarning &warning : read.feed.warnings) notes.warnings << warning.describe();
  if (options.flatFare >= 0) {
    // One fare and no rules: the fare index charges it for every ride.
    read.feed.fares = {{"--flat-fare", options.flatFare}};
    read.feed.fareRules.clear();
    read.feed.hasFareRules = false;
  } else if (!read.feed.hasFareFiles) {
    const QString none = toolText("the feed has no fare files (fare_attributes.txt, fare_rules.txt)",
                                  "フィードに運賃のファイル（fare_attributes.txt, fare_rules.txt）がありません");
    if (options.strict) return failed({QString(), 0, none});
    notes.noFares = none + toolText(": every fare is left blank (--flat-fare YEN gives every ride one fare)",
                                    "。運賃はすべて空欄です（--flat-fare 円 で全区間を一つの運賃にできます）");
  }
  const GtfsFeed &feed = read.feed;

  std::vector<int> routes;
  for (const QString &id : routeIds) {
    const auto found = feed.routeIndex.find(id.toStdString());
    if (found == feed.routeIndex.end())
      return failed({QStringLiteral("routes.txt"), 0,
                     toolText("there is no route_id \"%1\"", "route_id「%1」がありません").arg(id)});
    routes.push_back(found->second);
  }
  const GtfsPatternsResult found = findGtfsPatterns(feed, routes);
  if (!found.problem.ok()) return failed(found.problem);

  const GtfsFareIndex fares(feed);
  std::vector<GtfsMadeRoute> made;
  for (const GtfsPattern &pattern : found.patterns) {
    const std::string &routeId = feed.routes[std::size_t(pattern.route)].id;
    GtfsRouteRows rows = makeGtfsRouteRows(feed, fares, pattern);
    if (!notes.noFares.isEmpty()) rows.withoutFare.clear();  // said once for the whole feed
    if (rows.rows.empty()) {
      notes.skipped << toolText("route_id %1 direction %2 (%3 trips)", "route_id %1 方向 %2（%3 便）")
                               .arg(QString::fromStdString(routeId), QString::number(pattern.direction),
                                    QString::number(pattern.trips)) +
                           QStringLiteral(": ") + rows.skipped;
      continue;
    }
    made.push_back({int(made.size()) + 1, &pattern, std::move(rows)});
  }
  if (made.empty()) {
    printGtfsImportWarnings(notes, QString(), err);
    for (const QString &line : notes.skipped) err << "  " << line << '\n';
    return failed({QString(), 0,
                   toolText("no route could be made from the feed", "フィードから系統を作れませんでした")});
  }

  // The board cuts a name into two-byte pieces: half-width characters go full-width
  // there, while the announcements and the readings keep the feed's own name.
  QSet<QString> widthTold;
  for (GtfsMadeRoute &route : made) {
    for (FareRow &row : route.rows.rows) {
      if (!needsBoardWidth(row.StopName)) continue;
      const QString wide = toBoardWidth(row.StopName);
      if (!widthTold.contains(row.StopName)) {
        widthTold.insert(row.StopName);
        if (options.keepHalfWidth)
          notes.keptHalfWidth
              << toolText(
                     "the stop name \"%1\" keeps its half-width characters (--keep-half-width): "
                     "the board will garble it",
                     "停留所名「%1」の半角文字をそのまま書きます（--keep-half-width）。"
                     "表示器では文字化けします")
                     .arg(row.StopName);
        else
          notes.madeFullWidth << QStringLiteral("%1 → %2").arg(row.StopName, wide);
      }
      if (!options.keepHalfWidth) row.StopName = wide;
    }
  }

  QByteArray routesCsv = "route,route_id,direction_id,headsign,stops,first_stop,last_stop,trips\n";
  QByteArray readings =
      "# 停留所名の読み（translations.txt の ja-Hrkt から）/ stop name readings\n"
      "# 表示器の全角の名前にも、フィードの半角の名前にも当てはまります\n"
      "# (they match the board's full-width names as well as the feed's half-width ones)\n";
  QSet<QString> namesRead;
  std::vector<bool> stopSeen(feed.stops.size());
  for (const GtfsMadeRoute &route : made) {
    const GtfsPattern &p = *route.pattern;
    routesCsv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                     .arg(QString::number(route.number),
                          csvField(QString::fromStdString(feed.routes[std::size_t(p.route)].id)),
                          QString::number(p.direction), csvField(destination(feed, p)),
                          QString::number(p.stops.size()), csvField(name(feed, p.stops.front())),
                          csvField(name(feed, p.stops.back())), QString::number(p.trips))
                     .toUtf8();
    for (std::size_t r = 0; r < p.stops.size(); ++r) {
      const int stop = p.stops[r];
      if (stopSeen[std::size_t(stop)]) continue;
      stopSeen[std::size_t(stop)] = true;
      const GtfsStop &s = feed.stops[std::size_t(stop)];
      const QString &written = route.rows.rows[r].StopName;
      if (!fitsCp932(written))
        notes.notCp932
            << QStringLiteral("stops.txt:%1: %2 → %3").arg(s.line).arg(s.name, fromCp932(toCp932(written)));
      auto reading = feed.readingByStopId.find(s.id);
      QString text =
          reading != feed.readingByStopId.end() ? reading->second : feed.readingByName.value(s.name);
      // The readings file splits a line at its first comma and has no quoting,
      // so a name holding a comma cannot be given a reading there. Readings
      // are matched after NFKC, under which the board's full-width form of a
      // name is the feed's own: one line under the feed's name serves both.
      const bool writable =
          !s.name.contains(QLatin1Char(',')) && !s.name.trimmed().startsWith(QLatin1Char('#'));
      if (!text.isEmpty() && text != s.name && writable && !namesRead.contains(s.name)) {
        namesRead.insert(s.name);
        readings += (s.name + QLatin1Char(',') + text.simplified() + QLatin1Char('\n')).toUtf8();
      }
    }
  }
  notes.namesRead = int(namesRead.size());

  const QFileInfo target(outDir);
  if (!QDir().mkpath(target.absolutePath())) {
    err << target.absolutePath() << ": " << toolText("cannot be made", "作れません") << '\n';
    return false;
  }
  QTemporaryDir temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                     QStringLiteral("-import-XXXXXX"));
  QString problem;
  bool good = temp.isValid();
  if (!good) problem = target.absolutePath() + QStringLiteral(": ") + temp.errorString();
  const QDir dir(temp.path());
  const GtfsRideTables rideTables = readGtfsRideTables(feedPath, feed);
  const QByteArray namesFile = gtfsStopNamesFile(feed, stopSeen);
  // The English sentences are made here from the names written beside them.
  const StopNames names = StopNames::fromBytes(namesFile);
  for (const GtfsMadeRoute &route : made) {
    good = good &&
           writeFile(dir.filePath(rideFileName(route.number)),
                     writeRideFile(gtfsRideData(rideTables, feed, *route.pattern)), problem) &&
           writeFile(dir.filePath(QStringLiteral("%1.hy3").arg(route.number)),
                     encodeFareFile(route.rows.rows), problem) &&
           writeFile(dir.filePath(QStringLiteral("%1tp.csv").arg(route.number)),
                     broadcastData(feed, *route.pattern, names), problem);
  }
  good = good && writeFile(dir.filePath(QStringLiteral("routes.csv")), routesCsv, problem) &&
         writeFile(dir.filePath(QStringLiteral("readings.csv")), readings, problem) &&
         writeFile(dir.filePath(QStringLiteral("names.csv")), namesFile, problem);
  if (!good) {
    err << problem << '\n' << toolText("Nothing was written.", "何も書いていません。") << '\n';
    return false;
  }

  // Only files an earlier import wrote are replaced without asking.
  const QStringList earlier = earlierImportFiles(outDir);
  QStringList files = dir.entryList(QDir::Files);
  files << QLatin1String(kImportReport) << QLatin1String(kImportManifest);
  const QStringList inTheWay = filesInTheWay(outDir, files, earlier);
  if (!inTheWay.isEmpty() && !options.replace) {
    err << outDir << ": "
        << toolText(
               "these files are there and were not written by an earlier import; give --replace to replace "
               "them (each is kept as NAME.bak):",
               "次のファイルがすでにあり、以前の取り込みで書いたものではありません。置き換えるには --replace "
               "を付けてください（元のものは .bak に残します）:")
        << '\n';
    for (const QString &file : inTheWay) err << "  " << file << '\n';
    err << toolText("Nothing was written.", "何も書いていません。") << '\n';
    return false;
  }
  notes.backedUp = inTheWay;
  notes.removed = filesLeftOver(outDir, files, earlier);
  // Until the files left over are gone the list names them too, so an import
  // cut short leaves none that the next one would not remove.
  const GtfsImportSummary summary = summariseGtfsImport(feed, made, notes, outDir);
  if (!writeFile(dir.filePath(QLatin1String(kImportReport)), gtfsImportReport(summary), problem) ||
      !writeFile(dir.filePath(QLatin1String(kImportManifest)), importManifest(files + notes.removed),
                 problem) ||
      !moveImportInto(temp, outDir, inTheWay, problem)) {
    err << problem << '\n' << toolText("Nothing was written.", "何も書いていません。") << '\n';
    return false;
  }
  if (!notes.removed.isEmpty()) {
    const QStringList kept = removeImportFiles(outDir, notes.removed, problem);
    if (!kept.isEmpty())
      err << problem << '\n'
          << toolText("%1 files of an earlier import are still there; the next import removes them.",
                      "以前の取り込みのファイル %1 個が残っています。次の取り込みで消します。")
                 .arg(kept.size())
          << '\n';
    if (!writeFile(QDir(outDir).filePath(QLatin1String(kImportManifest)), importManifest(files + kept),
                   problem))
      err << problem << '\n';
  }
  for (const QString &line : notes.keptHalfWidth) err << line << '\n';
  printGtfsImportWarnings(notes, outDir, err);
  if (!options.quiet) printGtfsImportSummary(summary, outDir, out);
  return true;
}

}  // namespace dez4
