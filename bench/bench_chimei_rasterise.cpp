// Setting a name: rasterising a 40-character name into the dot strip, and the
// longest name a fare data file can hold (65,535 bytes), which must show within
// 50 ms of SetChimei and cost at most 10 MB while it scrolls.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include "bench/process_memory.h"
#include "display/chimei_ctl_c2.h"
#include "display/chimei_layout.h"
#include "display/dot_matrix_renderer.h"
#include "platform/cp932.h"

namespace {

const QString kName =
    QStringLiteral("県立中央病院前東口バスターミナル行き市役所北口ニュータウン中央二丁目みなと公園前");

using dez4::bench::resetPeakMemory;
using dez4::bench::statusMb;

void BM_RasteriseName(benchmark::State &state) {
  Q_ASSERT(kName.size() == 40);
  dez4::DotMatrixRenderer renderer;
  for (auto _ : state) {
    const dez4::ChimeiLayout layout = dez4::layOutChimei(kName, true);
    QImage strip(layout.stripWidth, 56, QImage::Format_RGB32);
    strip.fill(0x101010);
    renderer.drawPrefix(strip, 1, 0, false, 0xFFB9FF79);
    for (int i = 0; i < layout.pieceCount(); ++i)
      renderer.drawPiece(strip, layout.pieceX(i), 0, layout.piece(i), 2, false, 0xFFFFC080);
    benchmark::DoNotOptimize(strip.constBits());
  }
}
BENCHMARK(BM_RasteriseName)->Unit(benchmark::kMillisecond);

// The whole SetChimei call of the board's line, event passes and scroll start included.
void BM_SetChimei(benchmark::State &state) {
  dez4::ChimeiCtl_C2 ctl;
  ctl.setTsugiwaMode(1);
  for (auto _ : state) {
    ctl.SetChimei(kName);
    benchmark::DoNotOptimize(ctl.stripWidth());
  }
}
BENCHMARK(BM_SetChimei)->Unit(benchmark::kMillisecond);

// 32,767 kanji and a digit: 65,535 code page 932 bytes. The time is SetChimei
// and the first picture of the line; the memory counters are the growth of
// the process over that (shown_) and over a scroll through the whole strip.
void BM_SetChimeiLongestName(benchmark::State &state) {
  QString name;
  while (name.size() < 32767) name += kName;
  name.truncate(32767);
  name += u'1';
  if (dez4::toCp932(name).size() != 65535) state.SkipWithError("the name is not 65,535 bytes");
  double shownGrowth = 0, scrollGrowth = 0;
  for (auto _ : state) {
    qint64 now = 0;
    dez4::ChimeiCtl_C2 ctl;
    ctl.setMonotonicClock([&now] { return now; });
    ctl.setTsugiwaMode(1);
    ctl.setScrollStartWait(0);
    ctl.setSpeed(2000);
    const double before = statusMb("VmRSS:");
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    ctl.SetChimei(name);
    benchmark::DoNotOptimize(ctl.grab());
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    shownGrowth = statusMb("VmHWM:") - before;
    // At the top speed a 100 ms frame moves 24,000 pixels: the whole strip in about 74 frames.
    for (int frame = 0; frame < 80 && ctl.isScrolling(); ++frame) {
      now += 100;
      ctl.advanceScroll();
      benchmark::DoNotOptimize(ctl.grab());
    }
    scrollGrowth = statusMb("VmHWM:") - before;
  }
  state.counters["shown_peak_grown_MB"] = shownGrowth;
  state.counters["scroll_peak_grown_MB"] = scrollGrowth;
}
BENCHMARK(BM_SetChimeiLongestName)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
