// Measures the board served to browser pages ("--serve"): the time from a
// stop change to the new board decoded in a connected page, the program's
// CPU time with 20 board pages connected while a name scrolls, and its
// memory over 10,000 stop changes with 20 pages connected, and side by side
// in one run the program (its board window and server) and one board page in
// headless Chromium (all of the browser's processes) while the name scrolls,
// with the ratio of the two. The 20 pages run
// in a child process (this program with --viewers), so that their own work
// is not counted as the program's.
//   bench_remote_board [stop changes=10000]
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "app/form1.h"
#include "app/frm_ctl.h"
#include "app/program.h"
#include "app/remote_board.h"
#include "app/remote_board_bridge.h"
#include "bench/cpu_time.h"
#include "display/chimei_ctl_c2.h"
#include "remote/remote_board_server.h"
#include "route/data_io.h"
#include "settings/settings.h"
#include "tests/remote/remote_test_page.h"
#include "tests/remote/web_driver.h"

namespace {

using dez4::bench::cpuSeconds;

double residentMiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1
             ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
             : 0;
}

// The CPU time, user and system, of every process below this one (the
// browser's tree under chromedriver), read from /proc; the time of children
// they already reaped is counted too.
double descendantsCpuSeconds() {
  std::multimap<long, long> children;  // parent -> child
  std::map<long, double> seconds;
  const double tick = double(sysconf(_SC_CLK_TCK));
  for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const long pid = entry.toLong(&number);
    if (!number) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = stat.readAll();
    // After the name in parentheses: state, parent, ... utime is field 14.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 15) continue;
    children.emplace(fields[1].toLong(), pid);
    seconds[pid] =
        (fields[11].toDouble() + fields[12].toDouble() + fields[13].toDouble() + fields[14].toDouble()) /
        tick;
  }
  double total = 0;
  std::vector<long> open{long(getpid())};
  while (!open.empty()) {
    const long parent = open.back();
    open.pop_back();
    for (auto [it, end] = children.equal_range(parent); it != end; ++it) {
      total += seconds[it->second];
      open.push_back(it->second);
    }
  }
  return total;
}

// Runs the event loop for a while, sleeping whenever nothing is due.
void runFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

template <typename Done>
bool runUntil(Done done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
  }
  return true;
}

// The child: N board pages that read everything and report what came.
int runViewers(int count, int seconds, const QUrl &url) {
  std::vector<std::unique_ptr<QWebSocket>> pages;
  long offsets = 0, runs = 0, boards = 0, strips = 0;
  for (int i = 0; i < count; ++i) {
    pages.push_back(std::make_unique<QWebSocket>());
    QObject::connect(pages.back().get(), &QWebSocket::binaryMessageReceived, [&](const QByteArray &m) {
      if (m.startsWith('X')) ++offsets;
      if (m.startsWith('R')) ++runs;
      if (m.startsWith('B')) ++boards;
      if (m.startsWith('S')) ++strips;
    });
    pages.back()->open(url);
  }
  QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
  std::printf("%d pages: %.1f offsets and %.2f scroll states per page per second, %ld boards, %ld strips\n",
              count, double(offsets) / count / seconds, double(runs) / count / seconds, boards, strips);
  return 0;
}

std::vector<dez4::FareRow> route() {
  std::vector<dez4::FareRow> rows(3);
  const QString names[3] = {QStringLiteral("駅前"),
                            QStringLiteral("県立中央病院前東口バスターミナル北側乗場"),
                            QStringLiteral("市役所")};
  for (int r = 0; r < 3; ++r) {
    rows[size_t(r)].StopName = names[r];
    rows[size_t(r)].TicketNo = qint16(r + 1);
    for (int k = 1; k <= dez4::kFareColumns; ++k) rows[size_t(r)].setFare(k, qint16(100 * (r + 1) + k));
  }
  return rows;
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 5 && args[1] == QLatin1String("--viewers"))
    return runViewers(args[2].toInt(), args[3].toInt(), QUrl(args[4]));
  const int changes = args.size() > 1 ? args[1].toInt() : 10000;

  QTemporaryDir dir;
  QFile data(dir.filePath(QStringLiteral("7.hy3")));
  if (!data.open(QIODevice::WriteOnly) || data.write(dez4::encodeFareFile(route())) < 0) return 1;
  data.close();

  dez4::Program program;
  program.settings().setText(QStringLiteral("FareDataFolder"), dir.path());
  program.start();
  dez4::RemoteBoard remote;
  if (!remote.listen(dez4::ServeAddress{QHostAddress(QHostAddress::LocalHost), 0})) return 1;
  remote.attach(program);
  dez4::frmCtl &panel = program.controlPanel();
  for (int key : {10, 7}) panel.CommandButton1(key)->click();
  panel.Command1(1)->click();  // route 7, with its three-second lamp test
  runFor(300);
  // As the board page connects: it runs the scroll itself.
  const QUrl boardSocket(
      QStringLiteral("ws://127.0.0.1:%1/ws/board?scroll=page").arg(remote.server().port()));

  auto startViewers = [&](QProcess &child, int count, int seconds) {
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--viewers"), QString::number(count),
                                                          QString::number(seconds), boardSocket.toString()});
    runUntil([&] { return remote.server().viewerCount() >= count; }, 10000);
  };

  // 0. What one board change costs the program: drawing and encoding it.
  {
    QElapsedTimer timer;
    timer.start();
    QImage drawn;
    for (int i = 0; i < 50; ++i) drawn = remote.bridge()->drawBoard();
    const double drawMs = double(timer.nsecsElapsed()) / 1e6 / 50;
    timer.restart();
    qsizetype bytes = 0;
    for (int i = 0; i < 50; ++i) {
      remote.server().setBoard(drawn);
      bytes = remote.server().boardMessageSize();
    }
    const double encodeMs = double(timer.nsecsElapsed()) / 1e6 / 50;
    timer.restart();
    for (int i = 0; i < 50; ++i) panel.DispData(1);
    const double dispMs = double(timer.nsecsElapsed()) / 1e6 / 50;
    std::printf(
        "one board change: DispData %.2f ms, drawing the board %.2f ms, packing it %.2f ms (%lld bytes)\n",
        dispMs, drawMs, encodeMs, static_cast<long long>(bytes));
  }

  // 0b. The bridge's wake-ups with a board page connected and nothing
  // changing: the board blanked (no name scrolls), nothing pressed.
  {
    QWebSocket idle;
    bool answered = false;
    QObject::connect(&idle, &QWebSocket::binaryMessageReceived, [&](const QByteArray &) { answered = true; });
    idle.open(boardSocket);
    runUntil([&] { return answered; }, 5000);
    panel.Check1()->click();
    runFor(500);
    const quint64 before = remote.bridge()->wakeUps();
    constexpr int kIdleMs = 3000;
    runFor(kIdleMs);
    std::printf("bridge wake-ups with a board page connected and nothing changing: %.1f per second\n",
                double(remote.bridge()->wakeUps() - before) * 1000.0 / kIdleMs);
    panel.Check1()->click();
    runFor(300);
    idle.close();
  }

  // 1. Stop change to decoded board in a page, with 20 more pages connected.
  QProcess load;
  startViewers(load, 20, 3600);
  QWebSocket page;
  int boardsDecoded = 0;
  QObject::connect(&page, &QWebSocket::binaryMessageReceived, [&](const QByteArray &m) {
    if (!m.startsWith('B')) return;
    if (!dez4::test::pictureIn(m).isNull()) ++boardsDecoded;
  });
  page.open(boardSocket);
  runUntil([&] { return boardsDecoded > 0; }, 5000);
  std::vector<double> latencies;
  for (int i = 0; i < 100; ++i) {
    const int before = boardsDecoded;
    QElapsedTimer timer;
    timer.start();
    panel.Command2(i % 2 == 0 ? 1 : 0)->click();
    if (!runUntil([&] { return boardsDecoded > before; }, 2000)) continue;
    latencies.push_back(double(timer.nsecsElapsed()) / 1e6);
    runFor(20);
  }
  std::sort(latencies.begin(), latencies.end());
  if (!latencies.empty())
    std::printf(
        "stop change to decoded board in a page (21 pages connected, %zu changes): median %.1f ms, "
        "95th %.1f ms, max %.1f ms\n",
        latencies.size(), latencies[latencies.size() / 2], latencies[latencies.size() * 95 / 100],
        latencies.back());
  page.close();

  // The same in a real browser page: from the press to the page's own time of
  // drawing the new board (both on this machine's wall clock, in ms).
  if (dez4::test::WebDriver::available()) {
    dez4::test::WebDriver browser;
    if (browser.start(QSize(1280, 720))) {
      browser.navigate(QStringLiteral("http://127.0.0.1:%1/").arg(remote.server().port()));
      browser.waitFor(QStringLiteral("return window.dez4Board.boards > 0;"));
      std::vector<double> drawn;
      for (int i = 0; i < 40; ++i) {
        const double before =
            browser.execute(QStringLiteral("return window.dez4Board.lastBoardDrawnAt;")).toDouble();
        const qint64 pressed = QDateTime::currentMSecsSinceEpoch();
        panel.Command2(i % 2 == 0 ? 1 : 0)->click();
        const QString newer =
            QStringLiteral("return window.dez4Board.lastBoardDrawnAt > %1;").arg(qint64(before));
        if (!browser.waitFor(newer, 3000)) continue;
        drawn.push_back(
            browser.execute(QStringLiteral("return window.dez4Board.lastBoardDrawnAt;")).toDouble() -
            double(pressed));
      }
      std::sort(drawn.begin(), drawn.end());
      if (!drawn.empty())
        std::printf(
            "stop change to the new board drawn in headless Chromium (%zu changes): median %.0f ms, max %.0f "
            "ms\n",
            drawn.size(), drawn[drawn.size() / 2], drawn.back());
    }
  }
  load.kill();
  load.waitForFinished();
  runUntil([&] { return remote.server().viewerCount() == 0; }, 5000);

  // 2. CPU while a name scrolls: alone, then with 20 board pages.
  panel.Command2(1)->click();
  runFor(500);
  const bool scrolling = program.board().ChimeiCtl()->isScrolling();
  auto cpuOver = [](int milliseconds) {
    const double start = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(milliseconds);
    return 100.0 * (cpuSeconds() - start) / (double(wall.nsecsElapsed()) / 1e9);
  };
  const double alone = cpuOver(5000);
  QProcess twenty;
  startViewers(twenty, 20, 12);
  const double withPages = cpuOver(10000);
  twenty.waitForFinished(10000);
  std::printf(
      "CPU while a name scrolls%s: %.2f %% of one core without pages, %.2f %% with 20 board pages "
      "(the pages cost %.2f %%)\n",
      scrolling ? "" : " (NOT scrolling)", alone, withPages, withPages - alone);

  // 2b. Side by side in one run: the program and one board page in headless
  // Chromium, while the same name scrolls.
  if (dez4::test::WebDriver::available()) {
    dez4::test::WebDriver browser;
    if (browser.start(QSize(1280, 720))) {
      browser.navigate(QStringLiteral("http://127.0.0.1:%1/").arg(remote.server().port()));
      browser.waitFor(QStringLiteral("return window.dez4Board.strips > 0;"));
      runFor(1000);
      // The scroll states the page took (a page of offsets counts its strip moves).
      const QString frames = QStringLiteral("return window.dez4Board.runs || window.dez4Board.frames || 0;");
      const double framesBefore = browser.execute(frames).toDouble();
      const double ownBefore = cpuSeconds(), pageBefore = descendantsCpuSeconds();
      QElapsedTimer wall;
      wall.start();
      runFor(10000);
      const double ownAfter = cpuSeconds(), pageAfter = descendantsCpuSeconds();
      const double secondsRun = double(wall.nsecsElapsed()) / 1e9;
      const double framesRun = browser.execute(frames).toDouble() - framesBefore;
      const double window = 100.0 * (ownAfter - ownBefore) / secondsRun;
      const double pageCpu = 100.0 * (pageAfter - pageBefore) / secondsRun;
      std::printf(
          "side by side while a name scrolls%s (%.0f s): the program (board window and server) %.2f %% of "
          "one "
          "core, the board page in headless Chromium (all its processes) %.2f %% (%.2f scroll "
          "messages a second); "
          "the page costs %.1f times the window\n",
          program.board().ChimeiCtl()->isScrolling() ? "" : " (NOT scrolling)", secondsRun, window, pageCpu,
          framesRun / secondsRun, window > 0 ? pageCpu / window : 0.0);
    }
  }

  // 3. Memory over many stop changes with 20 pages connected.
  QProcess memoryLoad;
  startViewers(memoryLoad, 20, 3600);
  std::printf("memory over %d stop changes with 20 pages:", changes);
  std::fflush(stdout);
  QElapsedTimer all;
  all.start();
  for (int i = 0; i <= changes; ++i) {
    if (i % (changes / 10 > 0 ? changes / 10 : 1) == 0) {
      runFor(50);
      std::printf(" %.1f", residentMiB());
      std::fflush(stdout);
    }
    panel.Command2(i % 2 == 0 ? 0 : 1)->click();
    QCoreApplication::processEvents();
  }
  std::printf(" MiB (%.1f s)\n", double(all.elapsed()) / 1000.0);
  memoryLoad.kill();
  memoryLoad.waitForFinished();
  return 0;
}
