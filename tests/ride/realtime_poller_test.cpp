/*
 * Runs a RealtimePoller against HTTP servers on loopback and checks what counts as a decoded feed,
 * what is reported as a failure and which feed is still held afterwards. A poll only starts a
 * fetch; its outcome arrives while the test turns the Qt event loop, so polls are followed by a
 * wait with a time limit before results are checked. Signal handlers tally successes and failures,
 * and the expectations read those tallies. The last test builds its own poller because its server
 * must answer differently from one request to the next.
 */
#include "ride/realtime_poller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>

#include "tests/ride/loopback_http_server.h"
#include "tests/ride/realtime_feed_builder.h"
#include "tests/ride/scripted_feed_server.h"

namespace dez4 {
namespace {

using test::Answer;

class RealtimePollerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FeedBuilder feed(1798200000);
    feed.vehicle("101", "T1", "S1", 1, realtime::VehiclePosition::STOPPED_AT);
    const QByteArray body = feed.bytes();
    // The body is captured by value because the handler outlives SetUp; silent is read at each
    // request, so a test can still set it afterwards.
    server.answer = [this, body](const QByteArray &) {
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
    // Runs at least 100 ms even when the poller is idle, so that an answer nobody should act on
    // still has time to arrive. A poller still busy at 3 s is simply left, and the expectations
    // that follow have to show it.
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

// Polls two and three are dropped, not queued: one request and one failure come out of three
// calls. The 300 ms timeout ends the unanswered fetch well inside the 3 s of settle().
TEST_F(RealtimePollerTest, NoSecondFetchWhileOneIsUnderWayAndItsMessageNamesTheFeed) {
  silent = true;
  poller.setTimeoutMs(300);
  poller.pollNow();
  poller.pollNow();
  poller.pollNow();
  settle();
  EXPECT_EQ(server.requests.size(), 1);
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].contains(QStringLiteral("127.0.0.1"))) << failures[0].toStdString();
}

// No event runs between start and stop, so the answer can only come after the stop. The request
// itself still reaches the server.
TEST_F(RealtimePollerTest, WhatArrivesAfterAStopIsDropped) {
  poller.start();
  poller.stop();
  settle();
  EXPECT_EQ(server.requests.size(), 1);
  EXPECT_EQ(decoded, 0);
  EXPECT_EQ(poller.lastFeed(), nullptr);
  EXPECT_FALSE(poller.running());
}

// A server that cuts its body off, then one whose head never ends: each poll
// fails on its own, the feed decoded before stays the last one, and the
// poll after them gets through.
TEST(RealtimePollerFaultsTest, AFailedFetchKeepsTheLastFeedAndTheNextPollGetsThrough) {
  test::FeedBuilder feed(1798200000);
  feed.vehicle("101", "T1", "S1", 1, realtime::VehiclePosition::STOPPED_AT);
  const QByteArray body = feed.bytes();
  test::ScriptedFeedServer server;
  server.answer = [&](QTcpSocket *s, const QByteArray &) {
    const QByteArray whole =
        "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    // The current request is already counted, so polls 1 and 4 take the default branch and get the
    // whole feed.
    switch (server.requests.size()) {
      case 2:  // half the feed, then the close
        s->write(whole + body.left(body.size() / 2));
        return test::ScriptedFeedServer::close(s);
      case 3:  // a head line without end
        s->write("HTTP/1.1 200 OK\r\nX-Long: ");
        return test::ScriptedFeedServer::trickle(s, 1, 3000, [] { return QByteArray(16 * 1024, 'a'); });
      default:
        s->write(whole + body);
        return test::ScriptedFeedServer::close(s);
    }
  };
  QNetworkAccessManager network;
  RealtimePoller poller{network};
  poller.setUrl(server.url());
  poller.setTimeoutMs(3000);  // the bound ends the endless head long before this
  int decoded = 0;
  QStringList failures;
  QObject::connect(&poller, &RealtimePoller::feedDecoded, [&] { ++decoded; });
  QObject::connect(&poller, &RealtimePoller::failed, [&](const QString &m) { failures << m; });
  const auto pollOnce = [&] {
    const int before = decoded + int(failures.size());
    poller.pollNow();
    QElapsedTimer t;
    t.start();
    // Waits for an idle poller and for one more outcome of either kind. The 5 s limit exceeds the
    // 3 s timeout, so a timed-out fetch would still be tallied.
    while ((poller.busy() || decoded + failures.size() == before) && t.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  };
  pollOnce();
  ASSERT_EQ(decoded, 1);
  // Kept only to compare addresses: a failed poll must neither clear nor replace the feed object.
  const RealtimeFeed *first = poller.lastFeed();
  pollOnce();
  pollOnce();
  EXPECT_EQ(decoded, 1);
  ASSERT_EQ(failures.size(), 2);
  EXPECT_TRUE(failures[0].contains(QStringLiteral("途中で切れました"))) << failures[0].toStdString();
  EXPECT_TRUE(failures[1].contains(QStringLiteral("見出しが長すぎます"))) << failures[1].toStdString();
  EXPECT_EQ(poller.lastFeed(), first);
  pollOnce();
  EXPECT_EQ(decoded, 2);
  EXPECT_EQ(server.connections, 4);
}

}  // namespace
}  // namespace dez4
