// The automatic ride with nothing to do, on the real board and control panel
// (offscreen): the share of one core the process uses, from utime and stime
// in /proc/self/stat, and the event loop's wake-ups, over three seconds each
//  - of a live ride paused by data three minutes old, by its trip gone from
//    the feed and by the operator (the feed served on 127.0.0.1, polled every
//    second; the clock seam's time moved past the two minutes);
//  - of the GPS client with gpsd silent, sending half a line and gone (gpsd
//    played by plain sockets on 127.0.0.1);
// and how long setting a route of the largest ride file holds the interface.
// Goal: no wake-ups beyond the ride's own timers, well under 1 % of a core.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "app/form1.h"
#include "app/frm_ctl.h"
#include "app/panel_ride_host.h"
#include "ride/ride_runner.h"
#include "app/ride_window.h"
#include "gtfs/ride_file.h"
#include "platform/system_services.h"
#include "ride/gpsd_client.h"
#include "route/data_io.h"
#include "settings/settings.h"
#include "tests/ride/loopback_http_server.h"
#include "tests/ride/realtime_feed_builder.h"
#include "tests/ride/wake_up_counter.h"
#include "tests/support/fake_system.h"

namespace {

constexpr int kStretchMs = 3000;

// utime + stime of this process, in seconds.
double cpuSeconds() {
  QFile stat(QStringLiteral("/proc/self/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = stat.readAll();
  // The fields after the command's name, which is in parentheses.
  const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
  if (f.size() < 13) return 0;
  return double(f[11].toLongLong() + f[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

void measure(const char *what) {
  dez4::test::WakeUpCounter counter;
  const double before = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  const int wakeUps = counter.over(kStretchMs);
  const double used = cpuSeconds() - before;
  std::printf("%-58s %5.1f %% of a core, %6.1f wake-ups a second\n", what,
              100.0 * used / (double(wall.elapsed()) / 1000.0), 1000.0 * wakeUps / double(wall.elapsed()));
}

void writeRoute(const QString &folder) {
  std::vector<dez4::FareRow> rows(3);
  for (int r = 0; r < 3; ++r) {
    rows[std::size_t(r)].StopName = QStringLiteral("停留所%1").arg(r + 1);
    rows[std::size_t(r)].TicketNo = qint16(r + 1);
  }
  QFile fare(folder + QStringLiteral("/1.hy3"));
  fare.open(QIODevice::WriteOnly);
  fare.write(dez4::encodeFareFile(rows));
  dez4::RideData ride;
  dez4::RideTrip trip{QStringLiteral("T1"), QStringLiteral("毎日"), QString(), {}, 0, {}};
  for (int r = 0; r < 3; ++r) {
    ride.stops.push_back(
        {QStringLiteral("S%1").arg(r + 1), QStringLiteral("停留所%1").arg(r + 1), false, 0, 0});
    trip.times.push_back({7 * 3600 + 600 * r, 7 * 3600 + 600 * r});
  }
  ride.trips.push_back(trip);
  QFile file(folder + QStringLiteral("/1ride.csv"));
  file.open(QIODevice::WriteOnly);
  file.write(dez4::writeRideFile(ride));
}

void measureLive(dez4::frmCtl &panel, dez4::Settings &settings, dez4::test::FakeSystem &system) {
  using V = dez4::realtime::VehiclePosition;
  dez4::test::LoopbackServer server;
  QByteArray body;
  server.answer = [&body](const QByteArray &) {
    return dez4::test::Answer{"HTTP/1.1 200 OK\r\nContent-Type: application/x-protobuf\r\nContent-Length: " +
                                  QByteArray::number(body.size()),
                              body};
  };
  const auto serve = [&body](qint64 ageSeconds, bool withTrip) {
    dez4::test::FeedBuilder b(quint64(dez4::currentDateTime().toSecsSinceEpoch() - ageSeconds));
    b.vehicle("101", withTrip ? "T1" : "T9", "S1", 1, V::STOPPED_AT);
    body = b.bytes();
  };
  const auto settle = [] {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  dez4::PanelRideHost host(panel.commands(), panel.tapeGroup());
  dez4::RideRunner runner(host, settings);
  if (!runner.loadRoute(QStringLiteral("1"))) {
    std::printf("live ride: the route did not load (%s)\n", qPrintable(runner.message()));
    return;
  }
  serve(0, true);
  runner.followLive({server.url().toString(), {QString(), QStringLiteral("T1")}, 1, false});
  settle();
  const struct {
    const char *what;
    std::function<void()> pause;
  } cases[] = {
      {"live ride paused: data three minutes old", [&] { serve(180, true), settle(); }},
      {"live ride paused: its trip gone from the feed", [&] { serve(0, false), settle(); }},
      {"live ride paused by the operator", [&] { runner.pause(); }},
  };
  for (const auto &c : cases) {
    c.pause();
    if (runner.driver().state() != dez4::RideState::Paused) {
      std::printf("%s: the ride did not pause (%s)\n", c.what, qPrintable(runner.message()));
      continue;
    }
    system.setNow(dez4::currentDateTime().addSecs(180));
    runner.poll();
    measure(c.what);
    runner.resume();
    serve(0, true);
    settle();
  }
}

// gpsd played by plain sockets on 127.0.0.1, which the event loop does not watch.
void measureGpsd() {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&a), size) != 0 ||
      ::listen(listener, 4) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &size) != 0) {
    std::printf("gpsd: no socket on 127.0.0.1\n");
    return;
  }
  dez4::GpsdClient client;
  client.start({QStringLiteral("127.0.0.1"), ntohs(a.sin_port)});
  const int peer = ::accept(listener, nullptr, nullptr);
  measure("GPS: gpsd connected and silent");
  const QByteArray half = "{\"class\":\"TPV\",\"device\":\"/dev/ttyGPS\",\"mode\":3,\"lat\":35.0";
  ::send(peer, half.constData(), size_t(half.size()), MSG_NOSIGNAL);
  measure("GPS: gpsd sent half a line, then nothing");
  ::close(peer);
  measure("GPS: gpsd gone (a new try every 3 s)");
  client.stop();
  ::close(listener);
}

// The largest ride file there may be (32 MiB: 301 stops, trips to the
// bound) as route 2: how long setting the route holds the interface, in the
// runner and in the 運行 window (which lists every trip).
void measureLargeRoute(dez4::frmCtl &panel, dez4::Settings &settings, const QString &folder) {
  std::vector<dez4::FareRow> rows(std::size_t(dez4::kRideMaxStops));
  dez4::RideData ride;
  for (int r = 0; r < dez4::kRideMaxStops; ++r) {
    rows[std::size_t(r)].StopName = QStringLiteral("停留所%1").arg(r + 1);
    rows[std::size_t(r)].TicketNo = qint16(std::min(r + 1, 40));
    ride.stops.push_back({QStringLiteral("S%1").arg(r + 1), rows[std::size_t(r)].StopName, false, 0, 0});
  }
  QFile fare(folder + QStringLiteral("/2.hy3"));
  fare.open(QIODevice::WriteOnly);
  fare.write(dez4::encodeFareFile(rows));
  QByteArray bytes;
  for (int t = 0;; ++t) {
    dez4::RideTrip trip{QStringLiteral("T%1").arg(t), QStringLiteral("毎日"), QString(), {}, 0, {}};
    for (int r = 0; r < dez4::kRideMaxStops; ++r)
      trip.times.push_back({5 * 3600 + 60 * r + t, 5 * 3600 + 60 * r + t});
    ride.trips.push_back(trip);
    if (t % 200 != 0) continue;
    const QByteArray next = dez4::writeRideFile(ride);
    if (next.size() > dez4::kRideFileMaxBytes) break;
    bytes = next;
  }
  QFile file(folder + QStringLiteral("/2ride.csv"));
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
  file.close();
  dez4::PanelRideHost host(panel.commands(), panel.tapeGroup());
  dez4::RideRunner runner(host, settings);
  QElapsedTimer t;
  t.start();
  const bool loaded = runner.loadRoute(QStringLiteral("2"));
  const qint64 load = t.elapsed();
  dez4::RideWindow window(runner);
  t.restart();
  window.showRoute(QStringLiteral("2"));
  std::printf(
      "a %.1f MiB ride file (%zu trips): the runner reads it in %lld ms%s; the 運行 window shows the route "
      "in %lld ms\n",
      double(bytes.size()) / (1 << 20), runner.data().trips.size(), load, loaded ? "" : " (not read)",
      t.elapsed());
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  writeRoute(dir.path());
  // The clock seam's time, so that data can be made old without waiting.
  dez4::test::FakeSystem system(QDateTime(QDate(2026, 12, 21), QTime(7, 0)));
  dez4::Settings settings;
  settings.setText(QStringLiteral("FareDataFolder"), dir.path());
  dez4::Form1 board;
  dez4::frmCtl panel(board, settings);
  board.setControlPanel(&panel);
  board.BlankAllSlots();
  panel.show();
  panel.startUp();
  board.show();
  measure("the board and the panel, no ride");
  measureLive(panel, settings, system);
  measureGpsd();
  measureLargeRoute(panel, settings, dir.path());
  return 0;
}
