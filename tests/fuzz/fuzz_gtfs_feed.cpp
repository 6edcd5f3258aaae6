// The GTFS-JP importer under libFuzzer: the first byte picks one file of the
// tests' small feed, the rest of the input replaces it, and the whole import
// runs in memory (feed reader, patterns, fares, ticket numbers, fare data).
// Any input must end in a problem report or in fare data, never in a crash.
#include <cstddef>
#include <cstdint>

#include "gtfs/fares.h"
#include "gtfs/feed.h"
#include "gtfs/patterns.h"
#include "route/data_io.h"
#include "tests/gtfs/gtfs_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  static const QMap<QString, QByteArray> fixture = dez4::gtfsFixtureFeed();
  dez4::GtfsArchive archive;
  for (auto it = fixture.begin(); it != fixture.end(); ++it) archive.files.insert(it.key(), it.value());
  const QStringList names = fixture.keys();
  archive.files[names[data[0] % names.size()]] = QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

  const dez4::GtfsFeedResult read = dez4::readGtfsFeed(std::move(archive));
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
