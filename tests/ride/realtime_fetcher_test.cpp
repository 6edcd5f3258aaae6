/*
 * Runs the fetcher against an HTTP server on the loopback interface. Each test scripts the server
 * through its answer callback, and fetchOnce starts one fetch and turns the event loop until one
 * of three signals reports the outcome. Those signals fill body, failure and notModified and each
 * raise done, so the tests compare what came back with what the server wrote down in requests. The
 * last suite needs no server: it checks how an access key is taken out of a typed address.
 */
#include "ride/realtime_fetcher.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

#include "ride/feed_url_key.h"
#include "ride/realtime_feed.h"
#include "tests/ride/loopback_http_server.h"
#include "tests/ride/realtime_feed_builder.h"

namespace dez4 {
namespace {

using test::Answer;
using test::LoopbackServer;

// The text in extra lands right after the length, so it must open with its own line break, as
// "\r\nETag: ..." does; otherwise it would run into the number.
Answer ok(const QByteArray &body, const QByteArray &extra = {}) {
  return {"HTTP/1.1 200 OK\r\nContent-Type: application/x-protobuf\r\nContent-Length: " +
              QByteArray::number(body.size()) + extra,
          body};
}

// Matches the name in either case, with the colon included so that a longer name with the same
// start is not taken. Splitting at the line feed leaves a carriage return, which trimmed()
// removes. A missing header and an empty one both give an empty result.
QByteArray header(const QByteArray &request, const QByteArray &name) {
  for (const QByteArray &line : request.split('\n'))
    if (line.toLower().startsWith(name.toLower() + ":")) return line.mid(name.size() + 1).trimmed();
  return {};
}

class RealtimeFetcherTest : public ::testing::Test {
 protected:
  LoopbackServer server;
  // Declared before the fetcher, which is constructed with a reference to it and so is also
  // destroyed first.
  QNetworkAccessManager network;
  RealtimeFetcher fetcher{network};
  QByteArray body;
  QString failure;
  int notModified = 0;
  int done = 0;

  // Whatever the outcome, done goes up by one; fetchOnce relies on this to end its wait.
  void SetUp() override {
    QObject::connect(&fetcher, &RealtimeFetcher::fetched, [this](const QByteArray &b) { body = b, ++done; });
    QObject::connect(&fetcher, &RealtimeFetcher::failed, [this](const QString &m) { failure = m, ++done; });
    QObject::connect(&fetcher, &RealtimeFetcher::notModified, [this] { ++notModified, ++done; });
    fetcher.setUrl(server.url());
  }
  // One fetch, waited for at most 5 s.
  void fetchOnce() {
    // Taken before fetch(), so an outcome signalled from inside that call counts too. The text
    // results are cleared for each fetch, while notModified adds up over the test.
    const int before = done;
    body.clear();
    failure.clear();
    fetcher.fetch();
    QElapsedTimer t;
    t.start();
    while (done == before && t.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_GT(done, before) << "no answer within 5 s";
    EXPECT_FALSE(fetcher.busy());
  }
};

TEST_F(RealtimeFetcherTest, AFeedIsFetchedAndAnUnchangedOneAnswers304) {
  test::FeedBuilder feed(1798200000);
  feed.vehicle("101", "T1", "S1", 1, realtime::VehiclePosition::STOPPED_AT);
  server.answer = [&](const QByteArray &request) {
    // The reply depends on the validator sent back: a fetcher that forgot the tag would get the
    // whole feed again and notModified would stay 0.
    if (header(request, "If-None-Match") == "\"v1\"") return Answer{"HTTP/1.1 304 Not Modified", {}};
    return ok(feed.bytes(), "\r\nETag: \"v1\"\r\nLast-Modified: Mon, 21 Dec 2026 01:00:00 GMT");
  };
  fetchOnce();
  EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
  const RealtimeFeedResult r = decodeRealtimeFeed(body);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.feed.vehicles.size(), 1u);
  fetchOnce();
  EXPECT_EQ(notModified, 1);
  // Asserted, not expected, because the lines below index both requests.
  ASSERT_EQ(server.requests.size(), 2);
  EXPECT_TRUE(header(server.requests[0], "If-None-Match").isEmpty());
  EXPECT_EQ(header(server.requests[1], "If-None-Match"), "\"v1\"");
  EXPECT_EQ(header(server.requests[1], "If-Modified-Since"), "Mon, 21 Dec 2026 01:00:00 GMT");
}

TEST_F(RealtimeFetcherTest, ABodyPastTheBoundIsAbortedWithAClearMessage) {
  const QByteArray big(20 * 1024 * 1024, 'x');
  // With a length announced, the size can be refused from the header; without one, it only shows
  // while the 20,971,520 bytes come in. Both ways must end in the same message and hand over no
  // partial body.
  for (const bool announced : {true, false}) {
    server.answer = [&](const QByteArray &) {
      if (announced) return ok(big);
      return Answer{"HTTP/1.1 200 OK\r\nContent-Type: application/x-protobuf", big};  // length unknown
    };
    fetchOnce();
    EXPECT_TRUE(body.isEmpty()) << announced;
    EXPECT_TRUE(failure.contains(QStringLiteral("大きすぎます"))) << failure.toStdString();
  }
}

TEST_F(RealtimeFetcherTest, ASlowServerIsGivenUpAfterTheTimeout) {
  fetcher.setTimeoutMs(300);
  server.answer = [](const QByteArray &) { return Answer{{}, {}, true}; };
  QElapsedTimer t;
  t.start();
  fetchOnce();
  EXPECT_TRUE(failure.contains(QStringLiteral("終わりませんでした"))) << failure.toStdString();
  // Kept under the 5 s of fetchOnce, so that passing shows the fetcher's own 300 ms limit ended
  // the wait.
  EXPECT_LT(t.elapsed(), 4000);
}

TEST_F(RealtimeFetcherTest, WhatIsNoFeedIsAMessageNeverACrash) {
  const struct {
    const char *what;
    Answer answer;
    // Text the failure message must contain, here the HTTP status.
    const char *says;
  } cases[] = {
      {"an error page", {"HTTP/1.1 503 Service Unavailable\r\nContent-Length: 4", "busy"}, "503"},
      {"not found", {"HTTP/1.1 404 Not Found\r\nContent-Length: 0", {}}, "404"},
  };
  for (const auto &c : cases) {
    server.answer = [&](const QByteArray &) { return c.answer; };
    fetchOnce();
    EXPECT_TRUE(failure.contains(QString::fromLatin1(c.says))) << c.what << failure.toStdString();
  }
  // An HTML page served as 200 is fetched and refused by the decoder.
  server.answer = [](const QByteArray &) { return ok("<html>maintenance</html>"); };
  fetchOnce();
  // The fetcher passes on a 200 body without judging its contents, so callers have to check the
  // decoder's result.
  EXPECT_FALSE(decodeRealtimeFeed(body).ok());
  // Nobody listening.
  fetcher.setUrl(QUrl(QStringLiteral("http://127.0.0.1:1/feed")));
  // No HTTP status exists when the connection fails, so only the presence of a message is checked.
  fetchOnce();
  EXPECT_FALSE(failure.isEmpty());
  // A scheme other than HTTP is reported through the same failed signal, so the wait in fetchOnce
  // ends as usual.
  fetcher.setUrl(QUrl(QStringLiteral("file:///etc/passwd")));
  fetchOnce();
  EXPECT_TRUE(failure.contains(QStringLiteral("URL"))) << failure.toStdString();
}

TEST_F(RealtimeFetcherTest, TheKeyGoesOnlyToItsHostAndIsNeverShown) {
  const QString key = QStringLiteral("SECRET-key-0123456789");
  // As a header: sent to 127.0.0.1, not after a redirect to "localhost".
  fetcher.setAccessKey({key, {}, FeedAccessKey::Place::Header, QStringLiteral("X-Api-Key")});
  server.answer = [&](const QByteArray &request) {
    // The space after the path keeps "/moved" from matching. The redirect leads back to the same
    // server and port under another host name, which shows that hosts are compared by name.
    if (request.startsWith("GET /feed "))
      return Answer{"HTTP/1.1 302 Found\r\nLocation: http://localhost:" + QByteArray::number(server.port()) +
                        "/moved\r\nContent-Length: 0",
                    {}};
    return ok("x");
  };
  fetchOnce();
  ASSERT_EQ(server.requests.size(), 2);
  EXPECT_EQ(header(server.requests[0], "X-Api-Key"), key.toLatin1());
  EXPECT_TRUE(header(server.requests[1], "X-Api-Key").isEmpty()) << server.requests[1].toStdString();
  EXPECT_EQ(body, "x");
  // As a query parameter: in the request, but masked in every message.
  server.requests.clear();
  fetcher.setAccessKey({key, {}, FeedAccessKey::Place::Query, QStringLiteral("key")});
  server.answer = [](const QByteArray &) {
    return Answer{"HTTP/1.1 403 Forbidden\r\nContent-Length: 0", {}};
  };
  fetchOnce();
  ASSERT_EQ(server.requests.size(), 1);
  EXPECT_TRUE(server.requests[0].contains(key.toLatin1()));
  EXPECT_TRUE(failure.contains(QStringLiteral("403"))) << failure.toStdString();
  EXPECT_FALSE(failure.contains(key)) << failure.toStdString();
  // Looks for the tail alone as well, since a message that hid just the start of the key would
  // pass the check above.
  EXPECT_FALSE(failure.contains(QStringLiteral("0123456789"))) << failure.toStdString();
  // Here the key is part of the address itself, and the shown form must hide it there too.
  fetcher.setUrl(QUrl(server.url().toString() + QStringLiteral("?key=") + key));
  EXPECT_FALSE(fetcher.shownUrl().contains(key)) << fetcher.shownUrl().toStdString();
  // Two leading characters and eight bullets, whatever the length: this key has 21 characters and
  // shows as 10. A five-character key shows none of its own.
  EXPECT_EQ(maskedKey(key), QStringLiteral("SE") + QString(8, QChar(0x2022)));
  EXPECT_EQ(maskedKey(QStringLiteral("short")), QString(8, QChar(0x2022)));
  // Another host never gets it.
  fetcher.setAccessKey(
      {key, QStringLiteral("feeds.example.jp"), FeedAccessKey::Place::Header, QStringLiteral("X-Api-Key")});
  fetcher.setUrl(server.url());
  server.requests.clear();
  server.answer = [](const QByteArray &) { return ok("y"); };
  fetchOnce();
  ASSERT_EQ(server.requests.size(), 1);
  // The request still goes out when the key belongs to another host; it just lacks the header.
  EXPECT_TRUE(header(server.requests[0], "X-Api-Key").isEmpty());
}

TEST(FeedUrlKeyTest, AKeyInTheAddressIsTakenOutAndTheRestKept) {
  struct Case {
    const char *typed;
    const char *url;  // what is left ("" when there was no key)
    const char *name;
    const char *value;
  };
  // The value comes out percent-decoded ("k%2Bey" gives "k+ey"), and the other parameters keep
  // their order: a=1 and b=2 stay when the token between them goes.
  const Case cases[] = {
      {"https://api.example.jp/gtfs-rt?acl:consumerKey=abc123&route=3",
       "https://api.example.jp/gtfs-rt?route=3", "acl:consumerKey", "abc123"},
      {"https://example.jp/vp.bin?key=k%2Bey", "https://example.jp/vp.bin", "key", "k+ey"},
      {"https://example.jp/vp.bin?a=1&access_token=t0k&b=2", "https://example.jp/vp.bin?a=1&b=2",
       "access_token", "t0k"},
      {"https://example.jp/vp.bin?route=3", "", "", ""},
      {"https://example.jp/vp.bin?api_key=", "", "", ""},  // nothing to keep
      {"https://example.jp/vp.bin", "", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    const auto keyed = takeKeyFromUrl(QUrl(QString::fromLatin1(c.typed)));
    if (!*c.url) {
      EXPECT_FALSE(keyed.has_value());
      continue;
    }
    ASSERT_TRUE(keyed.has_value());
    EXPECT_EQ(keyed->url.toString(), QString::fromLatin1(c.url));
    EXPECT_EQ(keyed->key.name, QString::fromLatin1(c.name));
    EXPECT_EQ(keyed->key.value, QString::fromLatin1(c.value));
    // The key is tied to the host it was typed for, which is what later limits where it is sent.
    EXPECT_EQ(keyed->key.host, keyed->url.host());
    EXPECT_EQ(keyed->key.place, FeedAccessKey::Place::Query);
  }
}

}  // namespace
}  // namespace dez4
