#pragma once

// What a route's ride file needs of a feed beyond the fares: the stops'
// positions, each trip's arrival and departure times, and the service days
// of calendar.txt and calendar_dates.txt. Read leniently: a value that
// cannot be read is left out (a stop without a position, a time not
// given), since the ride itself tells which trips cannot play and why.

#include <QString>
#include <string>
#include <unordered_map>
#include <vector>

#include "gtfs/feed.h"
#include "gtfs/patterns.h"
#include "gtfs/ride_file.h"

namespace dez4 {

struct GtfsRideStopTime {
  int sequence = 0;
  int stop = 0;  // index into the feed's stops
  RideTime time;
};

// A trip's stop times in stop_sequence order: a look into the feed's own
// (kept together by trip), so they are not held twice. The feed outlives it.
class GtfsRideStopTimes {
 public:
  GtfsRideStopTimes() = default;
  GtfsRideStopTimes(const std::deque<GtfsStopTime> &all, std::size_t first) : all_(&all), first_(first) {}
  void grow() { ++count_; }

  // A trip a feed gives by headway is its template's times moved later.
  void shiftBy(int seconds) { shift_ += seconds; }

  std::size_t size() const { return count_; }
  GtfsRideStopTime operator[](std::size_t i) const {
    const GtfsStopTime &s = (*all_)[first_ + i];
    return {s.sequence, s.stop, {shifted(s.arrivalTime), shifted(s.departureTime)}};
  }

 private:
  // Past 99:59:59 a time is as good as not given.
  int shifted(int time) const { return time < 0 || time + shift_ >= 100 * 3600 ? -1 : time + shift_; }

  const std::deque<GtfsStopTime> *all_ = nullptr;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  int shift_ = 0;
};

struct GtfsRideTrip {
  std::string id;
  std::string route;
  int direction = 0;
  std::string service;
  std::string headsign;
  GtfsRideStopTimes stopTimes;  // in stop_sequence order
};

struct GtfsRideTables {
  std::unordered_map<std::string, RideStop> stops;  // by stop_id, with positions
  std::vector<GtfsRideTrip> trips;                  // in trips.txt order
  std::vector<RideService> services;                // in the order first named
  QString timeZone;                                 // agency.txt's agency_timezone, empty when none readable
};

// The stop times come from the feed already read, so that stop_times.txt,
// the largest file of a feed, is read once; the tables look into the feed,
// which must outlive them.
GtfsRideTables readGtfsRideTables(const QString &feedPath, const GtfsFeed &feed);
GtfsRideTables readGtfsRideTables(GtfsArchive &archive, const GtfsFeed &feed);

// The ride data of one route number: the pattern's stops and the trips that
// follow exactly that pattern, with the services they name.
RideData gtfsRideData(const GtfsRideTables &tables, const GtfsFeed &feed, const GtfsPattern &pattern);

}  // namespace dez4
