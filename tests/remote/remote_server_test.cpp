/*
 * Runs a RemoteBoardServer inside the test process and talks to it over real loopback sockets.
 * Server and clients share one thread, so nothing moves unless a wait such as QTest::qWaitFor runs
 * the event loop. Tests set boards, lines, strips and scroll states on the server and check what
 * reaches the pages, where the first byte of a binary message tells its kind: B, S, X or R. In the
 * other direction, button presses sent by a page come back through the commandReceived signal.
 * TestPage plays a normal page; raw sockets step in where a client must read slowly or come from
 * another loopback address.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QtEndian>
#include <memory>

#include "remote/remote_board_server.h"
#include "tests/remote/raw_http_client.h"
#include "tests/remote/remote_test_page.h"

namespace dez4::test {
namespace {

// Given to the server and put into the page addresses, so both sides agree. Wrong keys are made by
// changing its last digit or cutting it short.
const QByteArray kKey = "00112233445566778899aabbccddeeff";

// The format matters, because QImage equality also compares formats: pictureOf() converts to this
// same one.
QImage filled(QSize size, QColor color) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

// Unpacking yields RGBA8888, converted here to compare equal with filled(). A message that does
// not unpack gives a null image, which equals no expected picture.
QImage pictureOf(const QByteArray &message) {
  return pictureIn(message).convertToFormat(QImage::Format_ARGB32);
}

// Each test has a fresh server on a port chosen by the system, so no state or connection carries
// over.
class RemoteServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.listen(ServeAddress{QHostAddress(QHostAddress::LocalHost), 0}));
  }

  QUrl http(const QString &pathAndQuery) {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(pathAndQuery));
  }
  QUrl ws(const QString &pathAndQuery) {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(server.port()).arg(pathAndQuery));
  }
  int statusOf(const QString &pathAndQuery) { return httpStatus(http(pathAndQuery)); }

  RemoteBoardServer server{AccessKey::fromHex(kKey), nullptr};
  // Stays empty unless a test connects commandReceived to it.
  QList<PanelCommand> received;
};

TEST_F(RemoteServerTest, theOperatorPageNeedsItsKeyTheBoardPageDoesNot) {
  EXPECT_EQ(statusOf(QStringLiteral("/")), 200);
  EXPECT_EQ(statusOf(QStringLiteral("/panel")), 403);
  EXPECT_EQ(statusOf(QStringLiteral("/panel?key=00112233445566778899aabbccddeefe")), 403);
  // The first 31 of 32 digits: a correct beginning does not count as the key.
  EXPECT_EQ(statusOf(QStringLiteral("/panel?key=") + QString::fromLatin1(kKey.left(31))), 403);
  EXPECT_EQ(statusOf(QStringLiteral("/panel?key=") + QString::fromLatin1(kKey)), 200);
  EXPECT_EQ(statusOf(QStringLiteral("/etc/passwd")), 404);
  EXPECT_EQ(statusOf(QStringLiteral("/../../etc/passwd")), 404);
  EXPECT_EQ(server.panelUrl().toString(),
            QStringLiteral("http://127.0.0.1:%1/panel?key=").arg(server.port()) + QString::fromLatin1(kKey));
  EXPECT_EQ(server.boardUrl().toString(), QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));

  // What open() returns for the two refused pages is not checked. The refusal arrives as a
  // WebSocket close code, so the handshake may be seen as done before the page is closed.
  TestPage without, wrong, right;
  without.open(ws(QStringLiteral("/ws/panel")));
  wrong.open(ws(QStringLiteral("/ws/panel?key=ffffffffffffffffffffffffffffffff")));
  EXPECT_TRUE(without.waitClosed());
  EXPECT_TRUE(wrong.waitClosed());
  EXPECT_EQ(without.closeCode, QWebSocketProtocol::CloseCodePolicyViolated);
  EXPECT_TRUE(without.texts.isEmpty());
  ASSERT_TRUE(right.open(ws(QStringLiteral("/ws/panel?key=") + QString::fromLatin1(kKey))));
  // The page has sent nothing: its first text, the state, comes unasked.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !right.texts.isEmpty(); }));
  EXPECT_EQ(QJsonDocument::fromJson(right.texts.first()).object().value(QStringLiteral("t")),
            QStringLiteral("state"));
  EXPECT_FALSE(right.closed);
}

TEST_F(RemoteServerTest, aViewerGetsTheBoardAtOnceAndThenOnlyWhatChanges) {
  // All is set before a page exists, so the page can get it only from what the server has kept.
  server.setBoard(filled(QSize(20, 10), Qt::red));
  server.setLine(QRect(2, 3, 8, 4), -1, qRgb(0x80, 0x80, 0x80));
  server.setStrip(filled(QSize(30, 4), Qt::green));
  server.setStripLeft(-3);

  TestPage page;
  ASSERT_TRUE(page.open(ws(QStringLiteral("/ws/board"))));
  // One board, one strip and one offset. The line is the text message, and value(0) gives an empty
  // one instead of failing if it is missing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.binaries.size() == 3; }));
  const QJsonObject line = QJsonDocument::fromJson(page.texts.value(0)).object();
  EXPECT_EQ(line.value(QStringLiteral("t")), QStringLiteral("line"));
  EXPECT_EQ(line.value(QStringLiteral("x")).toInt(), 2);
  EXPECT_EQ(line.value(QStringLiteral("w")).toInt(), 8);
  EXPECT_EQ(line.value(QStringLiteral("top")).toInt(), -1);
  EXPECT_EQ(line.value(QStringLiteral("back")), QStringLiteral("#808080"));
  EXPECT_EQ(pictureOf(page.binariesOf('B').value(0)), filled(QSize(20, 10), Qt::red));
  EXPECT_EQ(pictureOf(page.binariesOf('S').value(0)), filled(QSize(30, 4), Qt::green));
  ASSERT_EQ(page.binariesOf('X').size(), 1);
  // The offset is a signed 32-bit little endian number behind the kind byte.
  EXPECT_EQ(qFromLittleEndian<qint32>(page.binariesOf('X').first().constData() + 1), -3);

  // A scroll step sends five bytes; the same offset again sends nothing.
  server.setStripLeft(-4);
  server.setStripLeft(-4);
  server.setBoard(filled(QSize(20, 10), Qt::blue));
  // The new board also marks a point in the stream: a WebSocket keeps order, so whatever was sent
  // before it has arrived too. The short wait after it lets a surplus message show up.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.binariesOf('B').size() == 2; }));
  QTest::qWait(50);
  // Offsets -3 and -4; a repeated -4 would make three.
  ASSERT_EQ(page.binariesOf('X').size(), 2);
  EXPECT_EQ(page.binariesOf('X').last().size(), 5);
  EXPECT_EQ(qFromLittleEndian<qint32>(page.binariesOf('X').last().constData() + 1), -4);
  EXPECT_EQ(pictureOf(page.binariesOf('B').last()), filled(QSize(20, 10), Qt::blue));
  EXPECT_EQ(page.binariesOf('S').size(), 1);
  EXPECT_EQ(server.viewerCount(), 1);
}

TEST_F(RemoteServerTest, aPageRunningTheScrollGetsItsStateInPlaceOfTheOffsets) {
  qint64 clock = 5000;
  // A clock set by hand makes the time stamped into a message exact enough to compare.
  server.setClock([&clock] { return clock; });
  server.setLine(QRect(2, 3, 8, 4), -1, qRgb(0x80, 0x80, 0x80));
  server.setStrip(filled(QSize(30, 4), Qt::green));
  server.setStripLeft(-3);
  ScrollRun run;
  run.phase = ScrollRun::Phase::Moving;
  run.atMs = 4990;
  // A quarter has an exact binary form, so the value can be compared with EXPECT_EQ after its trip
  // through the message.
  run.position = -2.75;
  run.stepBudget = 250;
  run.speed = 7;
  run.waitMs = 1500;
  run.stripWidth = 900;
  server.setScroll(run);

  TestPage runner, offsets;
  ASSERT_TRUE(runner.open(ws(QStringLiteral("/ws/board?scroll=page"))));
  ASSERT_TRUE(offsets.open(ws(QStringLiteral("/ws/board"))));
  // No board was set, so each page gets two: the strip and the scroll state for one, the strip and
  // the offset for the other.
  ASSERT_TRUE(QTest::qWaitFor([&] { return runner.binaries.size() == 2 && offsets.binaries.size() == 2; }));
  EXPECT_EQ(server.scrollRunnerCount(), 1);
  EXPECT_EQ(server.viewerCount(), 2);
  EXPECT_EQ(pictureOf(runner.binariesOf('S').value(0)), filled(QSize(30, 4), Qt::green));
  EXPECT_TRUE(runner.binariesOf('X').isEmpty());
  EXPECT_TRUE(offsets.binariesOf('R').isEmpty());
  ASSERT_EQ(runner.binariesOf('R').size(), 1);
  const ScrollRunFields got = scrollRunIn(runner.binariesOf('R').first());
  // Moving travels as 2, and Pausing further down as 1.
  EXPECT_EQ(got.phase, 2);
  EXPECT_FALSE(got.firstPause);
  // The time of sending travels beside the time of the state: 5000 against 4990 tells the page
  // that the state was already 10 ms old.
  EXPECT_EQ(got.nowMs, 5000);
  EXPECT_EQ(got.atMs, 4990);
  EXPECT_EQ(got.position, -2.75);
  EXPECT_EQ(got.stepBudget, 250);
  EXPECT_EQ(got.speed, 7);
  EXPECT_EQ(got.waitMs, 1500);
  EXPECT_EQ(got.stripWidth, 900);

  // Offsets go only to the page of offsets; the same state again sends nothing.
  server.setStripLeft(-4);
  server.setScroll(run);
  // Moved before the new state is set, so that the message carries 5600.
  clock = 5600;
  run.phase = ScrollRun::Phase::Pausing;
  run.firstPause = true;
  run.atMs = 5590;
  run.pauseLeftMs = 1200;
  server.setScroll(run);
  ASSERT_TRUE(QTest::qWaitFor([&] { return runner.binariesOf('R').size() == 2; }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return offsets.binariesOf('X').size() == 2; }));
  QTest::qWait(50);
  // Counting all kinds together catches strays: S, R, R here and S, X, X for the other page.
  EXPECT_EQ(runner.binaries.size(), 3);
  EXPECT_EQ(offsets.binaries.size(), 3);
  const ScrollRunFields later = scrollRunIn(runner.binariesOf('R').last());
  EXPECT_EQ(later.phase, 1);
  EXPECT_TRUE(later.firstPause);
  EXPECT_EQ(later.nowMs, 5600);
  EXPECT_EQ(later.pauseLeftMs, 1200);
}

TEST_F(RemoteServerTest, pressesRunOneAfterAnotherNeverInsideEachOther) {
  int depth = 0, deepest = 0;
  QObject::connect(&server, &RemoteBoardServer::commandReceived, [&](PanelCommand command) {
    received << command;
    // Counted up on entry and down after the wait. A press delivered while another handler still
    // waits would raise deepest to 2.
    deepest = std::max(deepest, ++depth);
    // A handler that passes events, as the board's handlers do.
    QTest::qWait(30);
    --depth;
  });
  TestPage page;
  ASSERT_TRUE(page.open(ws(QStringLiteral("/ws/panel?key=") + QString::fromLatin1(kKey))));
  // Sent without returning to the event loop, so the later presses can arrive while the first is
  // being handled.
  for (const char *name : {"forward", "back", "key7"})
    page.socket.sendTextMessage(QStringLiteral(R"({"press":"%1"})").arg(QLatin1String(name)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }));
  // Order is kept, and "key7" maps to Key0 + 7, which needs the number keys to be consecutive in
  // the enum.
  EXPECT_EQ(received, (QList<PanelCommand>{PanelCommand::StopForward, PanelCommand::StopBack,
                                           PanelCommand(int(PanelCommand::Key0) + 7)}));
  EXPECT_EQ(deepest, 1);
  EXPECT_FALSE(page.closed);
}

TEST_F(RemoteServerTest, aBadMessageClosesItsConnectionAndNothingRuns) {
  QObject::connect(&server, &RemoteBoardServer::commandReceived, [&](PanelCommand c) { received << c; });
  struct Case {
    // Points into panelPath for most cases, so that byte array must outlive the table and stay
    // unchanged.
    const char *path;
    QByteArray message;
    bool binary;
    QWebSocketProtocol::CloseCode code;
  };
  // A valid press made 5024 bytes long by a second member (20 + 5000 + 4), so size is the only
  // ground for refusing it.
  const QByteArray padded = R"({"press":"forward",")" + QByteArray(5000, 'x') + R"(":1})";
  const QByteArray panelPath = "/ws/panel?key=" + kKey;
  // Broken JSON, an unknown name and a binary frame are protocol errors. Too much data has its own
  // code, for a binary frame as well, so size counts before kind. A good press on the board's
  // socket breaks policy.
  const Case cases[] = {
      {panelPath, "{", false, QWebSocketProtocol::CloseCodeProtocolError},
      {panelPath, R"({"press":"format c:"})", false, QWebSocketProtocol::CloseCodeProtocolError},
      {panelPath, R"({"press":"forward"})", true, QWebSocketProtocol::CloseCodeProtocolError},
      {panelPath, padded, false, QWebSocketProtocol::CloseCodeTooMuchData},
      {panelPath, QByteArray(1 << 20, '\x01'), true, QWebSocketProtocol::CloseCodeTooMuchData},
      {"/ws/board", R"({"press":"forward"})", false, QWebSocketProtocol::CloseCodePolicyViolated},
  };
  for (const Case &c : cases) {
    // A new page for each case, since each case ends its connection.
    TestPage page;
    ASSERT_TRUE(page.open(ws(QString::fromLatin1(c.path))));
    if (c.binary)
      page.socket.sendBinaryMessage(c.message);
    else
      page.socket.sendTextMessage(QString::fromUtf8(c.message));
    EXPECT_TRUE(page.waitClosed()) << c.message.left(40).toStdString();
    EXPECT_EQ(page.closeCode, c.code) << c.message.left(40).toStdString();
  }
  // Leaves time for a command that would come late, before the list is checked for all cases
  // together.
  QTest::qWait(50);
  EXPECT_TRUE(received.isEmpty());

  TestPage good;
  ASSERT_TRUE(good.open(ws(QString::fromLatin1(panelPath))));
  // The same press, sent as text to the panel, does run. This also proves that the signal is
  // connected, without which the empty list above would mean nothing.
  good.socket.sendTextMessage(QStringLiteral(R"({"press":"forward"})"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }));
}

// The messages of a server's WebSocket stream (after its 101 answer), as
// whole messages: frames unmasked, continuation frames joined.
QList<QByteArray> messagesIn(const QByteArray &stream) {
  QList<QByteArray> messages;
  // Frames start after the blank line that ends the HTTP answer. Until that has arrived there are
  // no messages.
  qsizetype at = stream.indexOf("\r\n\r\n");
  if (at < 0) return messages;
  at += 4;
  QByteArray message;
  while (at + 2 <= stream.size()) {
    const auto first = quint8(stream[at]), second = quint8(stream[at + 1]);
    qsizetype header = 2;
    // The low seven bits hold lengths up to 125; 126 means that two more bytes hold the length,
    // 127 that eight do, both big endian. The bytes 82 7E 01 00 open a final binary frame of 256
    // bytes whose payload starts at offset 4.
    quint64 length = second & 0x7f;
    if (length == 126) {
      if (at + 4 > stream.size()) break;
      length = qFromBigEndian<quint16>(stream.constData() + at + 2);
      header = 4;
    } else if (length == 127) {
      if (at + 10 > stream.size()) break;
      length = qFromBigEndian<quint64>(stream.constData() + at + 2);
      header = 10;
    }
    // An incomplete frame ends the parsing. Nothing is lost, as callers pass the whole stream from
    // its start each time.
    if (at + header + qsizetype(length) > stream.size()) break;
    const int opcode = first & 0x0f;
    // Control frames, such as ping and close, have higher opcodes and may stand between the parts
    // of a message. They are skipped and leave the collected part alone.
    if (opcode <= 2) {  // continuation, text or binary
      message += stream.mid(at + header, qsizetype(length));
      // The top bit marks the last frame of a message.
      if (first & 0x80) {
        messages << message;
        message.clear();
      }
    }
    at += header + qsizetype(length);
  }
  return messages;
}

TEST_F(RemoteServerTest, aPageThatStopsReadingGetsNothingMoreUntilItHasCaughtUp) {
  // A page that reads only a little: its own buffer fills, then the system's.
  QTcpSocket page;
  // A full buffer makes the socket stop taking bytes from the system, so the server's data backs
  // up.
  page.setReadBufferSize(1024);
  page.connectToHost(QHostAddress::LocalHost, server.port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.state() == QAbstractSocket::ConnectedState; }));
  page.write(
      "GET /ws/board HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.viewerCount() == 1; }));

  // Boards that do not pack: about 2 MB each, every one different.
  QRandomGenerator random(7);
  QList<QImage> boards;
  auto nextBoard = [&] {
    QImage noise(1000, 500, QImage::Format_ARGB32);
    for (int y = 0; y < noise.height(); ++y)
      random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.width());
    // Kept in the format that pictureIn() returns. Neither format is premultiplied, so random
    // alpha loses nothing in the conversion.
    boards << noise.convertToFormat(QImage::Format_RGBA8888);
    server.setBoard(noise);
  };
  // Ends as soon as the server counts the page as behind. How many boards that takes depends on
  // the system's buffers; 40 is the upper bound.
  for (int i = 0; i < 40 && server.pagesBehind() == 0; ++i) {
    nextBoard();
    QTest::qWait(20);
  }
  ASSERT_EQ(server.pagesBehind(), 1);
  // Boards up to this one were queued. If the page fell behind at the sixth, four more make ten,
  // and it must receive seven: the first six and the tenth.
  const qsizetype queuedBeforeBehind = boards.size();
  // Boards set while the page is behind are not queued for it.
  for (int i = 0; i < 4; ++i) nextBoard();

  // Reading everything again, it catches up and is sent the current board.
  page.setReadBufferSize(0);
  QByteArray received;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Every byte is kept, because messagesIn() has to start from the beginning of the stream.
        received += page.readAll();
        return server.pagesBehind() == 0;
      },
      20000));
  QList<QImage> shown;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        received += page.readAll();
        // Rebuilt at each check, since the whole stream is parsed anew.
        shown.clear();
        for (const QByteArray &m : messagesIn(received))
          if (m.startsWith('B')) shown << pictureIn(m);
        return shown.size() == queuedBeforeBehind + 1;
      },
      20000))
      << shown.size() << " boards, " << queuedBeforeBehind << " queued";
  // Reaching the right count is not enough: a board too many would arrive during this wait.
  QTest::qWait(100);
  received += page.readAll();
  shown.clear();
  for (const QByteArray &m : messagesIn(received))
    if (m.startsWith('B')) shown << pictureIn(m);
  ASSERT_EQ(shown.size(), queuedBeforeBehind + 1);
  for (qsizetype i = 0; i < queuedBeforeBehind; ++i) EXPECT_EQ(shown[i], boards[i]) << i;
  // The newest board, not the first one set while the page was behind.
  EXPECT_EQ(shown.last(), boards.last());
  EXPECT_EQ(server.viewerCount(), 1);
}

TEST_F(RemoteServerTest, connectionsBeyondSixtyFourAreRefusedAndAtMostSixteenArePlain) {
  // The numbers are taken from the limits themselves, so the test follows when they change. With
  // 64 connections and 16 plain ones, 48 are left for sockets.
  const ServerLimits limits;
  const int plain = limits.maxPlainConnections;
  const int share = limits.maxBoardSocketsPerAddress;
  const int sockets = RemoteBoardServer::kMaxConnections - plain;
  // Board pages of this machine and of others, each machine its share.
  std::vector<std::unique_ptr<TestPage>> pages;
  for (int i = 0; i < share; ++i) {
    pages.push_back(std::make_unique<TestPage>());
    ASSERT_TRUE(pages.back()->open(ws(QStringLiteral("/ws/board")))) << i;
  }
  std::vector<std::unique_ptr<RawHttpClient>> others;
  for (int i = 0; i < sockets - share; ++i) {
    // The source address moves on after each full share: with a share of 8, clients 0 to 7 come
    // from number 2 and clients 8 to 15 from number 3.
    others.push_back(std::make_unique<RawHttpClient>(server.port(), loopbackClient(2 + i / share)));
    ASSERT_TRUE(others.back()->connected());
    others.back()->send(getRequest("/ws/board", server.port(), upgradeFields()));
    // Waiting for the 101 answer has each client upgraded before the next one comes, so the plain
    // connections counted below are the held sockets alone.
    ASSERT_TRUE(others.back()->waitFor("101 Switching Protocols")) << i;
  }
  std::vector<std::unique_ptr<QTcpSocket>> held;
  for (int i = 0; i < plain; ++i) {
    held.push_back(std::make_unique<QTcpSocket>());
    // The source address must be bound before connecting. These sockets send no request and so
    // stay plain.
    held.back()->bind(loopbackClient(10 + i / limits.maxPlainPerAddress));
    held.back()->connectToHost(QHostAddress::LocalHost, server.port());
  }
  for (const auto &socket : held)
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
  // The system completes a connection before the server has taken it, so the server's own count is
  // awaited too.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return server.openConnections() == RemoteBoardServer::kMaxConnections; }));
  EXPECT_EQ(server.plainConnections(), plain);
  TestPage refused;
  EXPECT_FALSE(refused.open(ws(QStringLiteral("/ws/board"))));
  // Refused in a place kept for keyed pages, which it gives up at once.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return server.openConnections() == RemoteBoardServer::kMaxConnections; }));

  // A page that goes frees its place for a new page, a plain connection that
  // goes frees one too.
  pages.pop_back();
  // The server learns of the closed page through the event loop, so its count drops a little
  // later.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.openConnections() < RemoteBoardServer::kMaxConnections; }));
  held.pop_back();
  // A WebSocket begins as an ordinary HTTP request, so the new page is given room among the plain
  // connections as well as in the total.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.plainConnections() < plain; }));
  TestPage accepted;
  EXPECT_TRUE(accepted.open(ws(QStringLiteral("/ws/board"))));
  // Nobody was put out to make room: the earlier pages and clients are still connected.
  for (auto &page : pages) EXPECT_FALSE(page->closed);
  for (auto &other : others) EXPECT_FALSE(other->closed());
}

}  // namespace
}  // namespace dez4::test
