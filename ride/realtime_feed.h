#pragma once

// A GTFS-Realtime feed (protobuf) decoded into what the live ride needs:
// the feed's time, the vehicles' positions against the stops, and the trips'
// expected times. The body is refused before it is parsed when it is larger
// than the bound; protobuf's own nesting limit holds the parse.

#include <QByteArray>
#include <QString>
#include <string>
#include <unordered_set>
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
  int stopSequence = -1;  // -1 when the feed gives none or one past any route
  // current_stop_sequence as the feed gave it, for messages; -1 when not given.
  qint64 givenStopSequence = -1;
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
  bool stopsLeftOut = false;  // the filter left its stop times out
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

// Which trip updates keep their stop times: those of these trips or of this
// vehicle. The others keep their ids only, which is all the choice of what to
// follow needs, and their stop times are neither converted nor checked (a
// large feed's stop times are most of its bytes).
struct RealtimeStopFilter {
  std::unordered_set<std::string> tripIds;
  std::string vehicleId;
};

// Without a filter every trip update keeps its stop times.
RealtimeFeedResult decodeRealtimeFeed(const QByteArray &body,
                                      const RealtimeStopFilter *keepStopsOf = nullptr);

}  // namespace dez4
