#pragma once

// A GTFS-Realtime feed (protobuf) decoded into what the live ride needs:
// the feed's time, the vehicles' positions against the stops, and the trips'
// expected times. The body is refused before it is parsed when it is larger
// than the bound; protobuf's own nesting limit holds the parse.

#include <QByteArray>
#include <QString>
#include <vector>

namespace dez4 {

// The largest feed body the program accepts (a fetch stops as soon as more arrives).
inline constexpr qint64 kRealtimeFeedMaxBytes = 16 * 1024 * 1024;

enum class VehicleStopStatus {
  IncomingAt = 0,   // about to arrive at the stop
  StoppedAt = 1,    // standing at the stop
  InTransitTo = 2,  // left the stop before it, on the way to it
};

struct RealtimeVehicle {
  QString entityId;
  QString vehicleId;  // VehicleDescriptor.id
  QString label;      // what the vehicle shows, for the choice
  QString tripId;
  QString routeId;
  int stopSequence = -1;  // -1 when the feed gives none
  QString stopId;
  VehicleStopStatus status = VehicleStopStatus::InTransitTo;
  qint64 timestamp = 0;  // POSIX seconds, 0 when not given
};

// One stop's expected time: an absolute time, or only a delay against the timetable.
struct RealtimeStopEvent {
  bool hasTime = false;
  qint64 time = 0;  // POSIX seconds
  bool hasDelay = false;
  int delay = 0;  // seconds
};

struct RealtimeStopTime {
  int stopSequence = -1;
  QString stopId;
  RealtimeStopEvent arrival;
  RealtimeStopEvent departure;
};

struct RealtimeTripUpdate {
  QString entityId;
  QString tripId;
  QString routeId;
  QString vehicleId;
  std::vector<RealtimeStopTime> stops;
  qint64 timestamp = 0;
};

struct RealtimeFeed {
  QString version;
  qint64 timestamp = 0;  // POSIX seconds, 0 when not given
  std::vector<RealtimeVehicle> vehicles;
  std::vector<RealtimeTripUpdate> tripUpdates;

  const RealtimeVehicle *vehicle(const QString &vehicleId) const;
  const RealtimeVehicle *vehicleOnTrip(const QString &tripId) const;
  const RealtimeTripUpdate *tripUpdate(const QString &tripId) const;
  const RealtimeTripUpdate *tripUpdateOfVehicle(const QString &vehicleId) const;
};

struct RealtimeFeedResult {
  RealtimeFeed feed;
  QString problem;  // for the 運行 window; empty when the feed was read
  bool ok() const { return problem.isEmpty(); }
};

RealtimeFeedResult decodeRealtimeFeed(const QByteArray &body);

}  // namespace dez4
