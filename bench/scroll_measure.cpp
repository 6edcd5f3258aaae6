// Scrolls a 20-character name on the board's line for a while and prints the
// platform it ran on (Qt's offscreen one unless QT_QPA_PLATFORM says
// otherwise: no real screen, so the frames are drawn but never shown), the
// frames drawn, the frame rate, the pixels the strip moved per second and the
// CPU time used as a percentage of one core.
//   bench_chimei_scroll [seconds=10] [speed=1] [pause ms=0]
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <cstdio>

#include "bench/cpu_time.h"
#include "display/chimei_ctl_c2.h"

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

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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
  return 0;
}
