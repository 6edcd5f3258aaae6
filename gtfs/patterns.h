#pragma once

#include <QString>
#include <string>
#include <vector>

#include "gtfs/fares.h"
#include "gtfs/feed.h"
#include "route/fare_table.h"

namespace dez4 {

// A stop pattern: the stop sequence shared by trips of one route_id and
// direction_id. Each pattern becomes one route number of the simulator.
struct GtfsPattern {
  int route = 0;  // index into the feed's routes
  int direction = 0;
  std::vector<int> stops;  // indices into the feed's stops, in travel order
  int trips = 0;
  int firstDeparture = -1;  // the earliest departure from the first stop, -1 when no trip gives one
  std::string headsign;     // of the earliest trip; empty when the feed gives none
  // By position: nobody may board (pickup_type 1), or alight (drop_off_type 1),
  // there on any trip of the pattern.
  std::vector<bool> noBoarding;
  std::vector<bool> noAlighting;
};

struct GtfsPatternsResult {
  std::vector<GtfsPattern> patterns;
  GtfsProblem problem;
};

// The patterns of the chosen routes (all when none is chosen), in a stable
// order: by route_short_name (numbers by value), route_id, direction_id, then
// first departure; the pattern numbered 1 comes first. Two stop times of one
// trip with the same stop_sequence are a problem of the feed.
GtfsPatternsResult findGtfsPatterns(const GtfsFeed &feed, const std::vector<int> &routes);

// A ride of a pattern, by the positions of its boarding and alighting stops.
struct GtfsRide {
  int boarding = 0;
  int alighting = 0;
};

// A ride to or from a stop the pattern passes more than once, to which the
// feed gives more than one fare: the one chosen and those it was chosen from.
struct GtfsLoopFare {
  GtfsRide ride;
  int chosen = 0;
  std::vector<int> fares;  // cheapest first
};

// A ride whose fare came from the rules of another stop of the same station.
struct GtfsSisterFare {
  GtfsRide ride;
  int originSister = -1;  // stop indices of the feed, -1 where the stop's own rules served
  int destinationSister = -1;
};

// The fare data rows of one pattern.
struct GtfsRouteRows {
  std::vector<FareRow> rows;  // empty when the pattern was skipped
  QString skipped;            // why it was skipped
  int ticketNumbers = 0;
  // Rides that no fare rule covers; their slots hold 0, which the board shows blank.
  std::vector<GtfsRide> withoutFare;
  std::vector<GtfsLoopFare> loopFares;
  std::vector<GtfsSisterFare> sisterFares;
};

// Row r is the r-th stop. A stop where nobody may board issues no ticket:
// its row has ticket number 0 and no slot of its own. A stop where nobody may
// alight is shown, but its row's fares are blank: the rows after it show them.
// Otherwise the ticket issued at the k-th boarding stop is number k; a pattern
// of more than 40 stops shares one number among consecutive stops whose fares
// to every later stop are equal (and is skipped when it still needs more than
// the board's 40). At row r the slot of a ticket shows the fare from its
// boarding stop to stop r once that stop lies behind the bus, otherwise 0.
//
// A loop route passes a stop twice, and feeds give the rides to it two fares
// (the way round the loop is longer): for each ride from a boarding stop,
// the fare chosen is the cheapest that is not below the fare to the stop
// before, so the fares never fall along the ride (the cheaper one at the
// first passing, the dearer later).
GtfsRouteRows makeGtfsRouteRows(const GtfsFeed &feed, const GtfsFareIndex &fares, const GtfsPattern &pattern);

}  // namespace dez4
