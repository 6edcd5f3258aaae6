#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <set>
#include <vector>

#include "gtfs/feed.h"
#include "gtfs/patterns.h"

namespace dez4 {

// The full lists of what an import found, written beside the routes.
inline constexpr char kImportReport[] = "import-report.txt";

// One route number an import makes.
struct GtfsMadeRoute {
  int number = 0;
  const GtfsPattern *pattern = nullptr;
  GtfsRouteRows rows;
};

// What the import found on its way, beyond the routes themselves.
struct GtfsImportNotes {
  QStringList warnings;       // faults of single rows of the feed, each worked round
  QString noFares;            // the feed has no fares: said once, for every route
  QStringList skipped;        // patterns not made, and why
  QStringList notCp932;       // stop names Shift-JIS cannot hold
  QStringList madeFullWidth;  // stop names written in full-width forms, one line each
  QStringList keptHalfWidth;  // names kept half-width on request
  QStringList backedUp;       // files of the user's replaced, kept as NAME.bak
  QStringList removed;        // files of an earlier import not written again, removed
  int namesRead = 0;
};

// One kind of thing the board will show otherwise than the feed says (or the
// import did to the folder): how many, the route numbers it touches, and
// every item, each naming its route number, stops and rows.
struct GtfsSummarySection {
  QString heading;
  qsizetype count = 0;
  std::set<int> routes;  // none for kinds that belong to no one route
  QStringList items;
  // Shown under the count on the screen, where a kind is read at a glance by its groups.
  QStringList screenLines;
  bool shownWhenNone = false;
};

struct GtfsImportSummary {
  QString made;            // how many routes, where
  QString noFares;         // the feed has no fares, when so
  QStringList routeLines;  // one per route made
  std::vector<GtfsSummarySection> sections;
};

GtfsImportSummary summariseGtfsImport(const GtfsFeed &feed, const std::vector<GtfsMadeRoute> &made,
                                      const GtfsImportNotes &notes, const QString &outDir);

// One screen: the count of each kind with its route numbers, and where the report is.
void printGtfsImportSummary(const GtfsImportSummary &summary, const QString &outDir, QTextStream &out);

// The feed's faults that were worked round, on err: the first few, then how
// many more the report (in outDir; none when empty) lists.
void printGtfsImportWarnings(const GtfsImportNotes &notes, const QString &outDir, QTextStream &err);

// kImportReport's bytes: every route made and every item of every kind.
QByteArray gtfsImportReport(const GtfsImportSummary &summary);

}  // namespace dez4
