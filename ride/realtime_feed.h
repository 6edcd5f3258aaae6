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

// A vehicle's id, label and plate are bytes in the feed, UTF-8 or (in some
// real feeds) CP932. The texts are for showing: UTF-8 where the bytes are
// UTF-8, else CP932 where they decode as such, else UTF-8 with the bad bytes
// replaced. A vehicle is matched by its id's bytes.
QString realtimeText(const std::string &bytes);

// Whether a vehicle id as the feed gives it is the id a user typed: its
// UTF-8 bytes, or its CP932 bytes for a feed that writes CP932.
bool realtimeIdIs(const QByteArray &feedId, const QString &typed);

struct RealtimeVehicle {
  QString entityId;
  QByteArray vehicleKey;  // VehicleDescriptor.id as the feed gives it
  QString vehicleId;      // the same, as text
  QString label;          // what the vehicle shows, for the choice
  QString plate;          // VehicleDescriptor.license_plate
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
  QByteArray vehicleKey;  // as the feed gives it
  QString vehicleId;      // as text
  std::vector<RealtimeStopTime> stops;
  bool stopsLeftOut = false;  // the filter left its stop times out
  qint64 timestamp = 0;
};

struct RealtimeFeed {
  QString version;
  qint64 timestamp = 0;  // POSIX seconds, 0 when not given
  std::vector<RealtimeVehicle> vehicles;
  std::vector<RealtimeTripUpdate> tripUpdates;

  // By the id typed (realtimeIdIs), or by the id's bytes as the feed gives them.
  const RealtimeVehicle *vehicle(const QString &vehicleId) const;
  const RealtimeVehicle *vehicleByKey(const QByteArray &vehicleKey) const;
  const RealtimeVehicle *vehicleOnTrip(const QString &tripId) const;
  const RealtimeTripUpdate *tripUpdate(const QString &tripId) const;
  const RealtimeTripUpdate *tripUpdateOfVehicle(const QString &vehicleId) const;
  const RealtimeTripUpdate *tripUpdateOfVehicleKey(const QByteArray &vehicleKey) const;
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
  std::string vehicleId;        // the id's bytes
  std::string vehicleIdCp932;   // the same id in CP932, for a feed that writes so; empty when none
};

// Without a filter every trip update keeps its stop times.
RealtimeFeedResult decodeRealtimeFeed(const QByteArray &body,
                                      const RealtimeStopFilter *keepStopsOf = nullptr);

}  // namespace dez4
