#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>

#include "ride/realtime_poller.h"
#include "tests/ride/loopback_http_server.h"
#include "tests/ride/realtime_feed_builder.h"

namespace dez4 {
namespace {

using test::Answer;

// A feed on loopback, and a second address that answers 503.
class RealtimePollerAddressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FeedBuilder feed(1798200000);
    feed.vehicle("101", "T1", "S1", 1, realtime::VehiclePosition::STOPPED_AT);
    const QByteArray body = feed.bytes();
    server.answer = [body](const QByteArray &) {
      return Answer{"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()), body};
    };
    other.answer = [](const QByteArray &) { return Answer{"HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0", {}}; };
    poller.setUrl(server.url());
    QObject::connect(&poller, &RealtimePoller::feedDecoded, [this] { ++decoded; });
    QObject::connect(&poller, &RealtimePoller::failed, [this](const QString &m) { failures << m; });
  }
  // Runs the event loop until `done` holds or `limitMs` have passed.
  template <typename Done>
  void runUntil(Done done, int limitMs) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  void settle() {
    QElapsedTimer t;
    t.start();
    runUntil([&] { return !poller.busy() && t.elapsed() >= 100; }, 3000);
  }

  test::LoopbackServer server;
  test::LoopbackServer other;
  QNetworkAccessManager network;
  RealtimePoller poller{network};
  int decoded = 0;
  QStringList failures;
};

// The poll interval is in seconds: at a 15 s poll one fetch goes out at the
// start and no other for a good while; at a 1 s poll the second one comes.
TEST_F(RealtimePollerAddressTest, ThePollIntervalIsInSeconds) {
  poller.setPollSeconds(15);
  poller.start();
  runUntil([] { return false; }, 400);
  EXPECT_EQ(server.requests.size(), 1);
  EXPECT_TRUE(poller.running());
  poller.stop();

  server.requests.clear();
  poller.setPollSeconds(1);
  poller.start();
  runUntil([&] { return server.requests.size() >= 2; }, 5000);
  EXPECT_EQ(server.requests.size(), 2);
  poller.stop();
}

// A new address forgets the old one's last feed, whether it came before the
// change or was still on its way.
TEST_F(RealtimePollerAddressTest, AChangedAddressForgetsTheOldAddresssLastFeed) {
  for (const bool whileFetching : {false, true}) {
    SCOPED_TRACE(whileFetching ? "changed while the old feed was fetched" : "changed after it came");
    poller.setUrl(server.url());
    decoded = 0;
    failures.clear();
    poller.pollNow();
    if (!whileFetching) {
      settle();
      ASSERT_NE(poller.lastFeed(), nullptr);
      decoded = 0;
    }
    poller.setUrl(other.url());
    EXPECT_EQ(poller.lastFeed(), nullptr);
    settle();
    EXPECT_EQ(decoded, 0);
    EXPECT_EQ(poller.lastFeed(), nullptr);
    poller.pollNow();
    settle();
    EXPECT_EQ(poller.lastFeed(), nullptr);
    ASSERT_EQ(failures.size(), 1) << failures.join('\n').toStdString();
    EXPECT_TRUE(failures[0].contains(QString::number(other.port()))) << failures[0].toStdString();
  }
}

}  // namespace
}  // namespace dez4
