// Measures the board server against oversized requests: a client streams a
// header of 256 MB, then eight clients each a body of 128 MB, as fast as the
// server takes them. Printed: how long until the refusal (431, 413), how much
// the clients got through, the program's resident memory before, at its
// peak and after, and the longest the event loop (the window's thread) was
// kept from running. Then sixty board pages stop reading while boards that
// do not pack go out, and go away: memory at the peak and after.
//   bench_remote_request [header MB=256] [body MB=128]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/process_memory.h"
#include "remote/remote_board_server.h"

namespace {

using dez4::bench::resetPeakMemory;
using dez4::bench::statusMb;

// One client that sends its request head and then filler, 64 KiB at a time
// so that its own buffer stays small, whatever the server answers, until it
// has sent everything or the server closes.
class FloodingClient {
 public:
  FloodingClient(quint16 port, QByteArray head, qint64 fillerBytes, char filler)
      : head_(std::move(head)), left_(fillerBytes), chunk_(64 * 1024, filler) {
    QObject::connect(&socket_, &QTcpSocket::connected, [this] {
      socket_.write(head_);
      feed();
    });
    QObject::connect(&socket_, &QTcpSocket::bytesWritten, [this](qint64 n) {
      sent_ += n;
      feed();
    });
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
      answer_ += socket_.readAll();
      if (answeredAfterMs_ < 0 && answer_.contains("\r\n")) answeredAfterMs_ = clock_.elapsed();
    });
    clock_.start();
    socket_.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
  }

  bool finished() const {
    return socket_.state() == QAbstractSocket::UnconnectedState ||
           (left_ == 0 && socket_.bytesToWrite() == 0);
  }
  QByteArray status() const { return answer_.left(answer_.indexOf("\r\n")); }
  qint64 sent() const { return sent_; }
  qint64 answeredAfterMs() const { return answeredAfterMs_; }

 private:
  void feed() {
    if (left_ == 0 || socket_.bytesToWrite() > 256 * 1024) return;
    const qint64 n = std::min<qint64>(left_, chunk_.size());
    socket_.write(chunk_.constData(), n);
    left_ -= n;
  }

  QTcpSocket socket_;
  QByteArray head_;
  qint64 left_;
  QByteArray chunk_;
  QByteArray answer_;
  qint64 sent_ = 0;
  qint64 answeredAfterMs_ = -1;
  QElapsedTimer clock_;
};

// Runs the event loop until every client is done, noting the longest pause
// between two ticks of a 5 ms timer.
qint64 runUntilDone(const std::vector<std::unique_ptr<FloodingClient>> &clients) {
  QEventLoop loop;
  QElapsedTimer sinceTick;
  sinceTick.start();
  qint64 longest = 0;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longest = std::max(longest, sinceTick.restart());
    for (const auto &c : clients)
      if (!c->finished()) return;
    loop.quit();
  });
  tick.start();
  QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
  loop.exec();
  return longest;
}

void report(const char *what, const std::vector<std::unique_ptr<FloodingClient>> &clients, double before,
            qint64 longestPauseMs) {
  qint64 sent = 0, slowest = 0;
  for (const auto &c : clients) {
    sent += c->sent();
    slowest = std::max(slowest, c->answeredAfterMs());
  }
  std::printf("%s\n", what);
  std::printf("  answer: %s (slowest after %lld ms)\n", clients.front()->status().constData(),
              static_cast<long long>(slowest));
  std::printf("  sent by the clients until the server closed: %.1f MB\n", double(sent) / (1024 * 1024));
  std::printf("  resident memory: %.1f MB before, %.1f MB at the peak, %.1f MB after\n", before,
              statusMb("VmHWM:"), statusMb("VmRSS:"));
  std::printf("  longest pause of the event loop: %lld ms\n", static_cast<long long>(longestPauseMs));
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const qint64 headerMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 256;
  const qint64 bodyMb = argc > 2 ? QByteArray(argv[2]).toLongLong() : 128;
  dez4::RemoteBoardServer server(dez4::AccessKey(), nullptr);
  if (!server.listen(dez4::ServeAddress{QHostAddress(QHostAddress::LocalHost), 0})) {
    std::fprintf(stderr, "cannot listen: %s\n", qPrintable(server.errorString()));
    return 1;
  }
  const quint16 port = server.port();
  const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";

  {
    const double before = statusMb("VmRSS:");
    resetPeakMemory();
    std::vector<std::unique_ptr<FloodingClient>> clients;
    clients.push_back(std::make_unique<FloodingClient>(
        port, "GET / HTTP/1.1\r\n" + host + "X-Pad: ", headerMb * 1024 * 1024, 'a'));
    const qint64 pause = runUntilDone(clients);
    report(qPrintable(QStringLiteral("a header of %1 MB").arg(headerMb)), clients, before, pause);
  }
  {
    const double before = statusMb("VmRSS:");
    resetPeakMemory();
    std::vector<std::unique_ptr<FloodingClient>> clients;
    const QByteArray head = "POST / HTTP/1.1\r\n" + host +
                            "Content-Length: " + QByteArray::number(bodyMb * 1024 * 1024) + "\r\n\r\n";
    for (int i = 0; i < 8; ++i)
      clients.push_back(std::make_unique<FloodingClient>(port, head, bodyMb * 1024 * 1024, 'b'));
    const qint64 pause = runUntilDone(clients);
    report(qPrintable(QStringLiteral("8 bodies of %1 MB").arg(bodyMb)), clients, before, pause);
  }
  {
    // Sixty board pages that stop reading while boards that do not pack go
    // out, then go away.
    const double before = statusMb("VmRSS:");
    resetPeakMemory();
    std::vector<std::unique_ptr<QTcpSocket>> pages;
    for (int i = 0; i < 60; ++i) {
      auto page = std::make_unique<QTcpSocket>();
      page->setReadBufferSize(1024);
      QTcpSocket *raw = page.get();
      QObject::connect(raw, &QTcpSocket::connected, [raw, host] {
        raw->write("GET /ws/board HTTP/1.1\r\n" + host +
                   "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
      });
      page->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
      pages.push_back(std::move(page));
      QEventLoop settle;
      QTimer::singleShot(5, &settle, &QEventLoop::quit);
      settle.exec();
    }
    QEventLoop wait;
    QTimer::singleShot(300, &wait, &QEventLoop::quit);
    wait.exec();
    QImage noise(1000, 500, QImage::Format_ARGB32);
    quint32 seed = 1;
    for (int i = 0; i < 40 && server.pagesBehind() < server.viewerCount(); ++i) {
      for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) line[x] = seed = seed * 1664525u + 1013904223u;
      }
      server.setBoard(noise);
      QEventLoop step;
      QTimer::singleShot(20, &step, &QEventLoop::quit);
      step.exec();
    }
    std::printf("60 board pages that stop reading\n");
    std::printf("  %d pages, %d behind; resident memory %.1f MB before, %.1f MB at the peak\n",
                server.viewerCount(), server.pagesBehind(), before, statusMb("VmHWM:"));
    pages.clear();
    QEventLoop gone;
    QTimer::singleShot(1000, &gone, &QEventLoop::quit);
    gone.exec();
    std::printf("  a second after they went: %d pages, resident memory %.1f MB\n", server.viewerCount(),
                statusMb("VmRSS:"));
  }
  // The refused connections are dropped once their grace time is over.
  QEventLoop wait;
  QTimer::singleShot(dez4::ServerLimits{}.closeGraceMs + 500, &wait, &QEventLoop::quit);
  wait.exec();
  std::printf("open connections %d ms later: %d\n", dez4::ServerLimits{}.closeGraceMs + 500,
              server.openConnections());
  return 0;
}
