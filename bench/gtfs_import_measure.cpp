// GTFS-JP import: the time of one import of a feed the size of a town's bus
// network (200 stops, each its own fare zone, about 800 KB of stop_times and
// 570 KB of fare_rules, one rule per pair of zones) as a folder and as a zip
// archive (target: at most 2 s); of a feed of 100,489 fare rules and 4 MB of
// stop times (goal: at most 0.5 s); the peak memory of a city's feed whose
// stop_times.txt is 100 MB, in a process of its own (goal: at most 150 MB);
// what a zip of a few MB that unpacks to 900 MB of repeated rows costs before
// it is refused; and the reading of a 32 MiB ride file.
#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/process_memory.h"
#include "gtfs/ride_file.h"
#include "tests/gtfs/gtfs_fixture.h"
#include "tools/dez4_data_commands.h"

namespace {

// Stop numbers run from 0 to 199 and double as zone numbers. The fare rules cover every ordered
// pair, so their count grows with the square: 200 stops give 40,000 rules.
constexpr int kStops = 200;

QMap<QString, QByteArray> townFeed(int tripsEachWay = 36, int stopCount = kStops) {
  QMap<QString, QByteArray> feed;
  QByteArray stops = "stop_id,stop_name,stop_lat,stop_lon,zone_id\n";
  for (int s = 0; s < stopCount; ++s)
    stops += "S" + QByteArray::number(s) + ",停留所" + QByteArray::number(s) + "番地前,35.0,139.0,Z" +
             QByteArray::number(s) + '\n';
  // Twelve lines of 20 to 42 stops over the network, both ways, 36 trips each.
  QByteArray routes = "route_id,agency_id,route_short_name,route_long_name,route_type\n";
  QByteArray trips = "route_id,service_id,trip_id,trip_headsign,direction_id\n";
  QByteArray times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
  int trip = 0;
  for (int line = 0; line < 12; ++line) {
    const QByteArray id = "R" + QByteArray::number(line);
    routes += id + ",A," + QByteArray::number(line + 1) + ",線" + QByteArray::number(line) + ",3\n";
    const int length = 20 + line * 2;
    std::vector<int> path;
    for (int i = 0; i < length; ++i) path.push_back((line * 17 + i * (line % 3 + 1)) % stopCount);
    std::sort(path.begin(), path.end());
    path.erase(std::unique(path.begin(), path.end()), path.end());
    for (int direction = 0; direction < 2; ++direction) {
      for (int n = 0; n < tripsEachWay; ++n, ++trip) {
        const QByteArray t = "T" + QByteArray::number(trip);
        trips += id + ",WD," + t + ",行先," + QByteArray::number(direction) + '\n';
        for (std::size_t i = 0; i < path.size(); ++i) {
          const int stop = path[direction == 0 ? i : path.size() - 1 - i];
          const int minutes = 360 + n * 30 % 1080 + int(i) * 2;
          const QByteArray at = QByteArray::number(minutes / 60).rightJustified(2, '0') + ':' +
                                QByteArray::number(minutes % 60).rightJustified(2, '0') + ":00";
          times += t + ',' + at + ',' + at + ",S" + QByteArray::number(stop) + ',' +
                   QByteArray::number(i + 1) + '\n';
        }
      }
    }
  }
  QByteArray attributes = "fare_id,price,currency_type,payment_method,transfers\n";
  for (int f = 0; f < 40; ++f)
    attributes += "F" + QByteArray::number(f) + ',' + QByteArray::number(170 + 10 * f) + ",JPY,0,0\n";
  QByteArray rules = "fare_id,route_id,origin_id,destination_id,contains_id\n";
  for (int a = 0; a < stopCount; ++a)
    for (int b = 0; b < stopCount; ++b)
      rules += "F" + QByteArray::number(std::min(39, std::abs(a - b) / 5)) + ",,Z" + QByteArray::number(a) +
               ",Z" + QByteArray::number(b) + ",\n";
  feed[QStringLiteral("stops.txt")] = stops;
  feed[QStringLiteral("routes.txt")] = routes;
  feed[QStringLiteral("trips.txt")] = trips;
  feed[QStringLiteral("stop_times.txt")] = times;
  feed[QStringLiteral("fare_attributes.txt")] = attributes;
  feed[QStringLiteral("fare_rules.txt")] = rules;
  return feed;
}

// Returns -1 if the command fails, with its error text in summary; otherwise summary is the first
// line of its output. The old output is removed before the timer starts, so each run writes afresh
// and the removal is not counted.
double importSeconds(const QString &feed, const QString &out, QString &summary) {
  QDir(out).removeRecursively();
  QString text, errors;
  QTextStream o(&text), e(&errors);
  QElapsedTimer timer;
  timer.start();
  const int code =
      dez4::runDez4Data({QStringLiteral("import-gtfs"), feed, QStringLiteral("--out"), out}, o, e);
  const double seconds = double(timer.nsecsElapsed()) / 1e9;
  o.flush();
  e.flush();
  summary = code == 0 ? text.section(QLatin1Char('\n'), 0, 0) : errors;
  return code == 0 ? seconds : -1;
}

}  // namespace

// The ride file of the largest route a ride file may hold (32 MiB: 301 stops,
// trips to the bound), read as the program reads it when a route is set.
void measureRideFile() {
  dez4::RideData d;
  for (int s = 0; s < dez4::kRideMaxStops; ++s)
    d.stops.push_back(
        {QStringLiteral("S%1").arg(s), QStringLiteral("停留所%1").arg(s), true, 35.0, 139.0, s + 1});
  d.services.push_back({QStringLiteral("WD"),
                        {true, true, true, true, true, false, false},
                        QDate(2026, 1, 1),
                        QDate(2027, 1, 1),
                        {},
                        {}});
  QByteArray bytes;
  for (int t = 0;; ++t) {
    dez4::RideTrip trip{
        QStringLiteral("T%1").arg(t), QStringLiteral("WD"), QStringLiteral("駅前"), {}, 0, {}};
    for (int s = 0; s < dez4::kRideMaxStops; ++s)
      trip.times.push_back({6 * 3600 + s * 60 + t, 6 * 3600 + s * 60 + t + 30});
    d.trips.push_back(trip);
    if (t % 100 == 0) {
      const QByteArray next = dez4::writeRideFile(d);
      if (next.size() > dez4::kRideFileMaxBytes) break;
      bytes = next;
    }
  }
  double best = 1e9;
  std::size_t trips = 0;
  for (int run = 0; run < 3; ++run) {
    QElapsedTimer timer;
    timer.start();
    const dez4::RideFileResult read = dez4::parseRideFile(bytes);
    best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    trips = read.data.trips.size();
  }
  std::printf("ride file of %.1f MiB (%zu trips of %d stops): read in %.0f ms (best of 3)\n",
              double(bytes.size()) / (1 << 20), trips, dez4::kRideMaxStops, best);
}

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() == 4 && args[1] == QStringLiteral("--import-once")) {
    QString summary;
    QElapsedTimer timer;
    timer.start();
    const double seconds = importSeconds(args[2], args[3], summary);
    std::printf("import %s after %.2f s, peak resident memory %.0f MB (goal <= 150 MB) - %s\n",
                seconds < 0 ? "refused" : "done", double(timer.nsecsElapsed()) / 1e9,
                dez4::bench::statusMb("VmHWM:"), qPrintable(summary.simplified()));
    return seconds < 0 ? 1 : 0;
  }
  measureRideFile();
  QTemporaryDir dir;
  const QMap<QString, QByteArray> feed = townFeed();
  if (!dir.isValid() || !dez4::writeGtfsFolder(dir.filePath(QStringLiteral("feed")), feed) ||
      !dez4::writeGtfsZip(dir.filePath(QStringLiteral("feed.zip")), feed)) {
    std::fprintf(stderr, "cannot write the feed\n");
    return 1;
  }
  std::printf("feed: %d stops, stop_times.txt %lld KB, fare_rules.txt %lld KB, zip %lld KB\n", kStops,
              feed[QStringLiteral("stop_times.txt")].size() / 1000,
              feed[QStringLiteral("fare_rules.txt")].size() / 1000,
              QFileInfo(dir.filePath(QStringLiteral("feed.zip"))).size() / 1000);
  for (const char *source : {"feed", "feed.zip"}) {
    QString summary;
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
      best = std::min(best, importSeconds(dir.filePath(QString::fromLatin1(source)),
                                          dir.filePath(QStringLiteral("out")), summary));
    if (best < 0) {
      std::fprintf(stderr, "import failed: %s\n", qPrintable(summary));
      return 1;
    }
    std::printf("import-gtfs from the %s: %.3f s (best of 3; target <= 2 s) - %s\n",
                source[4] ? "zip archive" : "folder", best, qPrintable(summary));
  }
  // Many fares: 317 zones, a rule for every pair (100,489 rules), and 4 MB of stop times.
  const QMap<QString, QByteArray> fares = townFeed(180, 317);
  const QString faresDir = dir.filePath(QStringLiteral("fares"));
  if (!dez4::writeGtfsFolder(faresDir, fares)) return 1;
  {
    QString summary;
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
      best = std::min(best, importSeconds(faresDir, dir.filePath(QStringLiteral("out")), summary));
    std::printf(
        "fare feed: fare_rules.txt %lld KB (100,489 rules), stop_times.txt %lld KB: import %.3f s "
        "(best of 3; goal <= 0.5 s) - %s\n",
        fares[QStringLiteral("fare_rules.txt")].size() / 1000,
        fares[QStringLiteral("stop_times.txt")].size() / 1000, best, qPrintable(summary));
  }
  // A city's timetable on the same network, its stop_times.txt 100 MB: the
  // import's peak memory grows with the routes it makes, not with the file.
  // The feed is written and let go of before the peak is started over.
  const QString cityDir = dir.filePath(QStringLiteral("city")),
                cityZip = dir.filePath(QStringLiteral("city.zip"));
  qint64 cityBytes = 0;
  {
    const QMap<QString, QByteArray> city = townFeed(4320);
    cityBytes = city[QStringLiteral("stop_times.txt")].size();
    if (!dez4::writeGtfsFolder(cityDir, city) || !dez4::writeGtfsZip(cityZip, city)) return 1;
  }
  bool ok = true;
  for (const QString &source : {cityDir, cityZip}) {
    // In a process of its own, so that its peak is the import's alone.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--import-once"), source, dir.filePath(QStringLiteral("out"))});
    child.waitForFinished(600'000);
    const QString said = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    ok = ok && child.exitCode() == 0;
    std::printf("city feed from the %s: stop_times.txt %lld MB%s: %s\n",
                source == cityZip ? "zip archive" : "folder", cityBytes / 1000000,
                source == cityZip
                    ? qPrintable(QStringLiteral(" (%1 KB zipped)").arg(QFileInfo(cityZip).size() / 1000))
                    : "",
                qPrintable(said));
  }
  // A zip of a few MB whose stop_times.txt unpacks to 900 MB: one block of
  // rows again and again.
  const QString bombZip = dir.filePath(QStringLiteral("bomb.zip"));
  {
    const QString bombTimes = dir.filePath(QStringLiteral("bomb_stop_times.txt"));
    QFile times(bombTimes);
    const QByteArray &rows = feed[QStringLiteral("stop_times.txt")];
    // Rows of the first trips, less than deflate's window, so the zip stays small.
    const QByteArray head = rows.left(rows.indexOf('\n') + 1);
    const QByteArray first = rows.mid(head.size(), 16'000);
    const QByteArray block = first.left(first.lastIndexOf('\n') + 1);
    if (!times.open(QIODevice::WriteOnly)) return 1;
    times.write(head);
    for (qint64 written = 0; written < 900'000'000; written += block.size()) times.write(block);
    times.close();
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(bombZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return 1;
    for (auto it = feed.begin(); it != feed.end(); ++it) {
      zip_source_t *source =
          it.key() == QStringLiteral("stop_times.txt")
              ? zip_source_file(zip, QFile::encodeName(bombTimes).constData(), 0, -1)
              : zip_source_buffer(zip, it.value().constData(), zip_uint64_t(it.value().size()), 0);
      zip_file_add(zip, it.key().toUtf8().constData(), source, 0);
    }
    if (zip_close(zip) != 0) return 1;
    QFile::remove(bombTimes);
  }
  {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--import-once"), bombZip, dir.filePath(QStringLiteral("out"))});
    child.waitForFinished(600'000);
    std::printf(
        "a %lld KB zip whose stop_times.txt unpacks to 900 MB: %s\n", QFileInfo(bombZip).size() / 1000,
        qPrintable(
            QString::fromUtf8(child.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), 0, 0)));
  }
  return ok ? 0 : 1;
}
