/*
 * Checks the poller, which fetches and decodes a feed in one step, against a loopback server
 * offering a feed with one vehicle. A test triggers polls, lets settle() run the event loop until
 * they are over, and then reads the counted signals, the server's requests and the feed the poller
 * kept.
 */
#include "ride/realtime_poller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>

#include "tests/ride/loopback_http_server.h"
#include "tests/ride/realtime_feed_builder.h"

namespace dez4 {
namespace {

using test::Answer;

class RealtimePollerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FeedBuilder feed(1798200000);
    feed.vehicle("101", "T1", "S1", 1, realtime::VehiclePosition::STOPPED_AT);
    const QByteArray body = feed.bytes();
    server.answer = [this, body](const QByteArray &) {
      // Read at each request, so a test can silence the server after SetUp. The body is captured
      // by value because it is local to SetUp.
      if (silent) return Answer{{}, {}, true};
      return Answer{"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()), body};
    };
    poller.setUrl(server.url());
    QObject::connect(&poller, &RealtimePoller::feedDecoded, [this] { ++decoded; });
    QObject::connect(&poller, &RealtimePoller::failed, [this](const QString &m) { failures << m; });
  }
  // Lets the event loop run until the poller is idle (at most 3 s).
  void settle() {
    QElapsedTimer t;
    t.start();
    // Runs for at least 100 ms even when the poller is idle, so that an unwanted extra request or
    // late signal would still be counted.
    while ((poller.busy() || t.elapsed() < 100) && t.elapsed() < 3000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  test::LoopbackServer server;
  QNetworkAccessManager network;
  RealtimePoller poller{network};
  bool silent = false;
  int decoded = 0;
  QStringList failures;
};

TEST_F(RealtimePollerTest, APollHandsOverTheDecodedFeedAndKeepsIt) {
  poller.pollNow();
  settle();
  EXPECT_EQ(decoded, 1);
  ASSERT_NE(poller.lastFeed(), nullptr);
  EXPECT_EQ(poller.lastFeed()->vehicles.size(), 1u);
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(RealtimePollerTest, NoSecondFetchWhileOneIsUnderWayAndItsMessageNamesTheFeed) {
  silent = true;
  poller.setTimeoutMs(300);
  poller.pollNow();
  poller.pollNow();
  poller.pollNow();
  settle();
  // Three calls give one request and one failure: those made during a fetch are dropped, not
  // queued.
  EXPECT_EQ(server.requests.size(), 1);
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].contains(QStringLiteral("127.0.0.1"))) << failures[0].toStdString();
}

TEST_F(RealtimePollerTest, WhatArrivesAfterAStopIsDropped) {
  poller.start();
  poller.stop();
  settle();
  // The request of start() still reaches the server; stopping discards its result, so no feed is
  // kept.
  EXPECT_EQ(server.requests.size(), 1);
  EXPECT_EQ(decoded, 0);
  EXPECT_EQ(poller.lastFeed(), nullptr);
  EXPECT_FALSE(poller.running());
}

}  // namespace
}  // namespace dez4
