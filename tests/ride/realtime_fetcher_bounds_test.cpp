// The fetcher against feed servers that misbehave on purpose: a head that
// never ends, bytes that trickle, a body cut off, decompression bombs,
// redirects that move the key elsewhere or eat the deadline, settings that
// would write protocol text of their own.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>

#include "ride/realtime_fetcher.h"
#include "tests/ride/gzip_bomb.h"
#include "tests/ride/scripted_feed_server.h"

namespace dez4 {
namespace {

using test::ScriptedFeedServer;

// Splitting at LF leaves a CR at the end of each line, which trimmed() takes off together with the
// space after the colon. The first matching line wins, and a header that is absent and one that is
// empty both give an empty result.
QByteArray header(const QByteArray &request, const QByteArray &name) {
  for (const QByteArray &line : request.split('\n'))
    if (line.toLower().startsWith(name.toLower() + ":")) return line.mid(name.size() + 1).trimmed();
  return {};
}

// The length is counted from the body, so "feed" goes out as Content-Length: 4 and is framed
// whole. The extra text follows the number directly, so header lines passed in it must start with
// their own CRLF and end without one.
void answerFeed(QTcpSocket *s, const QByteArray &body, const QByteArray &extra = {}) {
  s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + extra + "\r\n\r\n" +
           body);
  ScriptedFeedServer::close(s);
}

// Waits (at most 3 s) for a condition the event loop brings about.
template <typename Condition>
bool eventually(Condition condition) {
  QElapsedTimer t;
  t.start();
  while (!condition() && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more after the loop, so that a condition met by the last round of events still
  // counts when the 3 s have just run out.
  return condition();
}

class RealtimeFetcherBoundsTest : public ::testing::Test {
 protected:
  ScriptedFeedServer server;
  // Must stand before the fetcher, which is constructed from it; members are destroyed in reverse
  // order, so it also outlives the fetcher.
  QNetworkAccessManager network;
  RealtimeFetcher fetcher{network};
  QByteArray body;
  QString failure;
  // Counts delivered bodies only, while done counts every outcome. fetchOnce() waits on done, and
  // a test tells a feed from a failure by this one.
  int fetched = 0;
  int done = 0;

  // Each of the three signals raises done, because fetchOnce() would otherwise wait its full 8 s
  // for an outcome it does not see.
  void SetUp() override {
    QObject::connect(&fetcher, &RealtimeFetcher::fetched,
                     [this](const QByteArray &b) { body = b, ++fetched, ++done; });
    QObject::connect(&fetcher, &RealtimeFetcher::failed, [this](const QString &m) { failure = m, ++done; });
    QObject::connect(&fetcher, &RealtimeFetcher::notModified, [this] { ++done; });
    fetcher.setUrl(server.url());
  }
  // One fetch, waited for at most 8 s.
  void fetchOnce() {
    // The wait is for a change of the count, not for a value, since one test may fetch many times.
    // Body and failure are cleared so that an earlier answer cannot satisfy a later check; fetched
    // is not, and runs on until a test resets it.
    const int before = done;
    body.clear();
    failure.clear();
    fetcher.fetch();
    QElapsedTimer t;
    t.start();
    while (done == before && t.elapsed() < 8000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // A fatal assertion here returns from fetchOnce() only: the calling test goes on to its own
    // expectations.
    ASSERT_GT(done, before) << "no answer within 8 s";
    // The fetcher must be free again once it has reported, as tests start their next fetch right
    // after this one.
    EXPECT_FALSE(fetcher.busy());
  }
};

TEST_F(RealtimeFetcherBoundsTest, AHeadLineThatNeverEndsIsRefusedAtItsBoundAndTheNextFetchGetsThrough) {
  // Far more time than 64 KiB takes on loopback: the bound must end it, not the deadline.
  fetcher.setTimeoutMs(5000);
  // The first connection gets a header line without an end, any later one a proper feed. Four
  // pieces of 16 KiB on top of the opening bytes are already more than 64 KiB, so the bound is met
  // long before the 5 s deadline.
  server.answer = [this](QTcpSocket *s, const QByteArray &) {
    if (server.connections > 1) return answerFeed(s, "feed");
    s->write("HTTP/1.1 200 OK\r\nX-Long: ");
    ScriptedFeedServer::trickle(s, 1, 5000, [] { return QByteArray(16 * 1024, 'a'); });
  };
  fetchOnce();
  EXPECT_TRUE(failure.contains(QStringLiteral("見出しが長すぎます"))) << failure.toStdString();
  // Reporting the failure is not enough: the client has to drop the connection too, or the server
  // could go on sending into it.
  EXPECT_TRUE(eventually([&] { return server.closedByClient == 1; })) << "the connection was left open";
  fetchOnce();
  EXPECT_EQ(server.connections, 2);
  EXPECT_EQ(body, "feed") << failure.toStdString();
}

TEST_F(RealtimeFetcherBoundsTest, EveryTransferEndsAtItsDeadlineWhateverTrickles) {
  // Each start is valid HTTP and each piece is acceptable where it comes, so nothing is wrong but
  // the time taken. At a byte every 20 ms the second case has sent 200 of its 1000000 bytes after
  // 4 s. A timer that began anew with each arriving byte would not stop any of them.
  const struct {
    const char *what;
    QByteArray start;
    QByteArray piece;
  } cases[] = {
      {"a head a byte at a time", "HTTP/1.1 200 OK\r\nX-Slow: ", "a"},
      {"a body a byte at a time", "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n", "b"},
      {"a body without end", "HTTP/1.1 200 OK\r\n\r\n", QByteArray(1024, 'c')},
      {"chunks without end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "1\r\nd\r\n"},
  };
  // The deadline is a small part of how long each server would go on (4 s).
  fetcher.setTimeoutMs(300);
  // The server's count runs on through the cases, so it is compared with a running number: 1 after
  // the first case, 4 after the last.
  int closed = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    server.answer = [&](QTcpSocket *s, const QByteArray &) {
      s->write(c.start);
      ScriptedFeedServer::trickle(s, 20, 200, [&] { return c.piece; });
    };
    fetchOnce();
    EXPECT_TRUE(failure.contains(QStringLiteral("終わりませんでした"))) << failure.toStdString();
    EXPECT_EQ(fetched, 0);
    ++closed;
    EXPECT_TRUE(eventually([&] { return server.closedByClient == closed; }))
        << "the connection was left open";
  }
  // After four transfers broken off at the deadline, the same fetcher must still bring in an
  // ordinary feed.
  server.answer = [](QTcpSocket *s, const QByteArray &) { answerFeed(s, "feed"); };
  fetchOnce();
  EXPECT_EQ(body, "feed") << failure.toStdString();
}

TEST_F(RealtimeFetcherBoundsTest, ABodyCutOffIsAFailedFetchNeverAFeed) {
  // 300 bytes are 12c in hexadecimal, the size given in the chunked case below, and half of the
  // Content-Length of 600 in the first two.
  const QByteArray entity(300, 'e');
  // The half sent of this stream has a Content-Length that fits the half, so the HTTP framing is
  // complete and only the decompression can tell that the end is missing.
  const QByteArray zipped = test::gzipped(QByteArray(5000, 'z'));
  const struct {
    const char *what;
    QByteArray answer;
    bool reset;  // the server resets the connection rather than closing it
  } cases[] = {
      {"a Content-Length of two entities, one sent",
       "HTTP/1.1 200 OK\r\nContent-Length: 600\r\n\r\n" + entity, false},
      {"the same, reset", "HTTP/1.1 200 OK\r\nContent-Length: 600\r\n\r\n" + entity, true},
      {"chunks without the last one",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n12c\r\n" + entity + "\r\n", false},
      {"half a gzip stream, framed whole",
       "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
           QByteArray::number(zipped.size() / 2) + "\r\n\r\n" + zipped.left(zipped.size() / 2),
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    server.answer = [&](QTcpSocket *s, const QByteArray &) {
      s->write(c.answer);
      if (!c.reset) return ScriptedFeedServer::close(s);
      // The bytes are pushed out before the reset is set up, because a reset throws away whatever
      // is still waiting to be sent.
      s->flush();
      // A reset (RST) rather than the close's FIN, once the bytes are out.
      QTimer::singleShot(100, s, [s] {
        // Lingering switched on with a time of zero makes the close of a TCP socket send RST, so
        // the option has to be set before abort().
        const linger hard{1, 0};
        ::setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        s->setProperty("closedHere", true);
        s->abort();
      });
    };
    fetched = 0;
    fetchOnce();
    EXPECT_EQ(fetched, 0) << body.size() << " bytes taken as the feed";
    EXPECT_FALSE(failure.isEmpty());
    // The wording for a body cut short is asked for only after an orderly close; after a reset any
    // failure message will do.
    if (!c.reset) {
      EXPECT_TRUE(failure.contains(QStringLiteral("途中で切れました"))) << failure.toStdString();
    }
  }
}

TEST_F(RealtimeFetcherBoundsTest, WholeBodiesOfEveryFramingAndCodingAreTheFeed) {
  // Seven bytes a thousand times make 7000. The chunked case splits them as 3e8 (1000) and 1770
  // (6000) and adds a chunk extension and a trailer, neither of which may end up in the body. The
  // deflate case has no length, so the close marks its end.
  const QByteArray feed = QByteArray("entity-").repeated(1000);
  const struct {
    const char *what;
    QByteArray answer;
  } cases[] = {
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3e8;ext=1\r\n" + feed.left(1000) +
                      "\r\n1770\r\n" + feed.mid(1000) + "\r\n0\r\nX-Trailer: t\r\n\r\n"},
      {"gzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                   QByteArray::number(test::gzipped(feed).size()) + "\r\n\r\n" + test::gzipped(feed)},
      {"deflate, to the close",
       "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\n\r\n" + test::gzipped(feed, 15)},
      {"after an interim answer",
       "HTTP/1.1 103 Early Hints\r\nLink: </x>\r\n\r\nHTTP/1.1 200 OK\r\n"
       "Content-Length: 7000\r\n\r\n" +
           feed},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    server.answer = [&](QTcpSocket *s, const QByteArray &) {
      s->write(c.answer);
      ScriptedFeedServer::close(s);
    };
    fetchOnce();
    EXPECT_EQ(body, feed) << failure.toStdString();
  }
}

TEST_F(RealtimeFetcherBoundsTest, DecompressionBombsAreNamedTooLarge) {
  // The type matters for the last size: 4096 * 1024 * 1024 is 4294967296, which does not fit in a
  // 32-bit int.
  for (const qint64 mib : {20, 64, 4096}) {
    SCOPED_TRACE(mib);
    const QByteArray bomb = test::gzipBomb(mib * 1024 * 1024);
    // The Content-Length is the true size of the compressed bytes, so the framing gives no cause
    // for refusal and the limit has to act on what comes out of the decompression.
    server.answer = [&](QTcpSocket *s, const QByteArray &) {
      s->write("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
               QByteArray::number(bomb.size()) + "\r\n\r\n");
      s->write(bomb);
      ScriptedFeedServer::close(s);
    };
    fetchOnce();
    EXPECT_TRUE(failure.contains(QStringLiteral("大きすぎます"))) << failure.toStdString();
    // No part of the inflated data may be handed on, not even what came before the limit was
    // passed.
    EXPECT_TRUE(body.isEmpty());
  }
}

TEST_F(RealtimeFetcherBoundsTest, RedirectsTakeNoMoreTimeThanTheWholeFetchIsGiven) {
  // Six hops of 300 ms: each is well inside a deadline of 900 ms, all of
  // them together twice past it.
  fetcher.setUrl(server.url(QStringLiteral("/r0")));
  fetcher.setTimeoutMs(900);
  server.answer = [this](QTcpSocket *s, const QByteArray &request) {
    // Read when the request arrives and not in the timer, so that each delayed answer keeps the
    // number of its own request.
    const int hop = server.requests.size();
    // The socket is the timer's context object, so the callback is dropped if the socket is
    // destroyed before the 300 ms are over.
    QTimer::singleShot(300, s, [s, hop, request] {
      if (hop == 6) return answerFeed(s, "feed");
      s->write("HTTP/1.1 302 Found\r\nLocation: /r" + QByteArray::number(hop) +
               "\r\nContent-Length: 0\r\n\r\n");
      ScriptedFeedServer::close(s);
    });
  };
  fetchOnce();
  EXPECT_TRUE(failure.contains(QStringLiteral("終わりませんでした"))) << failure.toStdString();
  EXPECT_EQ(fetched, 0);
  // The sixth request is the one that would get the feed, at about 1800 ms. Fewer than six show
  // that the fetch was stopped partway along the chain.
  EXPECT_LT(server.requests.size(), 6);
}

TEST_F(RealtimeFetcherBoundsTest, TheKeyGoesToNoOtherPortAfterARedirect) {
  // Both servers are reached at the same host and differ in their port, so a comparison of host
  // names alone would let the key through.
  ScriptedFeedServer other;
  const QByteArray key = "SECRET-key-0123456789";
  fetcher.setAccessKey(
      {QString::fromLatin1(key), {}, FeedAccessKey::Place::Header, QStringLiteral("X-Api-Key")});
  // /feed moves to /again on the same host and port, which moves to the other port.
  server.answer = [&](QTcpSocket *s, const QByteArray &request) {
    // The space after /feed ends the path in the request line, so only the first request matches.
    // The chain is /feed, then /again, then /x on the other server: two requests here and one
    // there, which is checked before the lists are indexed.
    const QByteArray to =
        request.startsWith("GET /feed ") ? "/again" : other.url(QStringLiteral("/x")).toEncoded();
    s->write("HTTP/1.1 302 Found\r\nLocation: " + to + "\r\nContent-Length: 0\r\n\r\n");
    ScriptedFeedServer::close(s);
  };
  other.answer = [](QTcpSocket *s, const QByteArray &) { answerFeed(s, "feed"); };
  fetchOnce();
  EXPECT_EQ(body, "feed") << failure.toStdString();
  ASSERT_EQ(server.requests.size(), 2);
  ASSERT_EQ(other.requests.size(), 1);
  // Its own host and port keep it, on another path too.
  EXPECT_EQ(header(server.requests[0], "X-Api-Key"), key);
  EXPECT_EQ(header(server.requests[1], "X-Api-Key"), key);
  EXPECT_TRUE(header(other.requests[0], "X-Api-Key").isEmpty()) << other.requests[0].toStdString();
}

TEST_F(RealtimeFetcherBoundsTest, AnHttpsFeedIsNeverSpokenToInTheClear) {
  // A plain server where TLS was asked for: it sees a TLS greeting at most,
  // never the request or the key.
  QUrl url = server.url();
  // Only the scheme changes; host and port still lead to the plain server, which therefore sees
  // whatever the client sends first.
  url.setScheme(QStringLiteral("https"));
  fetcher.setUrl(url);
  fetcher.setTimeoutMs(300);
  fetcher.setAccessKey({QStringLiteral("SECRET-key-0123456789"),
                        {},
                        FeedAccessKey::Place::Header,
                        QStringLiteral("X-Api-Key")});
  server.answer = [](QTcpSocket *s, const QByteArray &) { answerFeed(s, "feed"); };
  fetchOnce();
  EXPECT_FALSE(failure.isEmpty());
  EXPECT_EQ(fetched, 0);
  // Shows that the client did connect. Without it the two checks below would also pass if nothing
  // had been sent at all.
  EXPECT_TRUE(server.connections > 0);
  EXPECT_FALSE(server.received.contains("GET")) << server.received.toStdString();
  EXPECT_FALSE(server.received.contains("SECRET"));
}

TEST_F(RealtimeFetcherBoundsTest, ARedirectThatCannotBeFollowedIsAMessage) {
  const char *const locations[] = {"ftp://127.0.0.1/feed", "file:///etc/passwd", "http:///nohost", ""};
  for (const char *location : locations) {
    SCOPED_TRACE(location);
    server.answer = [&](QTcpSocket *s, const QByteArray &) {
      // The empty entry sends X-None in place of Location, which makes it a redirect that names no
      // target at all.
      s->write(QByteArray("HTTP/1.1 302 Found\r\n") + (*location ? "Location: " : "X-None: ") + location +
               "\r\nContent-Length: 0\r\n\r\n");
      ScriptedFeedServer::close(s);
    };
    // The list of requests grows over the cases, so each one checks that it added exactly one: the
    // fetch that was answered with the redirect.
    const qsizetype before = server.requests.size();
    fetchOnce();
    EXPECT_TRUE(failure.contains(QStringLiteral("転送先"))) << failure.toStdString();
    EXPECT_EQ(server.requests.size(), before + 1);
  }
}

TEST(FeedAccessKeyTest, TheKeyGoesOnlyToTheSchemeHostAndPortItWasGivenFor) {
  // An empty second member ties the key to the feed's own host, a filled one to the host it names.
  // Scheme and port are taken from the feed in both cases, so with this https feed an explicit
  // port 443 matches and 444 does not.
  const FeedAccessKey own{QStringLiteral("k"), {}, FeedAccessKey::Place::Header, QStringLiteral("x-api-key")};
  const FeedAccessKey named{QStringLiteral("k"), QStringLiteral("api.example.jp"),
                            FeedAccessKey::Place::Header, QStringLiteral("x-api-key")};
  const QUrl feed(QStringLiteral("https://example.jp/feed"));
  const struct {
    const FeedAccessKey &key;
    const char *to;
    bool goes;
  } cases[] = {
      {own, "https://example.jp/other", true},
      {own, "https://EXAMPLE.jp:443/feed", true},
      {own, "http://example.jp/feed", false},
      {own, "http://example.jp:443/feed", false},  // the scheme counts, not only the port
      {own, "https://example.jp:8443/feed", false},
      {own, "https://www.example.jp/feed", false},
      {named, "https://api.example.jp/feed", true},
      {named, "http://api.example.jp/feed", false},
      {named, "http://api.example.jp:443/feed", false},
      {named, "https://api.example.jp:444/feed", false},
      {named, "https://example.jp/feed", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(accessKeyGoesTo(c.key, feed, QUrl(QString::fromLatin1(c.to))), c.goes) << c.to;
  // A key without a value goes nowhere, not even to the feed's own address.
  FeedAccessKey none = own;
  none.value.clear();
  EXPECT_FALSE(accessKeyGoesTo(none, feed, feed));
  // Plain http is no obstacle when the feed itself uses it: the same port 8080 keeps the key on
  // another path, and 8081 loses it.
  EXPECT_TRUE(accessKeyGoesTo(own, QUrl(QStringLiteral("http://127.0.0.1:8080/f")),
                              QUrl(QStringLiteral("http://127.0.0.1:8080/g"))));
  EXPECT_FALSE(accessKeyGoesTo(own, QUrl(QStringLiteral("http://127.0.0.1:8080/f")),
                               QUrl(QStringLiteral("http://127.0.0.1:8081/f"))));
}

TEST(FeedAccessKeyTest, ARedirectFromHttpsToHttpIsRefusedWithAMessage) {
  const struct {
    const char *from;
    const char *to;
    bool followed;
  } cases[] = {
      {"https://example.jp/feed", "http://example.jp/feed", false},
      {"https://example.jp/feed", "https://cdn.example.jp/feed", true},
      {"http://example.jp/feed", "https://example.jp/feed", true},
      {"http://example.jp/feed", "http://example.jp/other", true},
      {"http://example.jp/feed", "ftp://example.jp/feed", false},
      {"http://example.jp/feed", "file:///etc/passwd", false},
  };
  for (const auto &c : cases) {
    // An empty string means that the redirect may be followed; any other text is the message for
    // the user. A step up from http to https is allowed, the step down is not.
    const QString refusal =
        redirectRefusal(QUrl(QString::fromLatin1(c.from)), QUrl(QString::fromLatin1(c.to)));
    EXPECT_EQ(refusal.isEmpty(), c.followed) << c.from << " -> " << c.to << ": " << refusal.toStdString();
  }
  EXPECT_TRUE(redirectRefusal(QUrl(QStringLiteral("https://example.jp/feed")),
                              QUrl(QStringLiteral("http://example.jp/feed")))
                  .contains(QStringLiteral("http")));
}

TEST_F(RealtimeFetcherBoundsTest, AKeyHeaderThatWouldBeMoreThanOneHeaderIsNeverSent) {
  // The first five names are no header names, because of a line break, a space, a colon or being
  // empty. The last has a good name and a line break in its value, so both parts need checking.
  const struct {
    const char *name;
    const char *value;
  } cases[] = {
      {"X-Key\r\nX-Injected: yes", "k"},
      {"X-Key\nX-Injected: yes", "k"},
      {"X Key", "k"},
      {"X-Key:", "k"},
      {"", "k"},
      {"X-Key", "k\r\nX-Injected: yes"},
  };
  server.answer = [](QTcpSocket *s, const QByteArray &) { answerFeed(s, "feed"); };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    fetcher.setAccessKey(
        {QString::fromLatin1(c.value), {}, FeedAccessKey::Place::Header, QString::fromLatin1(c.name)});
    fetchOnce();
    EXPECT_TRUE(failure.contains(QStringLiteral("アクセスキー"))) << failure.toStdString();
    // The message must not repeat the line break of the refused name or value.
    EXPECT_FALSE(failure.contains(QStringLiteral("\n")));
  }
  // Looked at after all the cases: each refusal has to come before a request is sent, not after.
  EXPECT_TRUE(server.requests.isEmpty()) << server.requests.join("\n---\n").toStdString();
}

}  // namespace
}  // namespace dez4
