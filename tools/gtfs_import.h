#pragma once

#include <QStringList>
#include <QTextStream>

namespace dez4 {

// dez4-data import-gtfs FEED.zip|FOLDER --out DIR [--route ROUTE_ID]...
//
// Turns a GTFS-JP feed into simulator data, one route number per stop
// pattern: N.hy3 (fare data), Ntp.csv (broadcast data), readings.csv (the
// stop names' readings), routes.csv (which pattern is which) and a summary.
// Everything is written to a temporary folder beside DIR and moved into DIR
// only when the whole feed has been read, so a bad feed leaves nothing behind.
int importGtfs(const QStringList &args, QTextStream &out, QTextStream &err);

}  // namespace dez4
