#pragma once

#include "gtfs/feed.h"

namespace dez4 {

// The newer fare files of a feed (fare_leg_rules.txt with areas.txt,
// stop_areas.txt and fare_products.txt; rider_categories.txt and
// fare_media.txt where given), read into the same fares and rules as
// fare_rules.txt gives: each stop takes its area as its zone, each leg rule
// becomes a rule from the origin area to the destination area (an empty one
// is any), priced by the product's amount for the adult paying cash.
//
// The adult is the rider category marked is_default_fare_category 1, or the
// product row naming no category; cash is a medium of fare_media_type 0, or
// the row naming no medium. Products for other riders and media are left out
// and counted in feed.fareNotes, as are the leg rules' networks and
// timeframes, which the board cannot tell apart. Faults of single rows go to
// feed.warnings; the problem returned (ok when none) is of a whole file.
// Does nothing when the feed has fare_rules.txt or no fare_leg_rules.txt.
GtfsProblem readGtfsFaresV2(GtfsArchive &archive, GtfsFeed &feed);

// The files readGtfsFaresV2 reads.
QStringList gtfsFaresV2Files();

}  // namespace dez4
