#pragma once

#include <QByteArray>
#include <vector>

#include "gtfs/feed.h"

namespace dez4 {

// The names file (names.csv) of an import: every other-language name of the
// stops marked in used (by index into feed.stops), keyed by the feed's own
// name, in the order of the stops and of translations.txt. Only comments when
// the feed has none.
QByteArray gtfsStopNamesFile(const GtfsFeed &feed, const std::vector<bool> &used);

}  // namespace dez4
