#pragma once

// A large GTFS-Realtime feed for the benchmarks, and a loopback server that
// serves it from a thread of its own (so serving costs the measured thread
// nothing).
#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <string>

#include "gtfs_realtime.pb.h"

namespace dez4::bench {

// Vehicle v runs trip "trip_<100000+v>_weekday_outbound" as vehicle
// "<5000+v>", on its way to stop "stop_<v % 900>"; every trip has an update
// with stopsPerTrip stop times.
QByteArray bigFeed(int vehicles, int stopsPerTrip) {
  realtime::FeedMessage m;
  m.mutable_header()->set_gtfs_realtime_version("2.0");
  m.mutable_header()->set_timestamp(1798200000);
  for (int v = 0; v < vehicles; ++v) {
    const std::string trip = "trip_" + std::to_string(100000 + v) + "_weekday_outbound";
    auto *e = m.add_entity();
    e->set_id("vehicle_" + std::to_string(v));
    auto *p = e->mutable_vehicle();
    p->mutable_vehicle()->set_id(std::to_string(5000 + v));
    p->mutable_vehicle()->set_label("号車" + std::to_string(v));
    p->mutable_trip()->set_trip_id(trip);
    p->mutable_trip()->set_route_id("route_" + std::to_string(v % 80));
    p->set_stop_id("stop_" + std::to_string(v % 900));
    p->set_current_stop_sequence(quint32(v % stopsPerTrip + 1));
    p->set_current_status(realtime::VehiclePosition::IN_TRANSIT_TO);
    p->set_timestamp(1798199990);
    auto *t = m.add_entity();
    t->set_id("trip_update_" + std::to_string(v));
    auto *u = t->mutable_trip_update();
    u->mutable_trip()->set_trip_id(trip);
    u->mutable_vehicle()->set_id(std::to_string(5000 + v));
    u->set_timestamp(1798199990);
    for (int s = 0; s < stopsPerTrip; ++s) {
      auto *st = u->add_stop_time_update();
      st->set_stop_sequence(quint32(s + 1));
      st->set_stop_id("stop_" + std::to_string((v + s) % 900));
      st->mutable_arrival()->set_time(1798200000 + s * 120);
      st->mutable_arrival()->set_delay(60);
      st->mutable_departure()->set_time(1798200030 + s * 120);
    }
  }
  const std::string s = m.SerializeAsString();
  return QByteArray(s.data(), qsizetype(s.size()));
}

// Serves one body to every request, from a thread of its own.
class FeedServer : public QThread {
 public:
  explicit FeedServer(QByteArray body) : body_(std::move(body)) {}
  quint16 port = 0;
  void run() override {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    port = server.serverPort();
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
      QTcpSocket *s = server.nextPendingConnection();
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
        if (!s->readAll().contains("\r\n\r\n")) return;
        s->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(body_.size()) + "\r\n\r\n");
        s->write(body_);
        s->disconnectFromHost();
      });
      QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    });
    started_ = true;
    exec();
  }
  bool ready() const { return started_; }
  // Starts serving and waits until it listens.
  void startServing() {
    start();
    while (!ready() || port == 0) QThread::msleep(1);
  }

 private:
  QByteArray body_;
  std::atomic<bool> started_{false};
};

}  // namespace dez4::bench
