// The board's server against clients that misbehave: oversized, slow, idle
// or foreign requests, and sessions by the thousand.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <memory>

#include "remote/remote_board_server.h"
#include "tests/remote/raw_http_client.h"
#include "tests/remote/remote_test_page.h"

namespace dez4::test {
namespace {

// Drives a RemoteBoardServer over loopback sockets and checks its answers, its counts of places
// and when it closes connections. Tests on the fixture get a fresh server listening on its own
// port; the last test builds its own to run with other limits. Raw clients write requests byte for
// byte, so they can break off or go silent, while TestPage speaks proper WebSocket. Closings and
// counts change as events arrive, so the tests wait with calls that keep the event loop running
// instead of reading a value at once.
const QByteArray kKey = "00112233445566778899aabbccddeeff";

// The limits of the program, with times a test can wait out.
ServerLimits quickLimits() {
  // Fields not set below keep their defaults. That is why the tests read sizes and counts from
  // ServerLimits{} but the keep-alive time from quickLimits().
  ServerLimits limits;
  limits.requestTimeoutMs = 300;
  limits.keepAliveTimeoutMs = 400;
  limits.pingIntervalMs = 200;
  limits.closeGraceMs = 200;
  return limits;
}

class RemoteHttpTest : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port, so the number can be read only after listen() has
  // succeeded. A failed assertion here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(server.listen(ServeAddress{QHostAddress(QHostAddress::LocalHost), 0}));
    port = server.port();
  }
  // The path goes in with the last arg(), so a percent sign in it is not taken for a place marker.
  QUrl ws(const QString &pathAndQuery) {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(pathAndQuery));
  }
  QString panelSocket() const { return QStringLiteral("/ws/panel?key=") + QString::fromLatin1(kKey); }
  // The answer to one request on a connection of its own.
  std::unique_ptr<RawHttpClient> ask(const QByteArray &request) {
    auto client = std::make_unique<RawHttpClient>(port);
    EXPECT_TRUE(client->connected());
    client->send(request);
    // Waits for the end of the head only; the body may still be on its way, and a test that needs
    // it whole must wait again. The checks here are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(client->waitFor("\r\n\r\n")) << request.left(60).toStdString();
    return client;
  }
  // Gives the server up to 5 s to notice closed connections, since a client's closing reaches it
  // as a later event.
  bool everyPlaceFree() {
    return QTest::qWaitFor([this] { return server.openConnections() == 0; }, 5000);
  }

  // Built anew with each fixture object, so no connection or count carries over from one test to
  // the next.
  RemoteBoardServer server{AccessKey::fromHex(kKey), quickLimits()};
  quint16 port = 0;
};

TEST_F(RemoteHttpTest, aHeadOverSixteenKiBIsRefusedAndTheServerGoesOn) {
  const int limit = ServerLimits{}.maxRequestHeadBytes;
  struct Case {
    const char *what;
    QByteArray request;
    int status;
  };
  const QByteArray start = getRequest("/", port).chopped(2);  // without its blank line
  auto padded = [&](int headBytes) {
    const QByteArray field = "X-Pad: ";
    // The 4 stands for the closing "\r\n\r\n", so the head comes out at exactly headBytes. With a
    // start of 40 bytes and headBytes of 100, 49 letters are added: 40 + 7 + 49 + 4 = 100.
    return start + field + QByteArray(headBytes - start.size() - field.size() - 4, 'a') + "\r\n\r\n";
  };
  // The first two cases stand on either side of the limit. The last has no blank line, so it can
  // be refused only by counting bytes as they come, not by measuring a finished head.
  const Case cases[] = {
      {"a head of exactly 16 KiB", padded(limit), 200},
      {"one byte more", padded(limit + 1), 431},
      {"a field of 1 MiB", padded(1 << 20), 431},
      {"a request line of 20 KiB", "GET /" + QByteArray(20 * 1024, 'a') + " HTTP/1.1\r\n\r\n", 431},
      {"a head that never ends", start + "X-Pad: " + QByteArray(4 << 20, 'a'), 431},
  };
  for (const Case &c : cases) {
    auto client = ask(c.request);
    EXPECT_EQ(client->status(), c.status) << c.what;
    // An accepted request leaves its connection open for the next one, so only the refused are
    // expected to be closed.
    if (c.status != 200) {
      EXPECT_TRUE(client->waitClosed()) << c.what;
    }
  }
  EXPECT_EQ(ask(getRequest("/", port))->status(), 200);
}

TEST_F(RemoteHttpTest, aRequestWithABodyIsRefusedWithoutWaitingForIt) {
  struct Case {
    QByteArray fields;
    int status;
  };
  // Any announced body is refused, 10 bytes as much as 128 MiB, so 413 does not depend on a size
  // limit here. A length of 0 announces no body and passes.
  const Case cases[] = {
      {"Content-Length: 134217728\r\n", 413},
      {"Content-Length: 10\r\n", 413},
      {"Transfer-Encoding: chunked\r\n", 413},
      {"Content-Length: 0\r\n", 200},
  };
  for (const Case &c : cases) {
    // The body is never sent: the answer must not wait for it.
    auto client = ask(getRequest("/", port, c.fields));
    EXPECT_EQ(client->status(), c.status) << c.fields.toStdString();
  }
  // A POST with a body gets 413 and one without gets 405, so the body is judged before the method.
  EXPECT_EQ(ask(getRequest("/", port, "Content-Length: 5\r\n", "POST"))->status(), 413);
  auto posted = ask(getRequest("/", port, {}, "POST"));
  EXPECT_EQ(posted->status(), 405);
  EXPECT_EQ(posted->fields().value("allow"), "GET, HEAD");
}

TEST_F(RemoteHttpTest, everyAnswerCarriesThePagesFieldsAndHeadAnswersAsGet) {
  const QByteArray panel = "/panel?key=" + kKey;
  struct Case {
    QByteArray path;
    QByteArray fields;
    int status;
  };
  // The WebSocket paths answer 400 when the handshake is absent or incomplete. "/ws/panel" without
  // a key gives 400 where "/panel" gives 403, so the handshake is looked at before the key.
  const Case cases[] = {
      {"/", {}, 200},
      {panel, {}, 200},
      {"/panel", {}, 403},
      {"/nothing", {}, 404},
      {"/ws/board", {}, 400},
      {"/ws/panel", {}, 400},
      {"/ws/board", "Upgrade: websocket\r\nConnection: Upgrade\r\n", 400},
  };
  const QMap<QByteArray, QByteArray> pageFields = ask(getRequest("/", port))->fields();
  // A field that is missing reads as empty, and two empty values would compare equal below; this
  // pins the reference to a real value first.
  ASSERT_EQ(pageFields.value("cache-control"), "no-store");
  for (const Case &c : cases) {
    auto got = ask(getRequest(c.path, port, c.fields));
    EXPECT_EQ(got->status(), c.status) << c.path.toStdString();
    for (const char *field :
         {"cache-control", "x-content-type-options", "referrer-policy", "content-security-policy"})
      EXPECT_EQ(got->fields().value(field), pageFields.value(field)) << c.path.toStdString() << ' ' << field;

    auto head = ask(getRequest(c.path, port, c.fields, "HEAD"));
    EXPECT_EQ(head->status(), c.status) << c.path.toStdString();
    // HEAD must repeat the content-length of the body that GET sends, although it sends none
    // itself.
    EXPECT_EQ(head->fields(), got->fields()) << c.path.toStdString();
    // A body sent by mistake could arrive just after the head; without this pause the check for an
    // empty one might run too early.
    QTest::qWait(20);
    EXPECT_TRUE(head->body().isEmpty()) << c.path.toStdString();
    // ask() returned at the end of the head, so the rest of the GET body is awaited until its size
    // matches the announced length.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QByteArray::number(got->body().size()) == got->fields().value("content-length"); }));
    EXPECT_EQ(QByteArray::number(got->body().size()), got->fields().value("content-length"))
        << c.path.toStdString();
  }
}

TEST_F(RemoteHttpTest, theForbiddenPageSaysWhatIsWrongAndWhatToDo) {
  // This key has the same form as the right one, 32 hex digits, and differs only in value.
  auto got = ask(getRequest("/panel?key=ffffffffffffffffffffffffffffffff", port));
  EXPECT_EQ(got->status(), 403);
  EXPECT_EQ(got->fields().value("content-type"), "text/html; charset=utf-8");
  const QString page = QString::fromUtf8(got->body());
  for (const char *text : {"鍵が違います", "ﾊﾞｰｼﾞｮﾝ", "--new-key", "key is wrong", "QR code"})
    EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
}

TEST_F(RemoteHttpTest, connectionsAreKeptAliveUntilIdleAndClosedWhenAsked) {
  // Two requests sent at once on one connection are both answered, in turn.
  RawHttpClient kept(port);
  ASSERT_TRUE(kept.connected());
  kept.send(getRequest("/", port) + getRequest("/nothing", port));
  // The text belongs to the second answer, while status() below gives the 200 of the first;
  // together they show that both came.
  ASSERT_TRUE(kept.waitFor("404 Not Found\n"));
  EXPECT_EQ(kept.status(), 200);
  EXPECT_FALSE(kept.closed());
  // Idle past the keep-alive time: closed.
  EXPECT_TRUE(kept.waitClosed(2000));

  // The two ways to ask for closing: the explicit field, and HTTP/1.0, where a connection ends
  // after its answer unless the client asks to keep it.
  for (const QByteArray &request : {getRequest("/", port, "Connection: close\r\n"),
                                    QByteArray("GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n")}) {
    RawHttpClient once(port);
    ASSERT_TRUE(once.connected());
    once.send(request);
    ASSERT_TRUE(once.waitFor("</html>"));
    EXPECT_EQ(once.fields().value("connection"), "close");
    QElapsedTimer closing;
    closing.start();
    EXPECT_TRUE(once.waitClosed(2000)) << request.toStdString();
    // An idle connection is closed after the keep-alive time anyway, so waitClosed() alone would
    // prove nothing; the closing must come sooner than that.
    EXPECT_LT(closing.elapsed(), quickLimits().keepAliveTimeoutMs);
  }
}

TEST_F(RemoteHttpTest, halfSentRequestsAreClosedAndCannotLockPagesOut) {
  // Connections that send nothing, or half a request, fill the places that
  // pages start in (from several machines, each its share); they are closed
  // after the request time.
  std::vector<std::unique_ptr<RawHttpClient>> idle;
  for (int i = 0; i < ServerLimits{}.maxPlainConnections; ++i) {
    // The integer division moves on to another address once a share is used up. With a share of 6,
    // connections 0 to 5 come from client 2 and 6 to 11 from client 3.
    idle.push_back(
        std::make_unique<RawHttpClient>(port, loopbackClient(2 + i / ServerLimits{}.maxPlainPerAddress)));
    ASSERT_TRUE(idle.back()->connected());
    if (i % 2) idle.back()->send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
  }
  // The places must be seen full at one moment, or the page opened at the end would not show that
  // they were given back.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return server.plainConnections() == ServerLimits{}.maxPlainConnections; }));
  for (auto &client : idle) EXPECT_TRUE(client->waitClosed(3000));
  // Index 1 is odd, so this client sent half a request and is told of the timeout before it is
  // closed.
  EXPECT_EQ(idle[1]->status(), 408);
  TestPage page;
  EXPECT_TRUE(page.open(ws(QStringLiteral("/ws/board"))));
}

TEST_F(RemoteHttpTest, aWebSocketThatStopsAnsweringPingsIsClosed) {
  // The control: QWebSocket answers pings by itself while the event loop runs, so this page must
  // outlive the silent one.
  TestPage answering;
  ASSERT_TRUE(answering.open(ws(QStringLiteral("/ws/board"))));
  // A client that completes the handshake and then never reads or answers.
  RawHttpClient silent(port);
  ASSERT_TRUE(silent.connected());
  silent.send(getRequest("/ws/board", port, upgradeFields()));
  ASSERT_TRUE(silent.waitFor("101 Switching Protocols"));
  // Both must be counted first; otherwise the later wait for one viewer could be met before the
  // silent client was ever let in.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.viewerCount() == 2; }));
  EXPECT_TRUE(silent.waitClosed(3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.viewerCount() == 1; }));
  EXPECT_FALSE(answering.closed);
}

TEST_F(RemoteHttpTest, pagesAreServedOnlyUnderTheServersOwnNames) {
  const QByteArray portText = QByteArray::number(port);
  struct Case {
    QByteArray host;
    int status;
  };
  // The host is matched as a whole, whatever its letter case, and the port may be left out.
  // Beginning with an own name is not enough, nor is a port that merely ends in the right digits:
  // for port 40000 the last but one case asks for 140000.
  const Case cases[] = {
      {"127.0.0.1:" + portText, 200},
      {"localhost:" + portText, 200},
      {"LOCALHOST:" + portText, 200},
      {"127.0.0.1", 200},
      {"[::1]:" + portText, 200},
      {"attacker.example:" + portText, 421},
      {"attacker.example", 421},
      {"127.0.0.1.attacker.example:" + portText, 421},
      {"localhost.:" + portText, 421},
      {"127.0.0.1:1" + portText, 421},
      {"", 421},
  };
  for (const Case &c : cases) {
    // The panel path carries the right key, which does not excuse a foreign host.
    for (const QByteArray &path : {QByteArray("/"), "/panel?key=" + kKey}) {
      auto got = ask("GET " + path + " HTTP/1.1\r\nHost: " + c.host + "\r\n\r\n");
      EXPECT_EQ(got->status(), c.status) << c.host.toStdString() << ' ' << path.toStdString();
    }
  }
  auto without = ask("GET / HTTP/1.1\r\n\r\n");
  EXPECT_EQ(without->status(), 421);
}

TEST_F(RemoteHttpTest, aWebSocketOpensOnlyFromTheServersOwnPages) {
  const QString portText = QString::number(port);
  struct Case {
    QString origin;
    bool opens;
  };
  // Scheme, host and port must all match. For port 40000 the fifth case names 400000, and in the
  // seventh the text before the "@" is user information, so the host is the name after it.
  const Case cases[] = {
      {QStringLiteral("http://127.0.0.1:") + portText, true},
      {QStringLiteral("http://localhost:") + portText, true},
      {QString(), true},  // not a browser: no web page's doing
      {QStringLiteral("http://attacker.example"), false},
      {QStringLiteral("http://127.0.0.1:") + portText + QStringLiteral("0"), false},
      {QStringLiteral("https://127.0.0.1:") + portText, false},
      {QStringLiteral("http://127.0.0.1:") + portText + QStringLiteral("@attacker.example"), false},
      {QStringLiteral("null"), false},
  };
  for (const Case &c : cases) {
    for (const QString &path : {QStringLiteral("/ws/board"), panelSocket()}) {
      QNetworkRequest request(ws(path));
      // A null QString means no Origin field is set here, which differs from the text "null" that
      // browsers send for a page without an origin of its own.
      if (!c.origin.isNull()) request.setRawHeader("Origin", c.origin.toLatin1());
      TestPage page;
      bool failed = false;
      QObject::connect(&page.socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
                       [&] { failed = true; });
      page.socket.open(request);
      // Any of the three outcomes ends the wait, so a refused socket need not run into the
      // timeout.
      ASSERT_TRUE(QTest::qWaitFor(
          [&] { return page.socket.state() == QAbstractSocket::ConnectedState || page.closed || failed; }));
      EXPECT_EQ(page.socket.state() == QAbstractSocket::ConnectedState, c.opens)
          << c.origin.toStdString() << ' ' << path.toStdString();
    }
  }
}

TEST_F(RemoteHttpTest, aThousandSessionsOfEachKindLeaveEveryPlaceFree) {
  server.setBoard(QImage(20, 10, QImage::Format_ARGB32));
  enum class End { Closed, Dropped, WrongKey, OperatorDropped, PageFetched };
  // Pages fetched come from several machines at once, each within its share
  // of the places; the WebSockets (which cannot choose their address here)
  // come from this machine, as many at once as its share.
  constexpr int kSessions = 1000, kAtOnce = 15;
  const int share = ServerLimits{}.maxPlainPerAddress;
  for (End end : {End::Closed, End::Dropped, End::WrongKey, End::OperatorDropped, End::PageFetched}) {
    const int atOnce = end == End::PageFetched ? kAtOnce : share;
    // Rounds are whole, so the total may pass kSessions: 15 at once makes 67 rounds and 1005
    // sessions.
    for (int done = 0; done < kSessions; done += atOnce) {
      if (end == End::PageFetched) {
        std::vector<std::unique_ptr<RawHttpClient>> clients;
        for (int i = 0; i < atOnce; ++i) {
          clients.push_back(std::make_unique<RawHttpClient>(port, loopbackClient(2 + i / share)));
        }
        for (auto &c : clients) {
          ASSERT_TRUE(c->connected()) << done;
          c->send(getRequest("/", port));
        }
        for (auto &c : clients) ASSERT_TRUE(c->waitFor("</html>")) << done;
        // Destroying the clients drops their connections.
        clients.clear();
        // The next ones come once these are gone, as the places are counted.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.plainConnections() == 0; })) << done;
        continue;
      }
      std::vector<std::unique_ptr<TestPage>> pages;
      for (int i = 0; i < atOnce; ++i) {
        pages.push_back(std::make_unique<TestPage>());
        const QString path = end == End::WrongKey          ? QStringLiteral("/ws/panel?key=0")
                             : end == End::OperatorDropped ? panelSocket()
                                                           : QStringLiteral("/ws/board");
        pages.back()->socket.open(ws(path));
      }
      for (auto &page : pages) {
        // A page that was let in shows it by a first text, one with the wrong key by being closed.
        // Leaving before either would not test a session that had begun.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->texts.isEmpty() || page->closed; }, 5000))
            << int(end) << ' ' << done;
        // close() goes through the WebSocket closing handshake, abort() cuts the connection
        // without one. With the wrong key neither is called, as the server does the closing.
        if (end == End::Closed) page->socket.close();
        if (end == End::Dropped || end == End::OperatorDropped) page->socket.abort();
      }
      for (auto &page : pages) ASSERT_TRUE(page->waitClosed()) << int(end) << ' ' << done;
    }
    // Checked after each kind, so that a place not given back is reported with the kind that kept
    // it.
    EXPECT_TRUE(everyPlaceFree()) << int(end) << ": " << server.openConnections();
  }
  EXPECT_EQ(server.viewerCount() + server.operatorCount(), 0);

  TestPage page;
  ASSERT_TRUE(page.open(ws(QStringLiteral("/ws/board"))));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !page.binariesOf('B').isEmpty(); }));
}

TEST_F(RemoteHttpTest, pressesBeyondTheWaitingOnesAreAnsweredBusy) {
  QList<PanelCommand> received;
  QObject::connect(&server, &RemoteBoardServer::commandReceived, [&](PanelCommand command) {
    // The first press passes events for a while, as the lamp test does.
    if (received.isEmpty()) QTest::qWait(300);
    // Added after the wait, so the list is still empty while the first press is being handled.
    received << command;
  });
  TestPage page;
  ASSERT_TRUE(page.open(ws(panelSocket())));
  constexpr int kPresses = 45;
  for (int i = 0; i < kPresses; ++i) page.socket.sendTextMessage(QStringLiteral(R"({"press":"key1"})"));
  auto busy = [&] {
    return int(std::count(page.texts.cbegin(), page.texts.cend(), QByteArray(R"({"t":"busy"})")));
  };
  // Each press must end in exactly one way, carried out or answered busy, so the two counts add up
  // to kPresses.
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() + busy() == kPresses; }));
  EXPECT_GE(received.size(), ServerLimits{}.maxWaitingPresses);
  // The 1 is the press in hand while the others wait. Were 20 allowed to wait, at least 45 - 20 -
  // 1 = 24 would be answered busy.
  EXPECT_GE(busy(), kPresses - ServerLimits{}.maxWaitingPresses - 1);
  EXPECT_FALSE(page.closed);
}

TEST(RemoteSlowReader, aPageThatGoesWhileBehindGivesItsQueueBack) {
  // The program's own limits: the stalled page is not pinged away first.
  RemoteBoardServer server{AccessKey::fromHex(kKey), nullptr};
  ASSERT_TRUE(server.listen(ServeAddress{QHostAddress(QHostAddress::LocalHost), 0}));
  const quint16 port = server.port();
  TestPage answering;
  ASSERT_TRUE(answering.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws/board").arg(port))));
  RawHttpClient stalled(port);
  ASSERT_TRUE(stalled.connected());
  // With a bounded buffer Qt stops reading from the system once 1 KiB is held, so the data backs
  // up to the server's side.
  stalled.socket.setReadBufferSize(1024);
  // With no slot left on readyRead nothing empties the buffer. The handshake's answer cannot be
  // awaited as text either, so the viewer count is watched instead.
  QObject::disconnect(&stalled.socket, &QTcpSocket::readyRead, nullptr, nullptr);
  stalled.send(getRequest("/ws/board", port, upgradeFields()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.viewerCount() == 2; }));
  QImage noise(1000, 500, QImage::Format_ARGB32);
  // How much the system's socket buffers swallow is not known beforehand, so boards are sent until
  // the server counts a page behind, 40 at most. The pattern is noisy and changes with i, so that
  // successive boards differ and stay large.
  for (int i = 0; i < 40 && server.pagesBehind() == 0; ++i) {
    for (int y = 0; y < noise.height(); ++y)
      for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, qRgb(x * y * (i + 3), x ^ y, x + y * i));
    server.setBoard(noise);
    // Lets the server write and the answering page read, so that only the stalled one falls
    // behind.
    QTest::qWait(10);
  }
  ASSERT_EQ(server.pagesBehind(), 1);
  stalled.socket.abort();
  // Both counts must drop: the viewer is gone and what was queued for it no longer counts as
  // behind. The one connection left is the answering page's.
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.viewerCount() == 1 && server.pagesBehind() == 0; }));
  EXPECT_EQ(server.openConnections(), 1);
}

}  // namespace
}  // namespace dez4::test
