// What a page's client sends on its WebSocket, looked at before the socket
// reads it: frames without their mask are refused, and pings are answered
// only while the client reads.

#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QtEndian>

#include "remote/client_frame_reader.h"
#include "remote/remote_board_server.h"
#include "tests/remote/raw_http_client.h"
#include "tests/remote/remote_test_page.h"

namespace dez4::test {
namespace {

// The server's key and the key in the page's request are both made from this text, so the
// handshake is accepted.
const QByteArray kKey = "00112233445566778899aabbccddeeff";

// A client's frame: its head (masked or not), then the payload, masked.
QByteArray frame(int opcode, const QByteArray &payload, bool masked = true) {
  QByteArray out;
  // 0x80 marks the frame as final, so each one is a whole message. The opcodes used below are 1
  // for text, 2 for binary and 9 for a ping.
  out += char(0x80 | opcode);
  const char mask = masked ? char(0x80) : char(0);
  // The length takes the shortest of three forms: up to 125 in this byte itself, otherwise 126
  // with two bytes or 127 with eight, high byte first. 300 bytes give 126, 0x01, 0x2C after the
  // mask bit.
  if (payload.size() < 126) {
    out += char(mask | char(payload.size()));
  } else if (payload.size() < 65536) {
    out += char(mask | 126);
    char length[2];
    qToBigEndian<quint16>(quint16(payload.size()), length);
    out += QByteArray(length, 2);
  } else {
    out += char(mask | 127);
    char length[8];
    qToBigEndian<quint64>(quint64(payload.size()), length);
    out += QByteArray(length, 8);
  }
  // No byte of the mask is zero, so the literal is read as four bytes and masking changes each
  // byte of the payload. Byte 5 is combined with key[1].
  const QByteArray key = "\x12\x34\x56\x78";
  QByteArray body = payload;
  if (masked) {
    out += key;
    for (qsizetype i = 0; i < body.size(); ++i) body[i] = char(body[i] ^ key[i % 4]);
  }
  return out + body;
}

TEST(ClientFrameReader, findsTheFirstUnmaskedFrameAndCountsPingsHoweverTheBytesAreCut) {
  struct Case {
    const char *what;
    QByteArray stream;
    bool unmasked;
    int pings;
  };
  const QByteArray press = R"({"press":"forward"})";
  // The long payloads check that exactly the stated length is skipped: the ping after 300 bytes
  // has to be counted and the unmasked frame after 70000 found. An unmasked ping is reported as
  // unmasked and not counted as a ping.
  const Case cases[] = {
      {"masked text", frame(1, press), false, 0},
      {"unmasked text", frame(1, press, false), true, 0},
      {"masked then unmasked", frame(1, press) + frame(2, "x", false), true, 0},
      {"pings", frame(9, "a") + frame(9, {}) + frame(1, press), false, 2},
      {"a 126-length frame whose payload looks like an unmasked head",
       frame(2, QByteArray(300, '\x01')) + frame(9, "p"), false, 1},
      {"a 127-length frame", frame(2, QByteArray(70000, '\x81')) + frame(1, "x", false), true, 0},
      {"an unmasked ping", frame(9, "p", false), true, 0},
  };
  for (const Case &c : cases) {
    // Pieces of 1 and 3 bytes cut through heads, lengths and masks. The result must match that of
    // the whole stream in one read, so the reader has to keep its place between calls.
    for (const qsizetype piece : {qsizetype(1), qsizetype(3), c.stream.size()}) {
      ClientFrameReader reader;
      bool unmasked = false;
      int pings = 0;
      for (qsizetype at = 0; at < c.stream.size(); at += piece) {
        const ClientFrameReader::Seen seen =
            reader.read(QByteArrayView(c.stream).sliced(at).first(std::min(piece, c.stream.size() - at)));
        // Seen covers one piece, so the results are gathered here; unmaskedSeen() answers for the
        // whole stream.
        unmasked = unmasked || seen.unmasked;
        pings += seen.pings;
      }
      EXPECT_EQ(unmasked, c.unmasked) << c.what << ", pieces of " << piece;
      EXPECT_EQ(reader.unmaskedSeen(), c.unmasked) << c.what;
      EXPECT_EQ(pings, c.pings) << c.what << ", pieces of " << piece;
    }
  }
}

// Runs a server on the local machine and gathers the commands it passes on, so that a test can
// tell a frame that was refused from one that was run.
class ClientFramesTest : public ::testing::Test {
 protected:
  void start(const ServerLimits &limits = ServerLimits()) {
    server = std::make_unique<RemoteBoardServer>(AccessKey::fromHex(kKey), limits);
    // Port 0 lets the system choose a free port, so requests have to ask server->port() for it.
    ASSERT_TRUE(server->listen(ServeAddress{QHostAddress(QHostAddress::LocalHost), 0}));
    QObject::connect(server.get(), &RemoteBoardServer::commandReceived,
                     [this](PanelCommand c) { received << c; });
  }
  QByteArray panelRequest() { return getRequest("/ws/panel?key=" + kKey, server->port(), upgradeFields()); }

  // Null until start() has run, so start() comes before panelRequest() or any client.
  std::unique_ptr<RemoteBoardServer> server;
  QList<PanelCommand> received;
};

// The close frame a server sends: unmasked, its code first.
bool closedWith(const QByteArray &received, int code) {
  char bytes[2];
  qToBigEndian<quint16>(quint16(code), bytes);
  // The last 0x88 byte is taken as the head of the close frame. The length byte after it is
  // skipped and the next two are the code: 1002 is 0x03 0xEA. If too little has arrived the
  // comparison fails, so callers can poll.
  const qsizetype at = received.lastIndexOf(char(0x88));
  return at >= 0 && received.mid(at + 2, 2) == QByteArray(bytes, 2);
}

TEST_F(ClientFramesTest, anUnmaskedFrameIsRefusedWithProtocolErrorAndNeverRun) {
  start();
  const QByteArray press = R"({"press":"forward"})";
  // After the handshake, or in the same write as the request.
  for (const bool withRequest : {false, true}) {
    RawHttpClient client(server->port());
    ASSERT_TRUE(client.connected());
    if (withRequest) {
      // The frame may already lie behind the request when the handshake is handled, and those
      // bytes must be checked as well.
      client.send(panelRequest() + frame(1, press, false));
    } else {
      client.send(panelRequest());
      ASSERT_TRUE(client.waitFor("101 Switching Protocols"));
      ASSERT_TRUE(client.waitFor("\"state\""));
      client.send(frame(1, press, false));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return closedWith(client.received, 1002); })) << withRequest;
    // A command that must not come gives nothing to wait for, so a short fixed time lets a late
    // one show itself.
    QTest::qWait(50);
    EXPECT_TRUE(received.isEmpty()) << withRequest;
  }
  // The same press masked runs.
  RawHttpClient masked(server->port());
  ASSERT_TRUE(masked.connected());
  masked.send(panelRequest());
  ASSERT_TRUE(masked.waitFor("\"state\""));
  masked.send(frame(1, press));
  // The refused passes left received empty, so a size of 1 is this press alone.
  EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }));
  EXPECT_FALSE(masked.closed());
}

TEST_F(ClientFramesTest, framesThatComeInPiecesAreFollowedAcrossReadsWhateverTheSocketHasReadOfThem) {
  start();
  RawHttpClient client(server->port());
  ASSERT_TRUE(client.connected());
  client.send(panelRequest());
  ASSERT_TRUE(client.waitFor("\"state\""));
  // Masked presses cut anywhere (inside the head, the mask, the payload),
  // each piece read on its own.
  QByteArray stream;
  for (int i = 0; i < 12; ++i) stream += frame(1, R"({"press":"key1"})") + frame(9, "p");
  // Pieces are 1, 2 and so on to 7 bytes long and then 1 again, so the cuts move through the
  // frames. The wait after each lets the server read it before the next is sent.
  for (qsizetype at = 0, piece = 1; at < stream.size(); at += piece, piece = piece % 7 + 1) {
    client.send(stream.mid(at, piece));
    QTest::qWait(1);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 12; }));
  EXPECT_FALSE(client.closed());
  // A reader that lost its place would take payload for a head and could close a well-formed
  // client.
  EXPECT_FALSE(closedWith(client.received, 1002));
  // Then one unmasked, in pieces too: refused, and never run.
  const QByteArray unmasked = frame(1, R"({"press":"key2"})", false);
  for (const char c : unmasked) {
    client.send(QByteArray(1, c));
    QTest::qWait(1);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return closedWith(client.received, 1002); }));
  QTest::qWait(50);
  // Still the twelve masked presses, so key2 was not run.
  EXPECT_EQ(received.size(), 12);
}

TEST_F(ClientFramesTest, aClientThatFloodsPingsAndNeverReadsIsDroppedOnceItsQueueIsFull) {
  ServerLimits limits;
  // Small bounds, so that the unread answers reach them within the pings sent below.
  limits.behindBytes = 256 * 1024;
  limits.caughtUpBytes = 64 * 1024;
  start(limits);
  QTcpSocket client;
  client.setReadBufferSize(1024);  // it reads the first 1 KiB and no more
  client.connectToHost(QHostAddress::LocalHost, server->port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }));
  client.write(getRequest("/ws/board", server->port(), upgradeFields()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->viewerCount() == 1; }));

  // Each ping is 2 bytes of head, 4 of mask and 125 of payload, the most a control frame may
  // carry. At 131 bytes each, 2002 of them make a lot just over 256 KiB.
  QByteArray pings;
  while (pings.size() < 256 * 1024) pings += frame(9, QByteArray(125, 'p'));
  // At most 40 MB of pings, each lot sent once the last has gone.
  for (int lot = 0; lot < 160 && client.state() == QAbstractSocket::ConnectedState; ++lot) {
    client.write(pings);
    // The wait also ends when the connection does. If it runs out with bytes still unsent, the
    // loop stops, as further lots would only pile up in the client.
    if (!QTest::qWaitFor(
            [&] { return client.bytesToWrite() == 0 || client.state() != QAbstractSocket::ConnectedState; }))
      break;
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return server->viewerCount() == 0; }));
}

}  // namespace
}  // namespace dez4::test
