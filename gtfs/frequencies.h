#pragma once

// Trips a feed gives by headway (frequencies.txt): one trip of stop_times.txt
// stands for every departure from start_time, every headway_secs, until
// end_time. The ride file needs each departure as a trip of its own so that a
// timed ride can follow it.

#include <string>
#include <unordered_map>
#include <vector>

#include "gtfs/feed_archive.h"
#include "gtfs/ride_tables.h"

namespace dez4 {

struct GtfsHeadway {
  int start = 0;  // seconds after midnight of the service day
  int end = 0;    // the last departure is before it
  int headway = 0;
};

// frequencies.txt by trip_id; rows that cannot be read are left out (the
// trip then runs only at its own times). None when the feed has no such file.
std::unordered_map<std::string, std::vector<GtfsHeadway>> readGtfsFrequencies(GtfsArchive &archive);

// Each trip with headways becomes its departures, in its place: the trip's
// times shifted so its first time is the departure, its id "ID@HH:MM:SS".
// Whether exact_times is 1 or 0, the departures are spread at the headway
// from start_time. At most kRideMaxTrips departures are made in all.
void expandGtfsHeadwayTrips(std::vector<GtfsRideTrip> &trips,
                            const std::unordered_map<std::string, std::vector<GtfsHeadway>> &headways);

}  // namespace dez4
