#include "ride/realtime_feed.h"

#include <google/protobuf/arena.h>

#include "gtfs_realtime.pb.h"

namespace dez4 {
namespace {

QString text(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Sequence numbers past what a route can hold are as good as none.
int sequence(bool has, quint32 value) { return has && value <= 1000000 ? int(value) : -1; }

qint64 seconds(quint64 value) {
  return value > quint64(std::numeric_limits<qint64>::max()) ? 0 : qint64(value);
}

RealtimeStopEvent stopEvent(bool has, const realtime::TripUpdate::StopTimeEvent &e) {
  RealtimeStopEvent out;
  if (!has) return out;
  out.hasTime = e.has_time() && e.time() > 0;
  out.time = out.hasTime ? e.time() : 0;
  out.hasDelay = e.has_delay();
  out.delay = e.delay();
  return out;
}

RealtimeVehicle vehicleOf(const std::string &entityId, const realtime::VehiclePosition &v) {
  RealtimeVehicle out;
  out.entityId = text(entityId);
  out.vehicleId = text(v.vehicle().id());
  out.label = text(v.vehicle().label());
  out.tripId = text(v.trip().trip_id());
  out.routeId = text(v.trip().route_id());
  out.stopSequence = sequence(v.has_current_stop_sequence(), v.current_stop_sequence());
  out.stopId = text(v.stop_id());
  switch (v.current_status()) {
    case realtime::VehiclePosition::INCOMING_AT:
      out.status = VehicleStopStatus::IncomingAt;
      break;
    case realtime::VehiclePosition::STOPPED_AT:
      out.status = VehicleStopStatus::StoppedAt;
      break;
    default:
      out.status = VehicleStopStatus::InTransitTo;
      break;
  }
  out.timestamp = seconds(v.timestamp());
  return out;
}

RealtimeTripUpdate tripUpdateOf(const std::string &entityId, const realtime::TripUpdate &u) {
  RealtimeTripUpdate out;
  out.entityId = text(entityId);
  out.tripId = text(u.trip().trip_id());
  out.routeId = text(u.trip().route_id());
  out.vehicleId = text(u.vehicle().id());
  out.timestamp = seconds(u.timestamp());
  out.stops.reserve(size_t(u.stop_time_update_size()));
  for (const auto &s : u.stop_time_update()) {
    RealtimeStopTime st;
    st.stopSequence = sequence(s.has_stop_sequence(), s.stop_sequence());
    st.stopId = text(s.stop_id());
    st.arrival = stopEvent(s.has_arrival(), s.arrival());
    st.departure = stopEvent(s.has_departure(), s.departure());
    out.stops.push_back(std::move(st));
  }
  return out;
}

}  // namespace

const RealtimeVehicle *RealtimeFeed::vehicle(const QString &vehicleId) const {
  for (const auto &v : vehicles)
    if (!vehicleId.isEmpty() && v.vehicleId == vehicleId) return &v;
  return nullptr;
}

const RealtimeVehicle *RealtimeFeed::vehicleOnTrip(const QString &tripId) const {
  for (const auto &v : vehicles)
    if (!tripId.isEmpty() && v.tripId == tripId) return &v;
  return nullptr;
}

const RealtimeTripUpdate *RealtimeFeed::tripUpdate(const QString &tripId) const {
  for (const auto &u : tripUpdates)
    if (!tripId.isEmpty() && u.tripId == tripId) return &u;
  return nullptr;
}

const RealtimeTripUpdate *RealtimeFeed::tripUpdateOfVehicle(const QString &vehicleId) const {
  for (const auto &u : tripUpdates)
    if (!vehicleId.isEmpty() && u.vehicleId == vehicleId) return &u;
  return nullptr;
}

RealtimeFeedResult decodeRealtimeFeed(const QByteArray &body) {
  RealtimeFeedResult result;
  if (body.size() > kRealtimeFeedMaxBytes) {
    result.problem = QStringLiteral("運行情報が大きすぎます (%1 MiB を超えています)。")
                         .arg(kRealtimeFeedMaxBytes / (1024 * 1024));
    return result;
  }
  if (body.isEmpty()) {
    result.problem = QStringLiteral("運行情報が空でした。");
    return result;
  }
  // On an arena the many small messages of a large feed cost one block of
  // memory instead of an allocation each.
  google::protobuf::Arena arena;
  realtime::FeedMessage &message = *google::protobuf::Arena::CreateMessage<realtime::FeedMessage>(&arena);
  // ParseFromArray keeps protobuf's nesting limit; a body that is not a
  // feed (an HTML error page, a truncated transfer) fails here.
  if (!message.ParseFromArray(body.constData(), int(body.size()))) {
    result.problem = QStringLiteral("運行情報を読めませんでした (GTFS-Realtime の形式ではありません)。");
    return result;
  }
  RealtimeFeed &feed = result.feed;
  feed.version = text(message.header().gtfs_realtime_version());
  feed.timestamp = seconds(message.header().timestamp());
  for (const auto &entity : message.entity()) {
    if (entity.has_vehicle()) feed.vehicles.push_back(vehicleOf(entity.id(), entity.vehicle()));
    if (entity.has_trip_update()) feed.tripUpdates.push_back(tripUpdateOf(entity.id(), entity.trip_update()));
  }
  return result;
}

}  // namespace dez4
