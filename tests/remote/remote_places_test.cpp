// The board server's places shared out among its clients: one client
// machine (here a second loopback address) that takes every place it may
// still leaves room for the pages of every other, and the operator's page
// always finds a place.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <vector>

#include "remote/remote_board_server.h"
#include "tests/remote/raw_http_client.h"
#include "tests/remote/remote_test_page.h"

namespace dez4::test {
namespace {

const QByteArray kKey = "00112233445566778899aabbccddeeff";

ServerLimits shortGrace() {
  ServerLimits limits;
  limits.closeGraceMs = 200;
  return limits;
}

QImage filled(QSize size, QColor color) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

class RemotePlacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.listen(ServeAddress{QHostAddress(QHostAddress::LocalHost), 0}));
    port = server.port();
    server.setBoard(filled(QSize(20, 10), Qt::red));
  }
  QUrl ws(const QString &pathAndQuery) {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(pathAndQuery));
  }
  QString panelSocket() const { return QStringLiteral("/ws/panel?key=") + QString::fromLatin1(kKey); }

  // A board page's WebSocket from the client machine, once it has its
  // answer (101, or 503 without a place) or has been closed unanswered (a
  // client refused again and again is not told every time), as one opened
  // after another.
  RawHttpClient &boardSocketFrom(int client) {
    clients.push_back(std::make_unique<RawHttpClient>(port, loopbackClient(client)));
    RawHttpClient &added = *clients.back();
    EXPECT_TRUE(added.connected());
    added.send(getRequest("/ws/board", port, upgradeFields()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return added.received.contains("\r\n\r\n") || added.closed(); }));
    return added;
  }
  int countStatus(int status) const {
    return int(
        std::count_if(clients.begin(), clients.end(), [&](const auto &c) { return c->status() == status; }));
  }

  RemoteBoardServer server{AccessKey::fromHex(kKey), shortGrace()};
  quint16 port = 0;
  std::vector<std::unique_ptr<RawHttpClient>> clients;
};

TEST_F(RemotePlacesTest, oneClientHoldingAllItMayLocksNoOtherPageOut) {
  const ServerLimits limits;
  // Every board WebSocket the other machine could want, opened one after
  // another as each is refused.
  for (int i = 0; i < limits.maxConnections; ++i) boardSocketFrom(2);
  EXPECT_EQ(countStatus(101), limits.maxBoardSocketsPerAddress);
  EXPECT_GE(countStatus(503), limits.maxPlainPerAddress);
  // And plain connections: idle, kept alive after a page, or sending their
  // request a byte at a time.
  std::vector<std::unique_ptr<RawHttpClient>> plain;
  for (int i = 0; i < limits.maxPlainConnections; ++i) {
    plain.push_back(std::make_unique<RawHttpClient>(port, loopbackClient(2)));
    ASSERT_TRUE(plain.back()->connected()) << i;
    if (i % 3 == 1) plain.back()->send(getRequest("/", port));
    if (i % 3 == 2) plain.back()->send("G");
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.plainConnections() == limits.maxPlainPerAddress; }));
  for (auto &client : plain) client->send("E");
  QTest::qWait(50);
  EXPECT_EQ(server.plainConnections(), limits.maxPlainPerAddress);

  // A page of this machine still gets the board, and the operator his panel.
  RawHttpClient fetch(port);
  ASSERT_TRUE(fetch.connected(2000));
  fetch.send(getRequest("/", port));
  EXPECT_TRUE(fetch.waitFor("</html>", 2000));
  EXPECT_EQ(fetch.status(), 200);
  TestPage page, panel;
  ASSERT_TRUE(page.open(ws(QStringLiteral("/ws/board"))));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !page.binariesOf('B').isEmpty(); }, 2000));
  ASSERT_TRUE(panel.open(ws(panelSocket())));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.texts.isEmpty(); }, 2000));
  EXPECT_EQ(QJsonDocument::fromJson(panel.texts.value(0)).object().value(QStringLiteral("t")),
            QStringLiteral("state"));
  // The one that took every place it could keeps them: nothing was closed for the others.
  EXPECT_EQ(server.viewerCount(), limits.maxBoardSocketsPerAddress + 1);
}

TEST_F(RemotePlacesTest, aRefusedClientIsToldAtOnceInBothLanguagesWhenToComeBack) {
  const ServerLimits limits;
  std::vector<std::unique_ptr<RawHttpClient>> held;
  for (int i = 0; i < limits.maxPlainPerAddress; ++i) {
    held.push_back(std::make_unique<RawHttpClient>(port, loopbackClient(3)));
    ASSERT_TRUE(held.back()->connected());
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.plainConnections() == limits.maxPlainPerAddress; }));
  // One more from there, before it has sent a byte; and a board socket
  // beyond its share.
  RawHttpClient refused(port, loopbackClient(3));
  ASSERT_TRUE(refused.waitFor("\r\n\r\n"));
  for (int i = 0; i < limits.maxBoardSocketsPerAddress; ++i) boardSocketFrom(4);
  RawHttpClient &beyond = boardSocketFrom(4);
  for (RawHttpClient *client : {&refused, &beyond}) {
    EXPECT_EQ(client->status(), 503);
    EXPECT_EQ(client->fields().value("retry-after"), QByteArray::number(limits.retryAfterSeconds));
    EXPECT_EQ(client->fields().value("connection"), "close");
    EXPECT_TRUE(client->waitFor("開き直してください"));
    EXPECT_TRUE(client->waitFor("open the page again in a moment"));
    EXPECT_TRUE(client->waitClosed());
  }
  EXPECT_EQ(countStatus(101), limits.maxBoardSocketsPerAddress);
}

TEST_F(RemotePlacesTest, aKeyedSocketTakesThePlaceOfTheNewestBoardPageOfTheAddressHoldingTheMost) {
  const ServerLimits limits;
  const int places = limits.maxConnections - limits.maxPlainConnections;
  // Every WebSocket place taken by board pages of four machines.
  const int shares[] = {16, 15, 12, places - 16 - 15 - 12};
  for (int machine = 0; machine < 4; ++machine)
    for (int i = 0; i < shares[machine]; ++i) boardSocketFrom(2 + machine);
  ASSERT_EQ(countStatus(101), places);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.viewerCount() == places; }));
  RawHttpClient &newestOfTheMost = *clients[15];
  RawHttpClient &noPlace = boardSocketFrom(6);
  EXPECT_EQ(noPlace.status(), 503);

  TestPage panel;
  ASSERT_TRUE(panel.open(ws(panelSocket())));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.texts.isEmpty(); }, 2000));
  EXPECT_TRUE(newestOfTheMost.waitClosed());
  // Its close frame says to come back later (1013).
  EXPECT_TRUE(newestOfTheMost.received.contains(QByteArray("\x03\xf5", 2) + "the place is needed"));
  for (size_t i = 0; i < size_t(places); ++i) EXPECT_EQ(clients[i]->closed(), i == 15) << i;

  // The stop page's key finds a place the same way: two machines hold the
  // most now, and the newer page of theirs goes.
  TestPage stop;
  ASSERT_TRUE(
      stop.open(ws(QStringLiteral("/ws/stop?key=") + QString::fromLatin1(server.passengers().key().hex()))));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !stop.texts.isEmpty(); }, 2000));
  EXPECT_TRUE(clients[16 + 15 - 1]->waitClosed());
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.viewerCount() == places - 2; }));
  EXPECT_FALSE(clients[14]->closed());
}

TEST_F(RemotePlacesTest, clientsOfManyMachinesHoldingEveryPlainPlaceStillLeaveTheKeyedPagesAWayIn) {
  const ServerLimits limits;
  std::vector<std::unique_ptr<RawHttpClient>> idle;
  for (int i = 0; i < limits.maxPlainConnections; ++i) {
    idle.push_back(std::make_unique<RawHttpClient>(port, loopbackClient(2 + i / limits.maxPlainPerAddress)));
    ASSERT_TRUE(idle.back()->connected());
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.plainConnections() == limits.maxPlainConnections; }));

  // A keyless page is refused at once; the keyed ones come in.
  RawHttpClient keyless(port);
  ASSERT_TRUE(keyless.connected());
  keyless.send(getRequest("/", port));
  ASSERT_TRUE(keyless.waitFor("\r\n\r\n", 2000));
  EXPECT_EQ(keyless.status(), 503);
  RawHttpClient operatorPage(port);
  ASSERT_TRUE(operatorPage.connected());
  operatorPage.send(getRequest("/panel?key=" + kKey, port));
  ASSERT_TRUE(operatorPage.waitFor("</html>", 2000));
  EXPECT_EQ(operatorPage.status(), 200);
  TestPage panel, stop;
  ASSERT_TRUE(panel.open(ws(panelSocket())));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.texts.isEmpty(); }, 2000));
  ASSERT_TRUE(
      stop.open(ws(QStringLiteral("/ws/stop?key=") + QString::fromLatin1(server.passengers().key().hex()))));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !stop.texts.isEmpty(); }, 2000));
  // A keyless request on a kept place is refused even after a keyed one.
  operatorPage.received.clear();
  operatorPage.send(getRequest("/", port));
  ASSERT_TRUE(operatorPage.waitFor("\r\n\r\n"));
  EXPECT_EQ(operatorPage.status(), 503);
  for (auto &client : idle) EXPECT_FALSE(client->closed());
}

}  // namespace
}  // namespace dez4::test
