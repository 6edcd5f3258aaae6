// The gpsd client against a gpsd played by the test on 127.0.0.1: plain
// sockets the event loop does not watch, so every wake-up counted is the
// client's own. Whatever the receiver sends (whole lines, lines in pieces,
// half a line and then nothing, nothing at all, or a closed connection),
// the client hands on the whole lines and is otherwise idle.
#include "ride/gpsd_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cerrno>
#include <vector>

#include "tests/ride/wake_up_counter.h"

namespace dez4 {
namespace {

// A listening socket on 127.0.0.1 and the one connection the client makes.
class FakeGpsd {
 public:
  FakeGpsd() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&a), size) != 0 ||
        ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &size) != 0)
      return;
    port_ = ntohs(a.sin_port);
  }
  ~FakeGpsd() {
    hangUp();
    if (listener_ >= 0) ::close(listener_);
  }
  quint16 port() const { return port_; }
  // The client's connect has been completed by the kernel: this takes it.
  bool accept() {
    peer_ = ::accept(listener_, nullptr, nullptr);
    return peer_ >= 0;
  }
  // Never blocks: while the socket is full the client (in this thread) reads; at most 5 s.
  bool send(const QByteArray &bytes) {
    qsizetype done = 0;
    QElapsedTimer t;
    t.start();
    while (done < bytes.size() && t.elapsed() < 5000) {
      const ssize_t n =
          ::send(peer_, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        done += n;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      } else {
        return false;
      }
    }
    return done == bytes.size();
  }
  void hangUp() {
    if (peer_ >= 0) ::close(peer_);
    peer_ = -1;
  }

 private:
  int listener_ = -1;
  int peer_ = -1;
  quint16 port_ = 0;
};

QByteArray tpv(double lat, double lon) {
  return "{\"class\":\"TPV\",\"device\":\"/dev/ttyGPS\",\"mode\":3,\"lat\":" +
         QByteArray::number(lat, 'f', 6) + ",\"lon\":" + QByteArray::number(lon, 'f', 6) + "}\n";
}

class GpsdClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(gpsd.port(), 0) << "no listening socket on 127.0.0.1";
    QObject::connect(&client, &GpsdClient::fixReceived, [this](const GpsFix &f) { fixes.push_back(f); });
    QObject::connect(&client, &GpsdClient::receiverLost, [this](const QString &why) { lost << why; });
    client.start({QStringLiteral("127.0.0.1"), gpsd.port()});
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(gpsd.accept());
  }
  // Lets the client read what was sent: until `fixCount` fixes have come
  // (at most 5 s), then one more short stretch.
  void settle(std::size_t fixCount = 0) {
    QElapsedTimer t;
    t.start();
    while (fixes.size() < fixCount && t.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    counter.over(50);
  }

  FakeGpsd gpsd;
  GpsdClient client;
  std::vector<GpsFix> fixes;
  QStringList lost;
  test::WakeUpCounter counter;
};

TEST_F(GpsdClientTest, WhateverTheReceiverSendsTheClientIsIdleAfterwards) {
  const QByteArray half = "{\"class\":\"TPV\",\"device\":\"/dev/ttyGPS\",\"mode\":3,\"lat\":35.0";
  const struct {
    const char *what;
    std::vector<QByteArray> sends;
    std::size_t fixes;
  } cases[] = {
      {"nothing at all", {}, 0},
      {"half a line and then nothing", {half}, 0},
      {"a whole line, then half of the next", {tpv(35, 139) + half}, 1},
      {"a line in two pieces", {half, ",\"lon\":139.0}\n"}, 1},
      {"a line a byte at a time", {}, 1},
      // libgps's parser never returns from this one: it must not see it.
      {"a line with a NUL inside, then a good one",
       {QByteArray("{\"class\":\"TPV\",\"mod\0e\":3,\"lat\":1e308}\n", 38) + tpv(35, 139)},
       1},
      // Nor from objects run together.
      {"lines that are no reports",
       {"\n\r\nnot json\n{\"class\":\"TPV\"\x01}\n{\"class\":\"SKY\",\"satellites\":[]}{\n" + tpv(35, 139)},
       1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fixes.clear();
    std::vector<QByteArray> sends = c.sends;
    if (sends.empty() && c.fixes == 1)
      for (const char b : tpv(35, 139)) sends.emplace_back(1, b);
    for (const QByteArray &s : sends) {
      ASSERT_TRUE(gpsd.send(s));
      counter.over(5);  // the client reads each piece by itself
    }
    settle(c.fixes);
    EXPECT_EQ(fixes.size(), c.fixes);
    if (!fixes.empty()) {
      EXPECT_TRUE(fixes.back().valid);
      EXPECT_DOUBLE_EQ(fixes.back().position.latitude, 35.0);
    }
    EXPECT_EQ(counter.over(300), 0);
    EXPECT_TRUE(lost.isEmpty());
    // The next case on a connection of its own.
    client.stop();
    gpsd.hangUp();
    client.start({QStringLiteral("127.0.0.1"), gpsd.port()});
    ASSERT_TRUE(gpsd.accept());
  }
}

TEST_F(GpsdClientTest, AFloodOfLinesIsReadInTurnsAndEveryFixArrives) {
  constexpr int kLines = 1000;
  QByteArray flood;
  for (int i = 0; i < kLines; ++i) flood += tpv(35 + i * 1e-5, 139);
  ASSERT_TRUE(gpsd.send(flood));
  settle(kLines);
  ASSERT_EQ(fixes.size(), std::size_t(kLines));
  EXPECT_NEAR(fixes.back().position.latitude, 35 + (kLines - 1) * 1e-5, 1e-9);
  EXPECT_EQ(counter.over(300), 0);
}

TEST_F(GpsdClientTest, ALineLongerThanAnyReportEndsTheConnectionWithTheReason) {
  ASSERT_TRUE(gpsd.send("{\"class\":\"TPV\",\"tag\":\"" + QByteArray(GpsdClient::kLongestLine, 'x')));
  QElapsedTimer t;
  t.start();
  while (lost.isEmpty() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(lost.size(), 1);
  EXPECT_TRUE(lost.front().contains(QStringLiteral("バイトを超える行"))) << lost.front().toStdString();
  EXPECT_FALSE(client.connected());
  EXPECT_EQ(counter.over(300), 0);
}

TEST_F(GpsdClientTest, ALostReceiverIsToldOnceAndOnlyTheRetryTimerWakesTheClient) {
  ASSERT_TRUE(gpsd.send(tpv(35, 139)));
  settle(1);
  gpsd.hangUp();
  QElapsedTimer t;
  t.start();
  while (lost.isEmpty() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(lost.size(), 1);
  EXPECT_FALSE(client.connected());
  // The next try is GpsdClient::kRetryMs away.
  EXPECT_EQ(counter.over(300), 0);
}

}  // namespace
}  // namespace dez4
