// The options dialog: showing it the first time (it is created hidden at the
// start of the program, so this is showing and painting only; goal 100 ms),
// and SetProp on the whole board (forty labels, forty-two digit elements,
// the stop-name line and the backlight; goal 5 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "app/program.h"
#include "settings/settings.h"

namespace {

dez4::Program *program = nullptr;

void BM_SetProp(benchmark::State &state) {
  dez4::Settings &settings = program->settings();
  int flip = 0;
  for (auto _ : state) {
    // A change each time, so that every element really redraws.
    settings.setColor(QStringLiteral("DigitLitColor"), (++flip & 1) ? 0x72D2F8 : 0x0000FF);
    settings.setListIndex(QStringLiteral("TicketNumberStyle"), flip % 12);
    program->options().SetProp();
  }
}
BENCHMARK(BM_SetProp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QElapsedTimer created;
  created.start();
  dez4::Program theProgram;
  theProgram.start();
  QCoreApplication::processEvents();
  const double startMs = double(created.nsecsElapsed()) / 1e6;
  program = &theProgram;

  // The first showing: the dialog appears and paints its first page.
  QElapsedTimer shown;
  shown.start();
  theProgram.options().show();
  QCoreApplication::processEvents();
  theProgram.options().repaint();
  const double showMs = double(shown.nsecsElapsed()) / 1e6;
  theProgram.options().hide();
  std::printf("program start-up with the options dialog created hidden: %.1f ms\n", startMs);
  std::printf("options dialog shown and painted the first time: %.1f ms (goal 100 ms)\n", showMs);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
