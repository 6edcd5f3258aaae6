// Scrolls a 20-character name on the board's line for a while and prints the
// platform it ran on (Qt's offscreen one unless QT_QPA_PLATFORM says
// otherwise: no real screen, so the frames are drawn but never shown), the
// frames drawn, the frame rate, the pixels the strip moved per second and the
// CPU time used as a percentage of one core.
//   bench_chimei_scroll [seconds=10] [speed=1] [pause ms=0]
//   bench_chimei_scroll --both [seconds] [speed] [pause ms]
// With --both it measures itself twice, on the offscreen platform and on X
// (a virtual X screen of its own, started with Xvfb), and prints the two
// shares of a core and their ratio, so that the cost of showing the frames
// on a real display stands beside the cost of drawing them, and the X
// server's own share while it showed them.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "bench/cpu_time.h"
#include "display/chimei_ctl_c2.h"
#include "platform/window_updates.h"

namespace {

using dez4::bench::cpuSeconds;

// Counts the frames painted and the pixels the strip moved between them; a
// jump back to the start of the strip is no movement.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(const dez4::ChimeiCtl_C2 &line) : line_(line), lastLeft_(line.stripLeft()) {}
  int frames = 0;
  long long pixelsMoved = 0;
  void restart() {
    frames = 0;
    pixelsMoved = 0;
    lastLeft_ = line_.stripLeft();
  }
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::Paint) return false;
    ++frames;
    const int left = line_.stripLeft();
    if (left < lastLeft_) pixelsMoved += lastLeft_ - left;
    lastLeft_ = left;
    return false;
  }

 private:
  const dez4::ChimeiCtl_C2 &line_;
  int lastLeft_;
};

// Runs this program again with the measuring arguments on the given platform
// and environment; its output, and the share of a core it printed (-1 if none).
double measureChild(const QString &program, const QStringList &arguments, const QProcessEnvironment &env) {
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(program, arguments);
  child.waitForFinished(-1);
  const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
  std::printf("%s", qPrintable(output));
  const QRegularExpressionMatch cpu = QRegularExpression(QStringLiteral("CPU: ([0-9.]+) %")).match(output);
  return cpu.hasMatch() ? cpu.captured(1).toDouble() : -1;
}

// The CPU seconds a process of ours has used so far (Linux: /proc), or -1.
double processCpuSeconds(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray line = stat.readAll();
  // The fields after the command's closing parenthesis; utime and stime are
  // the 14th and 15th of the line.
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return -1;
  return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

int measureBoth(const QStringList &arguments) {
  const QString self = QCoreApplication::applicationFilePath();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  std::printf("== offscreen\n");
  const double offscreen = measureChild(self, arguments, env);

  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) {
    std::printf("== X: not measured (no Xvfb; apt-get install xvfb)\n");
    return 0;
  }
  // A display number nobody uses.
  int display = 90;
  while (display < 200 && QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display))) ++display;
  QProcess server;
  server.setStandardOutputFile(QProcess::nullDevice());
  server.setStandardErrorFile(QProcess::nullDevice());
  server.start(xvfb, {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  QElapsedTimer wait;
  wait.start();
  while (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)) && wait.elapsed() < 5000)
    QThread::msleep(20);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
  std::printf("== X (Xvfb :%d)\n", display);
  const double serverStart = processCpuSeconds(server.processId());
  QElapsedTimer run;
  run.start();
  const double x = measureChild(self, arguments, env);
  // The server draws what the window sends: its share shows whether a change
  // only moved work from the window to the server. Counted over the whole
  // run, the window's start included.
  const double serverCpu = processCpuSeconds(server.processId()) - serverStart;
  if (serverStart >= 0)
    std::printf("X server over the run: %.2f %% of one core\n",
                100.0 * serverCpu / (double(run.elapsed()) / 1000));
  server.terminate();
  server.waitForFinished(5000);
  if (offscreen > 0 && x > 0) std::printf("X / offscreen: %.2f\n", x / offscreen);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 1 && QByteArray(argv[1]) == "--both") {
    QCoreApplication app(argc, argv);
    return measureBoth(app.arguments().mid(2));
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // As the program does.
  dez4::sendWindowUpdatesOverTheConnection();
  QApplication app(argc, argv);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const int speed = argc > 2 ? std::atoi(argv[2]) : 1;
  const int pause = argc > 3 ? std::atoi(argv[3]) : 0;

  std::unique_ptr<dez4::ChimeiCtl_C2> ctl(dez4::ChimeiCtl_C2::fromStoredLayout({{"ForeColor", 0x80C0FF}}));
  ctl->setBackColor(0x101010);
  ctl->setSpeed(std::int16_t(speed));
  ctl->setScrollStartWait(pause);
  ctl->setTsugiwaMode(1);
  ctl->show();
  PaintCounter counter(*ctl);
  ctl->installEventFilter(&counter);

  // Let the window settle before measuring.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 200) app.processEvents();

  ctl->SetChimei(QStringLiteral("県立中央病院前東口バスターミナル北側乗場"));
  counter.restart();
  const double cpuStart = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &app, &QApplication::quit);
  app.exec();
  const double elapsed = double(wall.nsecsElapsed()) / 1e9;
  const double cpu = cpuSeconds() - cpuStart;
  const int frames = counter.frames;

  std::printf("platform: %s%s\n", qPrintable(QGuiApplication::platformName()),
              QGuiApplication::platformName() == QLatin1String("offscreen")
                  ? " (no real screen: frames are drawn but not shown)"
                  : "");
  std::printf("scrolled %.1f s at Speed %d, pause %d ms, strip %d px\n", elapsed, speed, pause,
              ctl->stripWidth());
  std::printf("frames drawn: %d\n", frames);
  std::printf("frames per second: %.1f\n", frames / elapsed);
  std::printf("pixels moved per second: %.1f (the scroll's pace is %d)\n",
              double(counter.pixelsMoved) / elapsed, 120 * speed);
  std::printf("CPU: %.2f %% of one core\n", 100.0 * cpu / elapsed);
  if (frames > 0) std::printf("CPU per frame: %.1f us\n", 1e6 * cpu / frames);
  return 0;
}
