#pragma once

// The trips of a route around one day of the wall clock, for following the
// timetable at the clock's time: each trip whose service runs on the day (or
// on the day before, for its times past 24:00), with the clock moments of
// its first departure and its end. Trips that cannot play are left out.

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <vector>

#include "gtfs/ride_file.h"
#include "ride/timetable_plan.h"

namespace dez4 {

struct ScheduledTrip {
  const RideTrip *trip = nullptr;
  QDate serviceDay;
  qint64 startMs = 0;  // the clock's milliseconds at the first departure
  qint64 endMs = 0;
  TimetablePlan plan;
};

// The zone a route's timetable runs in: the ride file's agency_timezone when
// this computer knows it, else the computer's own, so that a computer set to
// another zone (an exhibition abroad) still runs the trips at their own time.
QTimeZone rideTimeZone(const RideData &data);
// The zone for the window, with its offset at the moment given:
// "Asia/Tokyo（UTC+09:00）"; "このパソコンの時間帯（UTC+01:00）" when the file
// names none; a zone this computer does not know is said so.
QString rideTimeZoneText(const RideData &data, const QDateTime &at);

// The trips that start on the given day of the zone's clock, by first departure.
std::vector<ScheduledTrip> tripsStartingOn(const RideData &data, const QDate &day, const QTimeZone &zone);

// What a ride following the clock from nowMs has before it: the trips under
// way at that moment (started on this day or the day before, not yet at
// their last stop), which it joins at the stop they have reached, then the
// trips starting later on the day; by first departure.
std::vector<ScheduledTrip> tripsToFollow(const RideData &data, const QDate &day, const QTimeZone &zone,
                                         qint64 nowMs);

// The last day on which any trip of the file runs; invalid when none ever does.
QDate lastServiceDay(const RideData &data);

// Why a ride following the clock from the given day finds no trip left to
// play: a timetable whose calendar has ended is said to have expired, with
// its last day; otherwise the day's service is over (or, day after day, no
// trip runs within a week).
QString noTripLeftText(const RideData &data, const QDate &today, bool loop);

// The days on which a trip's service runs, for the ride window: "月〜金",
// "土日", "毎日", or the dates given ("12/26 ほか 3 日"); "運行日不明" when the
// file names no such service.
QString serviceDaysText(const RideData &data, const RideTrip &trip);

}  // namespace dez4
