// The board's scroll while the operator's page floods the server with
// presses: the whole program (offscreen) on route 305 of samples/, its
// longest stop name scrolling, served on loopback, with panel pictures of
// the operator's own for the lit states (a press reads its file). First no page (the
// baseline), then a page on another thread alternating backlight presses
// (backlight1, backlight2) as fast as its socket takes them, then a stop page pressing
// its 降車ボタン as fast. Printed for each: frames per second, the mean and
// longest time between two frames, late frames (more than 1.5 frame
// intervals after the one before), the presses sent and run, and the
// backlight changes applied, each a second.
//   bench_remote_press_flood [seconds=10]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <numeric>
#include <vector>

#include "app/form1.h"
#include "app/frm_ctl.h"
#include "app/program.h"
#include "app/remote_board.h"
#include "display/chimei_ctl_c2.h"
#include "platform/system_services.h"
#include "remote/passenger_stop.h"
#include "remote/remote_board_server.h"

namespace {

constexpr int kLongNameRow = 8;

// Times of the scroll's frames (its steps, not its repaints: a backlight
// change repaints the line too).
struct FrameClock {
  std::vector<qint64> framesNs;
  QElapsedTimer wall;
};

void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

void print(const char *what, const std::vector<qint64> &frames, qint64 fromNs, qint64 toNs) {
  std::vector<double> gaps;
  qint64 last = -1;
  int count = 0;
  for (const qint64 t : frames) {
    if (t < fromNs || t > toNs) continue;
    ++count;
    if (last >= 0) gaps.push_back(double(t - last) / 1e6);
    last = t;
  }
  const double seconds = double(toNs - fromNs) / 1e9;
  const double mean = gaps.empty() ? 0 : std::accumulate(gaps.begin(), gaps.end(), 0.0) / double(gaps.size());
  const double worst = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
  const auto late = std::count_if(gaps.begin(), gaps.end(),
                                  [](double g) { return g > 1.5 * dez4::ChimeiCtl_C2::kFrameIntervalMs; });
  std::printf("%s: %.1f frames/s, gap mean %.2f ms, longest %.2f ms, late %d\n", what, count / seconds, mean,
              worst, int(late));
}

// A client's masked text frame.
QByteArray maskedText(const QByteArray &text) {
  QByteArray frame;
  frame += char(0x81);
  frame += char(0x80 | text.size());
  const QByteArray key = "\x5a\x21\x7e\x03";
  frame += key;
  for (qsizetype i = 0; i < text.size(); ++i) frame += char(text[i] ^ key[i % 4]);
  return frame;
}

// A page on a thread of its own: opens the socket, then sends the messages
// in turn as fast as the socket takes them, reading what comes back.
class Flooder : public QThread {
 public:
  Flooder(quint16 port, QByteArray path, QList<QByteArray> messages)
      : port_(port), path_(std::move(path)), messages_(std::move(messages)) {}
  std::atomic<bool> stop{false};
  std::atomic<qint64> sent{0};

 protected:
  void run() override {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port_);
    if (!socket.waitForConnected(5000)) return;
    socket.write("GET " + path_ + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port_) +
                 "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QByteArray head;
    while (!head.contains("\r\n\r\n") && socket.waitForReadyRead(5000)) head += socket.readAll();
    if (!head.startsWith("HTTP/1.1 101")) {
      std::fprintf(stderr, "%s refused: %s\n", path_.constData(), head.left(40).constData());
      return;
    }
    QList<QByteArray> frames;
    for (const QByteArray &m : messages_) frames << maskedText(m);
    QByteArray batch;
    for (int i = 0; i < 50; ++i) batch += frames[i % frames.size()];
    // As fast as the server reads: a new lot once the last has mostly gone.
    while (!stop && socket.state() == QAbstractSocket::ConnectedState) {
      if (socket.bytesToWrite() < 4 * batch.size()) {
        socket.write(batch);
        sent += 50;
      }
      socket.waitForBytesWritten(10);
      socket.waitForReadyRead(0);
      socket.readAll();
    }
  }

 private:
  quint16 port_;
  QByteArray path_;
  QList<QByteArray> messages_;
};

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 10;
  dez4::setSystemHooks({[](int) {}, {}, {}});
  QTemporaryDir folder;
  for (const char *name : {"305.hy3", "305.csv", "305tp.csv"})
    QFile::copy(QStringLiteral(DEZ4_SAMPLES "/") + QLatin1String(name), folder.filePath(QLatin1String(name)));

  dez4::RemoteBoard remote;
  if (!remote.listen(dez4::ServeAddress{QHostAddress(QHostAddress::LocalHost), 0})) return 1;
  dez4::Program program;
  program.start();
  QCoreApplication::processEvents();
  remote.attach(program);
  program.settings().setText(QStringLiteral("FareDataFolder"), folder.path());
  dez4::Form1 &board = program.board();
  // The operator's own panel pictures, one for each lit state, as large as
  // the board: each backlight press reads one and draws the board again.
  for (const char *state : {"On1", "On2"}) {
    QImage picture(board.size(), QImage::Format_RGB32);
    picture.fill(QColor(state[2] == '1' ? 0x203040 : 0x405060));
    const QString path = folder.filePath(QStringLiteral("panel%1.png").arg(QLatin1String(state)));
    if (!picture.save(path)) return 1;
    program.settings().setText(QStringLiteral("Panel%1File").arg(QLatin1String(state)), path);
    program.settings().setSelected(QStringLiteral("Panel%1User").arg(QLatin1String(state)), true);
  }
  program.settings().setSelected(QStringLiteral("PanelIndividual"), true);
  dez4::frmCtl &panel = program.controlPanel();
  const dez4::RouteSettingResult set = panel.keypadRouteSetting(QStringLiteral("305"), QStringLiteral("1"));
  if (!set.message.isEmpty()) {
    std::fprintf(stderr, "route 305 could not be set: %s\n", qPrintable(set.message));
    return 1;
  }
  for (int row = 1; row < kLongNameRow; ++row) {
    panel.Command2(1)->click();
    runFor(150);
  }
  int backlightChanges = 0;
  for (int i = 0; i < 3; ++i)
    QObject::connect(panel.Option4(i), &QAbstractButton::clicked, [&] { ++backlightChanges; });
  int pressesRun = 0;
  QObject::connect(&remote.server(), &dez4::RemoteBoardServer::commandReceived, [&] { ++pressesRun; });
  int stopRequests = 0;
  QObject::connect(&remote.server().passengers(), &dez4::PassengerStop::stopRequested,
                   [&] { ++stopRequests; });
  FrameClock clock;
  clock.wall.start();
  QObject::connect(board.ChimeiCtl(), &dez4::ChimeiCtl_C2::scrollAdvanced,
                   [&] { clock.framesNs.push_back(clock.wall.nsecsElapsed()); });
  runFor(500);
  std::printf("platform %s, line scrolling: %s\n", qPrintable(QGuiApplication::platformName()),
              board.ChimeiCtl()->isScrolling() ? "yes" : "no");
  qint64 from = clock.wall.nsecsElapsed();
  runFor(seconds * 1000);
  print("scroll, no page", clock.framesNs, from, clock.wall.nsecsElapsed());

  const quint16 port = remote.server().port();
  const auto flood = [&](const char *what, const QByteArray &path, const QList<QByteArray> &messages) {
    Flooder flooder(port, path, messages);
    const int changesBefore = backlightChanges, runBefore = pressesRun, stopsBefore = stopRequests;
    flooder.start();
    runFor(500);
    const qint64 start = clock.wall.nsecsElapsed();
    const qint64 sentBefore = flooder.sent;
    runFor(seconds * 1000);
    print(what, clock.framesNs, start, clock.wall.nsecsElapsed());
    std::printf("  presses sent %.0f/s, run %.0f/s, stop requests %.0f/s, backlight changes applied %.0f/s\n",
                double(flooder.sent - sentBefore) / seconds, double(pressesRun - runBefore) / seconds,
                double(stopRequests - stopsBefore) / seconds,
                double(backlightChanges - changesBefore) / seconds);
    flooder.stop = true;
    while (!flooder.isFinished()) runFor(20);
  };
  flood("scroll, operator page alternating backlight presses", "/ws/panel?key=" + remote.server().key().hex(),
        {R"({"press":"backlight1"})", R"({"press":"backlight2"})"});
  flood("scroll, stop page pressing", "/ws/stop?key=" + remote.server().passengers().key().hex(),
        {R"({"press":"stop"})"});
  return 0;
}
