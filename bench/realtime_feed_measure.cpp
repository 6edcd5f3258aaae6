// The live ride's costs: decoding a 5 MB GTFS-Realtime feed of 2,000
// vehicles (time and extra memory), and how long the GUI thread is held
// while such a feed is fetched from loopback, decoded and followed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <vector>

#include "bench/process_memory.h"
#include "bench/realtime_feed_sample.h"
#include "ride/live_ride.h"
#include "ride/realtime_decode_job.h"
#include "ride/realtime_feed.h"
#include "ride/realtime_fetcher.h"

namespace {

using namespace dez4;
using bench::bigFeed;
using bench::FeedServer;

class NullHost : public RideHost {
 public:
  void runInTurn(std::function<void()> a) override { a(); }
  QString setRoute(const QString &) override { return {}; }
  int currentStop() const override { return stop; }
  int rowCount() const override { return 40; }
  bool tapeUsable() const override { return false; }
  int tapePos() const override { return 0; }
  int tapeCount() const override { return 0; }
  bool tapeEntryLinked(int) const override { return false; }
  void pressTapeNext() override {}
  void pressStopForward() override { ++stop; }
  void skipTapeNext() override {}
  bool announcing() const override { return false; }
  void whenAnnouncementEnds(std::function<void()> ended) override {
    if (ended) ended();
  }
  int stop = 0;
};

// The heap the decoded feed holds, from the allocator's own count (the
// resident peak misses memory the allocator had kept from before).
double resultHeapMb(const QByteArray &body, const RealtimeStopFilter *filter) {
#ifdef __GLIBC__
  const size_t before = mallinfo2().uordblks;
  const RealtimeFeedResult r = decodeRealtimeFeed(body, filter);
  return (double(mallinfo2().uordblks) - double(before)) / 1e6;
#else
  (void)body;
  (void)filter;
  return 0;
#endif
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QByteArray body = bigFeed(2000, 66);
  std::printf("feed: %.2f MB, 2000 vehicles and 2000 trip updates of 66 stops\n", body.size() / 1e6);

  std::vector<double> ms;
  double extraMb = 0;
  for (int i = 0; i < 20; ++i) {
    const double before = bench::statusMb("VmRSS:");
    bench::resetPeakMemory();
    QElapsedTimer t;
    t.start();
    RealtimeFeedResult r = decodeRealtimeFeed(body);
    ms.push_back(t.nsecsElapsed() / 1e6);
    extraMb = std::max(extraMb, bench::statusMb("VmHWM:") - before);
    if (!r.ok() || r.feed.vehicles.size() != 2000) return 1;
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "decode, every trip's stop times: median %.1f ms, best %.1f ms, worst %.1f ms (goal <= 30 ms)\n",
      ms[ms.size() / 2], ms.front(), ms.back());
  std::printf(
      "decode, every trip's stop times: peak extra resident memory %.1f MB, heap held by the result "
      "%.1f MB (goal <= 20 MB)\n",
      extraMb, resultHeapMb(body, nullptr));

  // What a ride does: the stop times of the route's trips (here 25) and of
  // the vehicle followed are kept, the rest are skipped.
  RealtimeStopFilter route;
  for (int v = 0; v < 2000; v += 80)
    route.tripIds.insert("trip_" + std::to_string(100000 + v) + "_weekday_outbound");
  route.vehicleId = "6999";
  ms.clear();
  for (int i = 0; i < 20; ++i) {
    QElapsedTimer t;
    t.start();
    RealtimeFeedResult r = decodeRealtimeFeed(body, &route);
    ms.push_back(t.nsecsElapsed() / 1e6);
    if (!r.ok() || r.feed.vehicles.size() != 2000) return 1;
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "decode, the stop times of a route's 25 trips: median %.1f ms, best %.1f ms, worst %.1f ms, heap "
      "held by the result %.1f MB\n",
      ms[ms.size() / 2], ms.front(), ms.back(), resultHeapMb(body, &route));

  // A whole poll on this thread: fetch from loopback, decode, follow one
  // vehicle. A 1 ms timer shows the longest time the thread was held.
  FeedServer server(body);
  server.start();
  while (!server.ready() || server.port == 0) QThread::msleep(1);
  QNetworkAccessManager network;
  RealtimeFetcher fetcher(network);
  fetcher.setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/feed").arg(server.port)));
  NullHost host;
  RideDriver driver(host);
  std::vector<RideStop> stops;
  for (int s = 0; s < 40; ++s) stops.push_back({QStringLiteral("stop_%1").arg(s), {}, false, 0, 0});
  LiveRide ride(driver, stops, {QStringLiteral("6999"), {}});
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  qint64 longest = 0, last = 0, decodeHold = 0;
  QElapsedTimer clock;
  clock.start();
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (last) longest = std::max(longest, now - last);
    last = now;
  });
  int polls = 0;
  QObject::connect(&fetcher, &RealtimeFetcher::fetched, [&](const QByteArray &b) {
    // Decoded on a worker thread, as the ride window does; only the
    // following of the vehicle runs here.
    decodeRealtimeFeedInBackground(b, &fetcher, [&](RealtimeFeedResult r) {
      QElapsedTimer t;
      t.start();
      ride.snapshot(r.feed, qint64(r.feed.timestamp) * 1000);
      decodeHold = std::max(decodeHold, t.nsecsElapsed());
      if (++polls < 10)
        fetcher.fetch();
      else
        app.quit();
    });
  });
  QObject::connect(&fetcher, &RealtimeFetcher::failed, [&](const QString &m) {
    std::printf("fetch failed: %s\n", qPrintable(m));
    app.quit();
  });
  tick.start();
  fetcher.fetch();
  app.exec();
  server.quit();
  server.wait();
  std::printf(
      "10 polls of the 5 MB feed: longest hold of this thread %.1f ms, of which following the vehicle %.1f "
      "ms\n",
      longest / 1e6, decodeHold / 1e6);
  return 0;
}
