#pragma once

#include <QStringList>
#include <QTextStream>

namespace dez4 {

// dez4-data import-gtfs FEED.zip|FOLDER --out DIR [--route ROUTE_ID]... [--keep-half-width] [--replace]
// Reads the arguments and runs the GTFS-JP importer; returns the exit code.
int importGtfs(const QStringList &args, QTextStream &out, QTextStream &err);

}  // namespace dez4
