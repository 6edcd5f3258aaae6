#pragma once

// When a trip leaves each stop, worked out once from its timetable before
// the trip plays. Departure is at a stop's departure time, its arrival time
// where no departure time is given; the trip ends at the arrival at its last
// stop. Timetables give minutes, so consecutive stops often share one: such
// stops (and stops given no time at all) are spread evenly up to the next
// later time, so that every stop is shown and announced in turn.

#include <QString>
#include <vector>

#include "gtfs/ride_file.h"

namespace dez4 {

struct TimetablePlan {
  int firstDeparture = 0;  // seconds after midnight of the service day
  // The departure from each stop but the last, in milliseconds after the
  // first departure; never decreasing, and strictly increasing where the
  // timetable leaves room.
  std::vector<qint64> departureMs;
  qint64 endMs = 0;  // the arrival at the last stop
};

struct TimetablePlanResult {
  TimetablePlan plan;
  QString problem;  // for the ride window; empty when the trip can play
  bool ok() const { return problem.isEmpty(); }
};

TimetablePlanResult planTimetable(const std::vector<RideTime> &times);

// "07:04" or "25:10:30" (seconds shown only when not 0).
QString rideTimeText(int seconds);

}  // namespace dez4
