#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace dez4 {

struct GtfsImportOptions {
  QString feedPath;      // a zip archive or a folder
  QString outDir;        // where the simulator data goes
  QStringList routeIds;  // only these routes; all when empty
  // Stop names keep their half-width characters on the board (which garbles them).
  bool keepHalfWidth = false;
  // Files of the user's own in the output folder are replaced (kept as NAME.bak).
  bool replace = false;
  // A fault of one row of the feed refuses the whole feed, in place of being
  // worked round and listed.
  bool strict = false;
  // Every ride costs this (yen), whatever the feed's fare files say: for
  // community buses and other feeds without fares. -1: the feed's fares.
  int flatFare = -1;
  // Only the warnings are printed, not the summary.
  bool quiet = false;
};

// Turns a GTFS-JP feed into simulator data, one route number per stop
// pattern: N.hy3 (fare data), Ntp.csv (broadcast data), the ride file,
// readings.csv (the stop names' readings), routes.csv (which pattern is
// which), the list of the files written, and a summary on out. Everything is
// written to a temporary folder beside the output folder and moved there
// only when the whole feed has been read, so a bad feed leaves nothing
// behind. A fault of one row (a repeated trip_id, a stop time naming a stop
// the feed lacks...) is worked round and listed on err, unless strict.
// Returns false, having told why on err, when the feed or the output
// folder is unusable.
bool importGtfsFeed(const GtfsImportOptions &options, QTextStream &out, QTextStream &err);

}  // namespace dez4
