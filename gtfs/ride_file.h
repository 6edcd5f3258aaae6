#pragma once

// The ride file of a route, Nride.csv beside N.hy3: the route's stops with
// their ids and positions, the services (on which days a trip runs) and the
// trips with their times, one line each. dez4-data import-gtfs writes it;
// the program's automatic ride reads it. The format is described in
// docs/ride-file.md.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace dez4 {

// One stop of a trip: seconds after midnight of the service day (past 24:00
// for a trip running after midnight), -1 where the timetable gives none.
struct RideTime {
  int arrival = -1;
  int departure = -1;
};

struct RideStop {
  QString id;
  QString name;
  bool hasPosition = false;
  double latitude = 0;  // degrees, WGS 84
  double longitude = 0;
  int sequence = -1;  // the feed's stop_sequence of this stop, -1 when unknown
};

struct RideService {
  QString id;
  std::array<bool, 7> weekdays{};  // Monday first
  QDate start;                     // invalid: the service has no weekly pattern
  QDate end;
  std::vector<QDate> added;
  std::vector<QDate> removed;

  bool runsOn(const QDate &date) const;
};

struct RideTrip {
  QString id;  // UTF-8, may hold Japanese
  QString service;
  QString headsign;
  std::vector<RideTime> times;  // one per stop of the route
  int line = 0;                 // where it stands in the file, for messages
  // The trip's own stop_sequence numbers where they differ from the stops'
  // (one per stop, -1 unknown); empty when the stops' numbers hold.
  std::vector<int> sequences;
};

struct RideData {
  std::vector<RideStop> stops;
  std::vector<RideService> services;
  std::vector<RideTrip> trips;
  // The feed's agency_timezone (an IANA name such as "Asia/Tokyo"); empty
  // when the file names none, and then the computer's own zone is used.
  QString timeZone;

  const RideService *service(const QString &id) const;
  const RideTrip *trip(const QString &id) const;
  // The stop_sequence of stop `index` on `trip`: the trip's own number where
  // it has one, else the stop's; -1 when neither is known.
  int stopSequence(const RideTrip &trip, std::size_t index) const;
};

// Bounds of what a ride file may hold.
inline constexpr qint64 kRideFileMaxBytes = 32 * 1024 * 1024;
inline constexpr int kRideMaxStops = 301;  // the fare data's rows
inline constexpr int kRideMaxTrips = 20000;
inline constexpr int kRideMaxServiceDates = 4000;   // per service
inline constexpr int kRideMaxSequence = 999999999;  // stop_sequence

// An IANA zone name as a ride file's timezone line may hold it: letters,
// digits and "/_+-", at most 64.
bool isRideZoneName(const QString &name);

QString rideFileName(int route);
QString rideFileName(const QString &route);

QByteArray writeRideFile(const RideData &data);

struct RideFileResult {
  RideData data;
  int line = 0;     // where the problem lies, 0 for the file as a whole
  QString problem;  // empty when the file was read
  bool ok() const { return problem.isEmpty(); }
};

RideFileResult parseRideFile(const QByteArray &bytes);
// Opens the file as a path a user gives: regular files only, bounded.
RideFileResult readRideFile(const QString &path);

}  // namespace dez4
