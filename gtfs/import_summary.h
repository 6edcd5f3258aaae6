#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

#include "gtfs/feed.h"
#include "gtfs/patterns.h"

namespace dez4 {

// One route number an import makes.
struct GtfsMadeRoute {
  int number = 0;
  const GtfsPattern *pattern = nullptr;
  GtfsRouteRows rows;
};

// What the import found on its way, beyond the routes themselves.
struct GtfsImportNotes {
  QStringList skipped;        // patterns not made, and why
  QStringList notCp932;       // stop names Shift-JIS cannot hold
  QStringList madeFullWidth;  // stop names written in full-width forms, one line each
  QStringList keptHalfWidth;  // names kept half-width on request
  QStringList backedUp;       // files of the user's replaced, kept as NAME.bak
  int namesRead = 0;
};

// The summary printed after a successful import: the routes made, then
// everything the board will show otherwise than the feed says.
void printGtfsImportSummary(const GtfsFeed &feed, const std::vector<GtfsMadeRoute> &made,
                            const GtfsImportNotes &notes, const QString &outDir, QTextStream &out);

}  // namespace dez4
