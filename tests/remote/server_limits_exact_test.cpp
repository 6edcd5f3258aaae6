// The board server's bounds, each pinned where a one-off or a swapped limit
// would show: the port of a Host field, which of the two connection times a
// kept-alive connection gets, and exactly how many presses wait.

#include <gtest/gtest.h>

#include <QTcpSocket>
#include <memory>

#include "remote/remote_board_server.h"
#include "tests/remote/raw_http_client.h"
#include "tests/remote/remote_test_page.h"

namespace dez4::test {
namespace {

const QByteArray kKey = "00112233445566778899aabbccddeeff";

// The two connection times far apart, one of them short enough to wait out:
// a connection closed within kWithinMs got the short one.
constexpr int kShortMs = 200;
constexpr int kLongMs = 60'000;
constexpr int kWithinMs = 5'000;

class ServerLimitsExactTest : public ::testing::Test {
 protected:
  void start(int requestTimeoutMs, int keepAliveTimeoutMs) {
    ServerLimits limits;
    limits.requestTimeoutMs = requestTimeoutMs;
    limits.keepAliveTimeoutMs = keepAliveTimeoutMs;
    server = std::make_unique<RemoteBoardServer>(AccessKey::fromHex(kKey), limits);
    ASSERT_TRUE(server->listen(ServeAddress{QHostAddress(QHostAddress::LocalHost), 0}));
    port = server->port();
  }
  // One request answered on a connection that stays open.
  std::unique_ptr<RawHttpClient> keptAlive() {
    auto client = std::make_unique<RawHttpClient>(port);
    EXPECT_TRUE(client->connected());
    client->send(getRequest("/", port));
    EXPECT_TRUE(client->waitFor("</html>"));
    EXPECT_EQ(client->fields().value("connection"), "keep-alive");
    EXPECT_FALSE(client->closed());
    return client;
  }

  std::unique_ptr<RemoteBoardServer> server;
  quint16 port = 0;
};

TEST_F(ServerLimitsExactTest, aHostWithAnotherPortIsRefused) {
  start(kLongMs, kLongMs);
  const QByteArray other = QByteArray::number(port == 65535 ? port - 1 : port + 1);
  const QByteArray own = QByteArray::number(port);
  const struct {
    QByteArray host;
    int status;
  } cases[] = {
      {"127.0.0.1:" + own, 200},    {"127.0.0.1:" + other, 421}, {"localhost:" + other, 421},
      {"[::1]:" + other, 421},      {"127.0.0.1:80", 421},       {"127.0.0.1:0", 421},
  };
  for (const auto &c : cases) {
    RawHttpClient client(port);
    ASSERT_TRUE(client.connected());
    client.send("GET / HTTP/1.1\r\nHost: " + c.host + "\r\n\r\n");
    ASSERT_TRUE(client.waitFor("\r\n\r\n")) << c.host.toStdString();
    EXPECT_EQ(client.status(), c.status) << c.host.toStdString();
  }
  // A page's WebSocket from an origin on another port does not open either.
  const ServedHosts &hosts = server->servedHosts();
  EXPECT_TRUE(hosts.allowsOrigin("http://127.0.0.1:" + own));
  EXPECT_FALSE(hosts.allowsOrigin("http://127.0.0.1:" + other));
}

// The next request on a kept-alive connection has the request time to come
// whole, not the (long) keep-alive time.
TEST_F(ServerLimitsExactTest, aKeptAliveConnectionsNextRequestGetsTheRequestTimeout) {
  start(kShortMs, kLongMs);
  auto client = keptAlive();
  const qsizetype first = client->received.size();
  client->send("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nX-Slow: ");
  EXPECT_TRUE(client->waitClosed(kWithinMs));
  EXPECT_TRUE(client->received.mid(first).startsWith("HTTP/1.1 408 ")) << client->received.mid(first).toStdString();
}

// An idle kept-alive connection is closed at the keep-alive time, not kept
// for the (long) request time.
TEST_F(ServerLimitsExactTest, anIdleKeptAliveConnectionGetsTheKeepAliveTime) {
  start(kLongMs, kShortMs);
  auto client = keptAlive();
  const qsizetype first = client->received.size();
  EXPECT_TRUE(client->waitClosed(kWithinMs));
  EXPECT_EQ(client->received.size(), first);  // closed without a word
}

// While a press runs, exactly maxWaitingPresses presses wait and the next is
// told busy: the 32 that wait are one key, the 33rd another, so that which
// ran shows which were kept.
TEST_F(ServerLimitsExactTest, exactlyTheWaitingPressesWaitAndTheNextIsToldBusy) {
  start(kLongMs, kLongMs);
  const int waiting = ServerLimits{}.maxWaitingPresses;
  ASSERT_EQ(waiting, 32);
  TestPage page;
  ASSERT_TRUE(page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws/panel?key=%2")
                                 .arg(port)
                                 .arg(QString::fromLatin1(kKey)))));
  auto busy = [&] {
    return int(std::count(page.texts.cbegin(), page.texts.cend(), QByteArray(R"({"t":"busy"})")));
  };
  QList<PanelCommand> received;
  bool heldFirst = false;
  QObject::connect(server.get(), &RemoteBoardServer::commandReceived, [&](PanelCommand command) {
    received << command;
    if (received.size() > 1) return;
    // The first press passes events, as the lamp test does, while the
    // others come in; it returns once the one beyond the waiting is refused.
    for (int i = 0; i < waiting; ++i) page.socket.sendTextMessage(QStringLiteral(R"({"press":"key2"})"));
    page.socket.sendTextMessage(QStringLiteral(R"({"press":"key3"})"));
    heldFirst = QTest::qWaitFor([&] { return busy() >= 1; }, kWithinMs);
  });
  page.socket.sendTextMessage(QStringLiteral(R"({"press":"key1"})"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() + busy() >= waiting + 2; }, kWithinMs))
      << received.size() << " run, " << busy() << " busy";
  EXPECT_TRUE(heldFirst);
  ASSERT_EQ(received.size(), 1 + waiting);
  const PanelCommand key2 = PanelCommand(int(PanelCommand::Key0) + 2);
  for (int i = 1; i <= waiting; ++i) EXPECT_EQ(received[i], key2) << i;
  EXPECT_EQ(busy(), 1);
  EXPECT_FALSE(page.closed);
}

}  // namespace
}  // namespace dez4::test
