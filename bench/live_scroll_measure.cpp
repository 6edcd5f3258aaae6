// The board's scroll while a live ride polls a large feed: the whole
// program (offscreen) on route 305 of samples/, its longest stop name
// scrolling, first with no ride (the baseline), then with a live ride that
// fetches the 4.5 MB feed of 2,000 vehicles from loopback every second,
// decodes it on a worker thread and follows one vehicle. Printed for each:
// frames per second, the mean and longest time between two frames, frames
// that came late (more than 1.5 frame intervals after the one before), and
// for the live ride the polls done and the longest gap in the second after
// each poll began.
//   bench_live_scroll [seconds=20]
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "app/form1.h"
#include "app/frm_ctl.h"
#include "app/panel_ride_host.h"
#include "app/program.h"
#include "bench/realtime_feed_sample.h"
#include "display/chimei_ctl_c2.h"
#include "gtfs/ride_file.h"
#include "platform/system_services.h"
#include "ride/realtime_poller.h"
#include "ride/ride_runner.h"
#include "settings/settings.h"

namespace {

// The sample route's longest name, which scrolls, and its stop count.
constexpr int kLongNameRow = 8;
constexpr int kRows = 26;

// Times of painted frames of the line.
class FrameClock : public QObject {
 public:
  std::vector<qint64> framesNs;
  QElapsedTimer wall;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) framesNs.push_back(wall.nsecsElapsed());
    return false;
  }
};

void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

struct Figures {
  int frames = 0;
  double seconds = 0;
  double meanGapMs = 0;
  double worstGapMs = 0;
  int late = 0;
};

Figures figuresOf(const std::vector<qint64> &frames, qint64 fromNs, qint64 toNs) {
  Figures f;
  std::vector<double> gaps;
  qint64 last = -1;
  for (const qint64 t : frames) {
    if (t < fromNs || t > toNs) continue;
    ++f.frames;
    if (last >= 0) gaps.push_back(double(t - last) / 1e6);
    last = t;
  }
  f.seconds = double(toNs - fromNs) / 1e9;
  if (!gaps.empty()) {
    f.meanGapMs = std::accumulate(gaps.begin(), gaps.end(), 0.0) / double(gaps.size());
    f.worstGapMs = *std::max_element(gaps.begin(), gaps.end());
  }
  f.late = int(std::count_if(gaps.begin(), gaps.end(),
                             [](double g) { return g > 1.5 * dez4::ChimeiCtl_C2::kFrameIntervalMs; }));
  return f;
}

void print(const char *what, const Figures &f) {
  std::printf("%s: %d frames in %.1f s, %.1f frames/s, gap mean %.2f ms, longest %.2f ms, late %d\n", what,
              f.frames, f.seconds, f.frames / f.seconds, f.meanGapMs, f.worstGapMs, f.late);
}

// The route's ride file: its eighth stop is the one vehicle 5000 of the
// feed is on its way to, and its one trip is that vehicle's.
bool writeRideFile(const QString &folder) {
  dez4::RideData ride;
  dez4::RideTrip trip{QStringLiteral("trip_100000_weekday_outbound"), QStringLiteral("毎日"), {}, {}, 0, {}};
  for (int r = 0; r < kRows; ++r) {
    const QString id = r == kLongNameRow - 1 ? QStringLiteral("stop_0") : QStringLiteral("r%1").arg(r + 1);
    ride.stops.push_back({id, QStringLiteral("停留所%1").arg(r + 1), false, 0, 0});
    const int at = 6 * 3600 + 120 * r;
    trip.times.push_back({at, at});
  }
  ride.services.push_back(
      {QStringLiteral("毎日"), {true, true, true, true, true, true, true}, {}, {}, {}, {}});
  ride.trips.push_back(trip);
  QFile file(folder + QStringLiteral("/305ride.csv"));
  return file.open(QIODevice::WriteOnly) && file.write(dez4::writeRideFile(ride)) > 0;
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(3, atoi(argv[1])) : 20;
  // The lamp test's three seconds are not what is measured.
  dez4::setSystemHooks({[](int) {}, {}, {}});
  QTemporaryDir folder;
  for (const char *name : {"305.hy3", "305.csv", "305tp.csv"})
    QFile::copy(QStringLiteral(DEZ4_SAMPLES "/") + QLatin1String(name), folder.filePath(QLatin1String(name)));
  if (!writeRideFile(folder.path())) return 1;

  dez4::Program program;
  program.start();
  QCoreApplication::processEvents();
  program.settings().setText(QStringLiteral("FareDataFolder"), folder.path());
  program.settings().setListIndex(QStringLiteral("StopNameTsugiwaMode"), 1);
  dez4::Form1 &board = program.board();
  dez4::frmCtl &panel = program.controlPanel();

  const QByteArray body = dez4::bench::bigFeed(2000, 66);
  dez4::bench::FeedServer server(body);
  server.startServing();
  const QString url = QStringLiteral("http://127.0.0.1:%1/feed").arg(server.port);

  // The baseline: the long name scrolling, no ride.
  const dez4::RouteSettingResult set = panel.keypadRouteSetting(QStringLiteral("305"), QStringLiteral("1"));
  if (!set.message.isEmpty()) {
    std::fprintf(stderr, "route 305 could not be set: %s\n", qPrintable(set.message));
    return 1;
  }
  for (int row = 1; row < kLongNameRow; ++row) {
    panel.Command2(1)->click();
    runFor(150);
  }
  FrameClock clock;
  clock.wall.start();
  // How long the GUI thread is held: the longest time between two turns of
  // a 1 ms timer, for the baseline and for the live ride.
  qint64 lastTurn = 0, longestHold = 0;
  QTimer turns;
  turns.setTimerType(Qt::PreciseTimer);
  QObject::connect(&turns, &QTimer::timeout, [&] {
    const qint64 now = clock.wall.nsecsElapsed();
    if (lastTurn) longestHold = std::max(longestHold, now - lastTurn);
    lastTurn = now;
  });
  turns.start(1);
  board.ChimeiCtl()->installEventFilter(&clock);
  runFor(500);
  const qint64 baseFrom = clock.wall.nsecsElapsed();
  longestHold = 0;
  runFor(seconds * 1000 / 4);
  const qint64 baseTo = clock.wall.nsecsElapsed();
  const double baseHoldMs = double(longestHold) / 1e6;
  std::printf(
      "feed: %.2f MB, 2000 vehicles and 2000 trip updates of 66 stops; platform %s, line scrolling: %s\n",
      body.size() / 1e6, qPrintable(QGuiApplication::platformName()),
      board.ChimeiCtl()->isScrolling() ? "yes" : "no");
  print("scroll, no ride", figuresOf(clock.framesNs, baseFrom, baseTo));
  std::printf("GUI thread, no ride: longest hold %.2f ms\n", baseHoldMs);

  // The live ride: the board set again by the ride, stepped to the vehicle's
  // stop (the long name), then polled every second.
  dez4::PanelRideHost host(panel.commands(), panel.tapeGroup());
  dez4::RideRunner runner(host, program.settings());
  if (!runner.loadRoute(QStringLiteral("305"))) {
    std::fprintf(stderr, "%s\n", qPrintable(runner.message()));
    return 1;
  }
  std::vector<qint64> pollsNs;
  int decoded = 0, failed = 0;
  if (!runner.followLive({url, {QStringLiteral("5000"), {}}, 1, false})) {
    std::fprintf(stderr, "%s\n", qPrintable(runner.message()));
    return 1;
  }
  dez4::RealtimePoller &poller = *runner.livePoller();
  QObject::connect(&poller, &dez4::RealtimePoller::feedDecoded, [&] { ++decoded; });
  QObject::connect(&poller, &dez4::RealtimePoller::failed, [&](const QString &m) {
    if (++failed == 1) std::fprintf(stderr, "poll failed: %s\n", qPrintable(m));
  });
  // When each poll begins: the timer's every second.
  QTimer pollWatch;
  QObject::connect(&pollWatch, &QTimer::timeout, [&] {
    if (poller.busy() && (pollsNs.empty() || clock.wall.nsecsElapsed() - pollsNs.back() > 500'000'000))
      pollsNs.push_back(clock.wall.nsecsElapsed());
  });
  pollWatch.start(1);
  runFor(2000);
  const qint64 liveFrom = clock.wall.nsecsElapsed();
  const int decodedBefore = decoded;
  longestHold = 0;
  runFor(seconds * 1000);
  const double liveHoldMs = double(longestHold) / 1e6;
  const qint64 liveTo = clock.wall.nsecsElapsed();
  pollWatch.stop();
  std::printf("live ride: board at row %d, %s, line scrolling: %s\n", panel.routeState().CurrentStop + 1,
              qPrintable(runner.tripText()), board.ChimeiCtl()->isScrolling() ? "yes" : "no");
  print("scroll, live ride polling every second", figuresOf(clock.framesNs, liveFrom, liveTo));
  double worstAfterPoll = 0;
  int polls = 0;
  for (const qint64 p : pollsNs) {
    if (p < liveFrom || p + 1'000'000'000 > liveTo) continue;
    ++polls;
    worstAfterPoll = std::max(worstAfterPoll, figuresOf(clock.framesNs, p, p + 1'000'000'000).worstGapMs);
  }
  std::printf(
      "polls: %d decoded in the measured time (%d failed in all); longest frame gap in the second "
      "after a poll began: %.2f ms (a frame is %d ms)\n",
      decoded - decodedBefore, failed, worstAfterPoll, dez4::ChimeiCtl_C2::kFrameIntervalMs);
  std::printf("GUI thread, live ride: longest hold %.2f ms\n", liveHoldMs);
  (void)polls;
  runner.stop();
  server.quit();
  server.wait();
  return 0;
}
