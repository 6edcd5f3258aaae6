// The GTFS-JP importer under libFuzzer, in two ways picked by the first byte:
// below 0x80 it picks one file of the tests' small feed and the rest of the
// input replaces it (the CSV readers, patterns, fares, ticket numbers, fare
// data); from 0x80 on the rest is a whole zip archive, read by the zip reader
// under small bounds. Any input must end in a problem report or in fare data,
// never in a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>

#include "gtfs/fares.h"
#include "gtfs/feed.h"
#include "gtfs/patterns.h"
#include "route/data_io.h"
#include "tests/gtfs/gtfs_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
  std::unique_ptr<dez4::GtfsArchive> archive;
  if (data[0] >= 0x80) {
    QString problem;
    archive =
        dez4::openGtfsZipBytes(rest, dez4::gtfsFeedFiles(), problem, {qint64(4) << 20, qint64(8) << 20});
    if (!archive) return 0;
  } else {
    static const QMap<QString, QByteArray> fixture = dez4::gtfsFixtureFeed();
    QHash<QString, QByteArray> files;
    for (auto it = fixture.begin(); it != fixture.end(); ++it) files.insert(it.key(), it.value());
    const QStringList names = fixture.keys();
    files[names[data[0] % names.size()]] = rest;
    archive = dez4::gtfsArchiveInMemory(std::move(files));
  }

  const dez4::GtfsFeedResult read = dez4::readGtfsFeed(*archive);
  if (!read.ok()) return 0;
  const dez4::GtfsPatternsResult found = dez4::findGtfsPatterns(read.feed, {});
  if (!found.problem.ok()) return 0;
  const dez4::GtfsFareIndex fares(read.feed);
  for (const dez4::GtfsPattern &pattern : found.patterns) {
    const dez4::GtfsRouteRows rows = dez4::makeGtfsRouteRows(read.feed, fares, pattern);
    if (!rows.rows.empty()) (void)dez4::encodeFareFile(rows.rows);
  }
  return 0;
}
