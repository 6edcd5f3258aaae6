// Scrolls a 20-character name on the board's line for a while on the
// offscreen platform and prints the frames drawn, the frame rate and the CPU
// time used as a percentage of one core.
//   bench_chimei_scroll [seconds=10] [speed=1] [pause ms=0]
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <cstdio>

#include "display/chimei_ctl_c2.h"

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class PaintCounter : public QObject {
 public:
  int frames = 0;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) ++frames;
    return false;
  }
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
  PaintCounter counter;
  ctl->installEventFilter(&counter);

  // Let the window settle before measuring.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 200) app.processEvents();

  ctl->SetChimei(QStringLiteral("県立中央病院前東口バスターミナル北側乗場"));
  counter.frames = 0;
  const double cpuStart = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &app, &QApplication::quit);
  app.exec();
  const double elapsed = double(wall.nsecsElapsed()) / 1e9;
  const double cpu = cpuSeconds() - cpuStart;
  const int frames = counter.frames;

  std::printf("scrolled %.1f s at Speed %d, pause %d ms, strip %d px\n", elapsed, speed, pause,
              ctl->stripWidth());
  std::printf("frames drawn: %d\n", frames);
  std::printf("frames per second: %.1f\n", frames / elapsed);
  std::printf("CPU: %.2f %% of one core\n", 100.0 * cpu / elapsed);
  return 0;
}
