// What the board's accessibility costs: per stop change, and in frames of the
// stop-name line's scroll.
//
// The whole program runs (route 305 of samples/, section 1; the lamp test's
// pause skipped) and steps from stop to stop. Each stop change is followed by
// a quiet moment (kQuietMs) in which the gathering of the board's changes
// runs and a reader reads what changed. Printed per mode:
// - the gathering (the forty slot names built and compared, the one event
//   handed to Qt): mean and worst time per stop change (goal 1 ms);
// - with an in-process reader: its reading of the event's object, the line's
//   text and the forty slot names through Qt's interfaces;
// - the CPU time per stop change of the whole process and of the GUI thread
//   alone (the stop change itself, the gathering, answering the reader;
//   Qt's D-Bus traffic runs partly on a thread of its own);
// - the scroll of the longest name for a few seconds: frames per second, the
//   mean and worst time between two frames, and frames that came late
//   (more than 1.5 frame intervals after the one before).
//
// Modes, one process each:
//   off        the board's accessibility disconnected: the board as it was
//              without it (the baseline)
//   in-process the gathering, the event through Qt and a reader in the
//              process reading the interfaces (no AT-SPI bridge)
//   bridge     Qt's AT-SPI bridge active under a D-Bus session with
//              at-spi2-core's bus, and a real AT-SPI client (a11y_reader.py)
//              that reads every board event's object (the name a reader
//              speaks), or also the whole board after each event; or no
//              client at all (the bridge on, nobody listening)
// With no mode it runs them all: off and in-process on the offscreen
// platform, then off and bridge (with either reader) on an X server of its
// own (Xvfb), each in a D-Bus session of its own (a11y_bridge_session.sh),
// and prints the figures.
//   bench_a11y [--mode off|in-process|bridge] [stop changes=120] [scroll seconds=3]
#include <time.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "app/accessible_board.h"
#include "app/form1.h"
#include "app/frm_ctl.h"
#include "app/program.h"
#include "bench/cpu_time.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "platform/system_services.h"
#include "settings/settings.h"

namespace {

using dez4::bench::cpuSeconds;

// The CPU time of the calling thread (the GUI thread: what holds the frames).
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// After a stop change: long enough for the gathering (50 ms) and a reader's
// questions to be answered.
constexpr int kQuietMs = 150;
// The sample route's longest name, which scrolls.
constexpr int kLongNameRow = 8;

struct Figures {
  std::vector<double> gatherUs;
  std::vector<double> readUs;
  double cpuMsPerStop = 0;
  double threadCpuMsPerStop = 0;
  double framesPerSecond = 0;
  double meanFrameGapMs = 0;
  double worstFrameGapMs = 0;
  int lateFrames = 0;
  int frames = 0;
};

double mean(const std::vector<double> &v) {
  return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}
double worst(const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Lets the program run (and idle) for a while, as its event loop does.
void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// Times between painted frames of the line.
class FrameClock : public QObject {
 public:
  std::vector<double> gapsMs;
  bool counting = false;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::Paint || !counting) return false;
    if (last_.isValid()) gapsMs.push_back(double(last_.nsecsElapsed()) / 1e6);
    last_.start();
    return false;
  }
  void start() {
    gapsMs.clear();
    last_.invalidate();
    counting = true;
  }

 private:
  QElapsedTimer last_;
};

// What a screen reader in the process does on an event: it reads the
// changed object, then the line and the forty slots again.
int readBoard(QObject *changedObject, dez4::Form1 &board) {
  int characters = 0;
  if (QAccessibleInterface *changed = QAccessible::queryAccessibleInterface(changedObject))
    characters += int(changed->text(QAccessible::Name).size());
  QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&board);
  if (!window) return characters;
  for (int i = 0; i < window->childCount(); ++i) {
    QAccessibleInterface *child = window->child(i);
    if (!child) continue;
    characters += int(child->text(QAccessible::Name).size());
    if (QAccessibleTextInterface *text = child->textInterface())
      characters += int(text->text(0, text->characterCount()).size());
  }
  return characters;
}

int measure(const QString &mode, int stopChanges, double scrollSeconds) {
  // The lamp test's three seconds are not what is measured.
  dez4::setSystemHooks({[](int) {}, {}, {}});
  dez4::Program program;
  program.start();
  QCoreApplication::processEvents();
  program.settings().setText(QStringLiteral("FareDataFolder"), QStringLiteral(DEZ4_SAMPLES));
  program.settings().setListIndex(QStringLiteral("StopNameTsugiwaMode"), 1);
  dez4::Form1 &board = program.board();
  dez4::frmCtl &panel = program.controlPanel();
  dez4::BoardAccessibility &a11y = program.boardAccessibility();

  Figures figures;
  if (mode == QLatin1String("off")) {
    QObject::disconnect(board.ChimeiCtl(), nullptr, &a11y, nullptr);
    for (int slot = 1; slot <= dez4::Form1::kSlotCount; ++slot)
      QObject::disconnect(board.Degit(slot), nullptr, &a11y, nullptr);
  } else {
    const bool inProcessReader = mode == QLatin1String("in-process");
    a11y.setEventSink([&, inProcessReader](QAccessibleEvent *event) {
      QAccessible::updateAccessibility(event);
      if (!inProcessReader) return;
      // The reader reads after the event is out, as a reader does, so its
      // time is not the gathering's.
      QTimer::singleShot(0, &a11y, [&, changed = event->object()] {
        QElapsedTimer read;
        read.start();
        readBoard(changed, board);
        figures.readUs.push_back(double(read.nsecsElapsed()) / 1e3);
      });
    });
    // The gathering as the program runs it, after kGatherMs, timed.
    a11y.setTurnScheduler([&](std::function<void()> run) {
      QTimer::singleShot(dez4::BoardAccessibility::kGatherMs, &a11y, [&, run = std::move(run)] {
        QElapsedTimer gather;
        gather.start();
        run();
        figures.gatherUs.push_back(double(gather.nsecsElapsed()) / 1e3);
      });
    });
  }

  const dez4::RouteSettingResult set = panel.keypadRouteSetting(QStringLiteral("305"), QStringLiteral("1"));
  if (!set.message.isEmpty()) {
    std::fprintf(stderr, "route 305 could not be set: %s\n", qPrintable(set.message));
    return 1;
  }
  runFor(kQuietMs);
  figures.gatherUs.clear();
  figures.readUs.clear();

  // Forward to the end of the route and back, as often as asked.
  const int rows = 26;
  int row = 1;
  int direction = 1;
  const double cpuStart = cpuSeconds();
  const double threadStart = threadCpuSeconds();
  for (int i = 0; i < stopChanges; ++i) {
    if (row + direction < 1 || row + direction > rows) direction = -direction;
    panel.Command2(direction > 0 ? 1 : 0)->click();
    row += direction;
    runFor(kQuietMs);
  }
  figures.cpuMsPerStop = 1e3 * (cpuSeconds() - cpuStart) / stopChanges;
  figures.threadCpuMsPerStop = 1e3 * (threadCpuSeconds() - threadStart) / stopChanges;

  // The scroll: to the longest name and watch its frames.
  while (row != kLongNameRow) {
    const int step = row < kLongNameRow ? 1 : -1;
    panel.Command2(step > 0 ? 1 : 0)->click();
    row += step;
    runFor(kQuietMs);
  }
  FrameClock clock;
  board.ChimeiCtl()->installEventFilter(&clock);
  runFor(300);
  clock.start();
  QElapsedTimer wall;
  wall.start();
  // A reader in the process asks for the line's text ten times a second
  // while it scrolls, as a review of the board would.
  QTimer review;
  if (mode == QLatin1String("in-process")) {
    QObject::connect(&review, &QTimer::timeout, [&] {
      if (QAccessibleInterface *line = QAccessible::queryAccessibleInterface(board.ChimeiCtl()))
        if (QAccessibleTextInterface *text = line->textInterface()) text->text(0, text->characterCount());
    });
    review.start(100);
  }
  runFor(int(scrollSeconds * 1000));
  clock.counting = false;
  review.stop();
  const double elapsed = double(wall.nsecsElapsed()) / 1e9;
  figures.frames = int(clock.gapsMs.size()) + 1;
  figures.framesPerSecond = figures.frames / elapsed;
  figures.meanFrameGapMs = mean(clock.gapsMs);
  figures.worstFrameGapMs = worst(clock.gapsMs);
  figures.lateFrames = int(std::count_if(clock.gapsMs.begin(), clock.gapsMs.end(), [](double gap) {
    return gap > 1.5 * dez4::ChimeiCtl_C2::kFrameIntervalMs;
  }));

  std::printf("mode: %s, platform: %s, accessibility active: %s, line scrolling: %s\n", qPrintable(mode),
              qPrintable(QGuiApplication::platformName()), QAccessible::isActive() ? "yes" : "no",
              board.ChimeiCtl()->isScrolling() ? "yes" : "no");
  if (!figures.gatherUs.empty())
    std::printf("gathering per stop change: mean %.1f us, worst %.1f us (%zu gatherings)\n",
                mean(figures.gatherUs), worst(figures.gatherUs), figures.gatherUs.size());
  if (!figures.readUs.empty())
    std::printf("in-process reader per event: mean %.1f us, worst %.1f us\n", mean(figures.readUs),
                worst(figures.readUs));
  std::printf("CPU per stop change (whole process, %d changes): %.3f ms\n", stopChanges,
              figures.cpuMsPerStop);
  std::printf("GUI thread CPU per stop change: %.3f ms\n", figures.threadCpuMsPerStop);
  std::printf("scroll: %d frames in %.1f s, %.1f frames/s, gap mean %.2f ms, worst %.2f ms, late %d\n",
              figures.frames, elapsed, figures.framesPerSecond, figures.meanFrameGapMs,
              figures.worstFrameGapMs, figures.lateFrames);
  return 0;
}

// --- running every mode ------------------------------------------------------

QString runChild(const QString &program, const QStringList &arguments, const QProcessEnvironment &env) {
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(program, arguments);
  if (!child.waitForFinished(180000)) {
    child.kill();
    child.waitForFinished(5000);
    return QStringLiteral("(did not end in time)\n");
  }
  return QString::fromLocal8Bit(child.readAllStandardOutput());
}

double figure(const QString &output, const char *pattern) {
  const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(pattern)).match(output);
  return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

void printComparison(const char *what, const QString &off, const QString &on) {
  const double cpuOff = figure(off, "CPU per stop change[^:]*: ([0-9.]+) ms");
  const double cpuOn = figure(on, "CPU per stop change[^:]*: ([0-9.]+) ms");
  const double threadOff = figure(off, "GUI thread CPU per stop change: ([0-9.]+) ms");
  const double threadOn = figure(on, "GUI thread CPU per stop change: ([0-9.]+) ms");
  const double fpsOff = figure(off, "([0-9.]+) frames/s");
  const double fpsOn = figure(on, "([0-9.]+) frames/s");
  const double lateOff = figure(off, "late ([0-9]+)");
  const double lateOn = figure(on, "late ([0-9]+)");
  const double gather = figure(on, "gathering per stop change: mean ([0-9.]+) us");
  const double gatherWorst = figure(on, "gathering per stop change: mean [0-9.]+ us, worst ([0-9.]+) us");
  std::printf("-- %s\n", what);
  std::printf("gathering per stop change: mean %.3f ms, worst %.3f ms (goal 1 ms)\n", gather / 1e3,
              gatherWorst / 1e3);
  std::printf("CPU per stop change: off %.3f ms, on %.3f ms, accessibility adds %.3f ms (goal 1 ms)\n",
              cpuOff, cpuOn, cpuOn - cpuOff);
  std::printf("GUI thread CPU per stop change: off %.3f ms, on %.3f ms, accessibility adds %.3f ms\n",
              threadOff, threadOn, threadOn - threadOff);
  std::printf("scroll: off %.1f frames/s with %d late, on %.1f frames/s with %d late\n", fpsOff, int(lateOff),
              fpsOn, int(lateOn));
}

int measureAll(const QStringList &arguments) {
  const QString self = QCoreApplication::applicationFilePath();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
  std::printf("== offscreen, accessibility off\n");
  const QString off =
      runChild(self, QStringList{QStringLiteral("--mode"), QStringLiteral("off")} + arguments, env);
  std::printf("%s", qPrintable(off));
  std::printf("== offscreen, Qt's in-process interfaces and a reader in the process\n");
  const QString inProcess =
      runChild(self, QStringList{QStringLiteral("--mode"), QStringLiteral("in-process")} + arguments, env);
  std::printf("%s", qPrintable(inProcess));
  printComparison("in-process, against off", off, inProcess);

  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  const QString session = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
  if (xvfb.isEmpty() || session.isEmpty()) {
    std::printf("== bridge: not measured (needs Xvfb and dbus-run-session: scripts/setup-deps)\n");
    return 0;
  }
  // The server picks a free display and writes its number.
  QProcess server;
  server.setStandardErrorFile(QProcess::nullDevice());
  server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp")});
  QString display;
  QElapsedTimer wait;
  wait.start();
  while (display.isEmpty() && wait.elapsed() < 10000 && server.state() != QProcess::NotRunning) {
    server.waitForReadyRead(200);
    display = QString::fromLatin1(server.readAllStandardOutput()).trimmed();
  }
  if (display.isEmpty()) {
    std::printf("== bridge: not measured (Xvfb did not start)\n");
    server.kill();
    server.waitForFinished(5000);
    return 0;
  }
  QTemporaryDir home;
  QDir(home.path()).mkpath(QStringLiteral("runtime"));
  QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + display);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
  const QString script = QStringLiteral(DEZ4_BENCH_SOURCE "/a11y_bridge_session.sh");
  const QString reader = QStringLiteral(DEZ4_BENCH_SOURCE "/a11y_reader.py");

  std::printf("== X (Xvfb :%s), accessibility off\n", qPrintable(display));
  const QString xOff =
      runChild(session,
               QStringList{QStringLiteral("--"), QStringLiteral("bash"), script, QStringLiteral("off"),
                           reader, self, QStringLiteral("--mode"), QStringLiteral("off")} +
                   arguments,
               env);
  std::printf("%s", qPrintable(xOff));
  const auto measureBridge = [&](const char *what, const QString &reading) {
    std::printf("== X, Qt's AT-SPI bridge and a reader on the accessibility bus that %s\n", what);
    const QString bridge =
        runChild(session,
                 QStringList{QStringLiteral("--"), QStringLiteral("bash"), script, reading, reader, self,
                             QStringLiteral("--mode"), QStringLiteral("bridge")} +
                     arguments,
                 env);
    std::printf("%s", qPrintable(bridge));
    printComparison(qPrintable(QStringLiteral("bridge, reader that %1, against off on the same X server")
                                   .arg(QString::fromLatin1(what))),
                    xOff, bridge);
    const double added = figure(bridge, "CPU per stop change[^:]*: ([0-9.]+) ms") -
                         figure(xOff, "CPU per stop change[^:]*: ([0-9.]+) ms");
    const double names = figure(bridge, "([0-9]+) names read");
    const double events = figure(bridge, "reader: ([0-9]+) board events");
    if (names > 0 && events > 0)
      std::printf(
          "names the reader asked for per stop change: %.1f; the program's added CPU per name asked "
          "for (the event's share included): %.3f ms\n",
          names / events, added / (names / events));
  };
  measureBridge("is not there (nobody listens)", QStringLiteral("quiet"));
  measureBridge("reads the changed object", QStringLiteral("changed"));
  measureBridge("re-reads the whole board", QStringLiteral("board"));
  // The accessibility bus's launcher also speaks to the X server; it ends a
  // moment after its session.
  QThread::msleep(500);
  server.terminate();
  server.waitForFinished(5000);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3 || QByteArray(argv[1]) != "--mode") {
    QCoreApplication app(argc, argv);
    return measureAll(app.arguments().mid(1));
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString mode = QString::fromLatin1(argv[2]);
  const int stopChanges = argc > 3 ? std::max(1, std::atoi(argv[3])) : 120;
  const double scrollSeconds = argc > 4 ? std::atof(argv[4]) : 3.0;
  return measure(mode, stopChanges, scrollSeconds);
}
