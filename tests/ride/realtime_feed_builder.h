#pragma once

// Builds GTFS-Realtime feeds for the tests with the same protobuf messages
// the program decodes with.

#include <QByteArray>
#include <string>

#include "gtfs_realtime.pb.h"

namespace dez4::test {

using RtStatus = realtime::VehiclePosition::VehicleStopStatus;

class FeedBuilder {
 public:
  explicit FeedBuilder(quint64 timestamp = 0) {
    message_.mutable_header()->set_gtfs_realtime_version("2.0");
    if (timestamp) message_.mutable_header()->set_timestamp(timestamp);
  }
  // A vehicle at a stop given by id (and/or sequence when > 0).
  FeedBuilder &vehicle(const std::string &id, const std::string &trip, const std::string &stopId,
                       int sequence, RtStatus status) {
    auto *e = message_.add_entity();
    e->set_id("v-" + id);
    auto *v = e->mutable_vehicle();
    v->mutable_vehicle()->set_id(id);
    v->mutable_vehicle()->set_label("号車 " + id);
    v->mutable_trip()->set_trip_id(trip);
    if (!stopId.empty()) v->set_stop_id(stopId);
    if (sequence > 0) v->set_current_stop_sequence(quint32(sequence));
    v->set_current_status(status);
    return *this;
  }
  // A trip update; each stop given by id with its departure time (POSIX seconds).
  realtime::TripUpdate *tripUpdate(const std::string &trip, const std::string &vehicle = {}) {
    auto *e = message_.add_entity();
    e->set_id("t-" + trip);
    auto *u = e->mutable_trip_update();
    u->mutable_trip()->set_trip_id(trip);
    if (!vehicle.empty()) u->mutable_vehicle()->set_id(vehicle);
    return u;
  }
  static void stopTime(realtime::TripUpdate *u, const std::string &stopId, qint64 time, int delay = 0,
                       bool delayOnly = false) {
    auto *s = u->add_stop_time_update();
    s->set_stop_id(stopId);
    auto *d = s->mutable_departure();
    if (delayOnly)
      d->set_delay(delay);
    else
      d->set_time(time);
  }
  realtime::FeedMessage &message() { return message_; }
  QByteArray bytes() const {
    const std::string s = message_.SerializeAsString();
    return QByteArray(s.data(), qsizetype(s.size()));
  }

 private:
  realtime::FeedMessage message_;
};

}  // namespace dez4::test
