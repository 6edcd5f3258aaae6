// Setting a name: rasterising a 40-character name into the dot strip.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "display/chimei_ctl_c2.h"
#include "display/chimei_layout.h"
#include "display/dot_matrix_renderer.h"

namespace {

const QString kName =
    QStringLiteral("県立中央病院前東口バスターミナル行き市役所北口ニュータウン中央二丁目みなと公園前");

void BM_RasteriseName(benchmark::State &state) {
  Q_ASSERT(kName.size() == 40);
  dez4::DotMatrixRenderer renderer;
  for (auto _ : state) {
    const dez4::ChimeiLayout layout = dez4::layOutChimei(kName, true);
    QImage strip(layout.stripWidth, 56, QImage::Format_RGB32);
    strip.fill(0x101010);
    renderer.drawPrefix(strip, 1, 0, false, 0xFFB9FF79);
    for (int i = 0; i < layout.pieces.size(); ++i)
      renderer.drawPiece(strip, layout.pieceX(i), 0, layout.pieces.at(i), 2, false, 0xFFFFC080);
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
    benchmark::DoNotOptimize(ctl.strip().constBits());
  }
}
BENCHMARK(BM_SetChimei)->Unit(benchmark::kMillisecond);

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
