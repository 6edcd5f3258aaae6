#include "gtfs/import.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

#include "gtfs/fares.h"
#include "gtfs/feed.h"
#include "gtfs/patterns.h"
#include "gtfs/ride_tables.h"
#include "platform/cp932.h"
#include "platform/tool_language.h"
#include "route/data_io.h"

namespace dez4 {

namespace {

// A field of routes.csv, quoted when it must be.
QString csvField(const QString &text) {
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
    return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString name(const GtfsFeed &feed, int stop) { return feed.stops[std::size_t(stop)].name; }

// A text field of broadcast data: quoted when it holds a comma or starts with
// a blank; the format has no escape for a quote, so a quote becomes a full-width one.
QByteArray broadcastText(QString text) {
  text.replace(QLatin1Char('"'), QChar(0x201D));
  if (text.contains(QLatin1Char(',')) || text.startsWith(QLatin1Char(' ')))
    text = QLatin1Char('"') + text + QLatin1Char('"');
  return toCp932(text);
}

// "次は、<stop>です。" for every stop after the first, each stepping the board
// (link flag 1) after the pre-announcement sound 1; then the ending line.
QByteArray broadcastData(const GtfsFeed &feed, const GtfsPattern &pattern) {
  QByteArray out;
  for (std::size_t r = 1; r < pattern.stops.size(); ++r)
    out += broadcastText(QStringLiteral("次は、%1です。").arg(name(feed, pattern.stops[r]))) + ",1,1\r\n";
  out += broadcastText(QStringLiteral("終点、%1です。ご乗車ありがとうございました。")
                           .arg(name(feed, pattern.stops.back()))) +
         ",0,0\r\n";
  return out;
}

QString timeText(int seconds) {
  if (seconds < 0) return {};
  return QStringLiteral("%1:%2")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
}

struct MadeRoute {
  int number = 0;
  const GtfsPattern *pattern = nullptr;
  GtfsRouteRows rows;
};

bool writeFile(const QString &path, const QByteArray &bytes, QString &problem) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
  problem =
      path + QStringLiteral(": ") + toolText("cannot be written: ", "書けません: ") + file.errorString();
  return false;
}

// Moves the finished files into DIR: the folder itself when DIR does not exist yet, else file by file.
bool moveInto(QTemporaryDir &temp, const QString &outDir, QString &problem) {
  std::error_code error;
  const std::filesystem::path target = QFile::encodeName(outDir).toStdString();
  if (!QFileInfo::exists(outDir)) {
    std::filesystem::rename(QFile::encodeName(temp.path()).toStdString(), target, error);
    if (!error) {
      temp.setAutoRemove(false);
      QFile::setPermissions(outDir, QFile::permissions(outDir) | QFile::ReadGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::ExeOther);
      return true;
    }
  } else {
    for (const QString &file : QDir(temp.path()).entryList(QDir::Files)) {
      std::filesystem::rename(QFile::encodeName(QDir(temp.path()).filePath(file)).toStdString(),
                              target / QFile::encodeName(file).toStdString(), error);
      if (error) break;
    }
    if (!error) return true;
  }
  problem = outDir + QStringLiteral(": ") + toolText("cannot be written: ", "書けません: ") +
            QString::fromLocal8Bit(error.message().c_str());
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
  const GtfsFeedResult read = readGtfsFeed(feedPath);
  if (!read.ok()) return failed(read.problem);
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
  std::vector<MadeRoute> made;
  QStringList skipped;
  int withoutFare = 0;
  int overThreeDigits = 0;
  QStringList withoutFareExamples;
  for (const GtfsPattern &pattern : found.patterns) {
    const std::string &routeId = feed.routes[std::size_t(pattern.route)].id;
    GtfsRouteRows rows = makeGtfsRouteRows(feed, fares, pattern);
    const QString which = toolText("route_id %1 direction %2 (%3 trips)", "route_id %1 方向 %2（%3 便）")
                              .arg(QString::fromStdString(routeId), QString::number(pattern.direction),
                                   QString::number(pattern.trips));
    if (rows.rows.empty()) {
      skipped << which + QStringLiteral(": ") + rows.skipped;
      continue;
    }
    withoutFare += int(rows.withoutFare.size());
    for (const auto &[k, r] : rows.withoutFare) {
      if (withoutFareExamples.size() >= 10) break;
      withoutFareExamples << QStringLiteral("%1 → %2 (route_id %3)")
                                 .arg(name(feed, pattern.stops[std::size_t(k)]),
                                      name(feed, pattern.stops[std::size_t(r)]),
                                      QString::fromStdString(routeId));
    }
    // The slots have three digits: a dearer fare shows only its last three.
    for (const FareRow &row : rows.rows)
      for (int t = 1; t <= rows.ticketNumbers; ++t) overThreeDigits += row.Fare(t) > 999 ? 1 : 0;
    made.push_back({int(made.size()) + 1, &pattern, std::move(rows)});
  }
  if (made.empty()) {
    for (const QString &line : skipped) err << "  " << line << '\n';
    return failed({QString(), 0,
                   toolText("no route could be made from the feed", "フィードから系統を作れませんでした")});
  }

  // Everything is known to be good: write the files.
  QByteArray routesCsv = "route,route_id,direction_id,headsign,stops,first_stop,last_stop,trips\n";
  QByteArray readings = "# 停留所名の読み（translations.txt の ja-Hrkt から）/ stop name readings\n";
  QSet<QString> namesRead;
  QStringList notCp932;
  std::vector<bool> stopSeen(feed.stops.size());
  for (const MadeRoute &route : made) {
    const GtfsPattern &p = *route.pattern;
    QString headsign = QString::fromStdString(p.headsign);
    if (headsign.isEmpty()) headsign = name(feed, p.stops.back());
    routesCsv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                     .arg(QString::number(route.number),
                          csvField(QString::fromStdString(feed.routes[std::size_t(p.route)].id)),
                          QString::number(p.direction), csvField(headsign), QString::number(p.stops.size()),
                          csvField(name(feed, p.stops.front())), csvField(name(feed, p.stops.back())),
                          QString::number(p.trips))
                     .toUtf8();
    for (const int stop : p.stops) {
      if (stopSeen[std::size_t(stop)]) continue;
      stopSeen[std::size_t(stop)] = true;
      const GtfsStop &s = feed.stops[std::size_t(stop)];
      if (!fitsCp932(s.name))
        notCp932
            << QStringLiteral("stops.txt:%1: %2 → %3").arg(s.line).arg(s.name, fromCp932(toCp932(s.name)));
      auto reading = feed.readingByStopId.find(s.id);
      QString text =
          reading != feed.readingByStopId.end() ? reading->second : feed.readingByName.value(s.name);
      // The readings file splits a line at its first comma and has no quoting,
      // so a name holding a comma or a line break cannot be given a reading there.
      const bool writable = !s.name.contains(QLatin1Char(',')) && !s.name.contains(QLatin1Char('\n')) &&
                            !s.name.contains(QLatin1Char('\r')) &&
                            !s.name.trimmed().startsWith(QLatin1Char('#'));
      if (!text.isEmpty() && text != s.name && writable && !namesRead.contains(s.name)) {
        namesRead.insert(s.name);
        readings += (s.name + QLatin1Char(',') + text.simplified() + QLatin1Char('\n')).toUtf8();
      }
    }
  }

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
  const GtfsRideTables rideTables = readGtfsRideTables(feedPath);
  for (const MadeRoute &route : made) {
    good = good &&
           writeFile(dir.filePath(rideFileName(route.number)),
                     writeRideFile(gtfsRideData(rideTables, feed, *route.pattern)), problem) &&
           writeFile(dir.filePath(QStringLiteral("%1.hy3").arg(route.number)),
                     encodeFareFile(route.rows.rows), problem) &&
           writeFile(dir.filePath(QStringLiteral("%1tp.csv").arg(route.number)),
                     broadcastData(feed, *route.pattern), problem);
  }
  good = good && writeFile(dir.filePath(QStringLiteral("routes.csv")), routesCsv, problem) &&
         writeFile(dir.filePath(QStringLiteral("readings.csv")), readings, problem) &&
         moveInto(temp, outDir, problem);
  if (!good) {
    err << problem << '\n' << toolText("Nothing was written.", "何も書いていません。") << '\n';
    return false;
  }

  out << toolText("%1 routes made in %2 (1.hy3 to %1.hy3; routes.csv tells which is which)",
                  "%2 に %1 系統を作りました（1.hy3～%1.hy3。対応は routes.csv）")
             .arg(made.size())
             .arg(outDir)
      << '\n';
  for (const MadeRoute &route : made) {
    const GtfsPattern &p = *route.pattern;
    out << toolText("  %1: %2 → %3, %4 stops, %5 ticket numbers, first %6\n",
                    "  %1: %2 → %3、停留所 %4、整理券番号 %5、始発 %6\n")
               .arg(QString::number(route.number), name(feed, p.stops.front()), name(feed, p.stops.back()),
                    QString::number(p.stops.size()), QString::number(route.rows.ticketNumbers),
                    timeText(p.firstDeparture));
  }
  out << toolText("patterns skipped: %1", "作らなかった並び: %1").arg(skipped.size()) << '\n';
  for (const QString &line : skipped) out << "  " << line << '\n';
  out << toolText("fare pairs without a rule (shown as 0): %1", "運賃の規則がない区間（0 を表示）: %1")
             .arg(withoutFare)
      << '\n';
  for (const QString &line : withoutFareExamples) out << "  " << line << '\n';
  if (withoutFare > withoutFareExamples.size()) out << "  ...\n";
  if (!notCp932.isEmpty()) {
    out << toolText("stop names with characters Shift-JIS cannot hold, written with ?:",
                    "Shift-JIS で書けない文字を含む停留所名（? で書きました）:")
        << '\n';
    for (const QString &line : notCp932) out << "  " << line << '\n';
  }
  if (overThreeDigits > 0)
    out << toolText("fares above 999 yen, of which the board's three digits show only the last three: %1",
                    "999 円を超える運賃（表示器の3桁には下3桁だけが出ます）: %1")
               .arg(overThreeDigits)
        << '\n';
  out << toolText("stop names with a reading: %1", "読みのある停留所名: %1").arg(namesRead.size()) << '\n';
  return true;
}

}  // namespace dez4
