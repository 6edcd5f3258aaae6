// Ticket plug-in benchmarks: drawing the bar-code sample's ticket as a stop
// change does (target: 5 ms or less), and reading the plug-in file afresh.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "platform/cp932.h"
#include "ticket/ticket_entry_points.h"
#include "ticket/ticket_plugin_reader.h"

namespace {

const QString kPlugin = QStringLiteral(DEZ4_SAMPLES "/plugins/barcode.4SP");

// The draw call of a stop change: the preview cleared, the ticket drawn.
void BM_DrawTicketWithBarcode(benchmark::State &state) {
  QImage surface(220, 93, QImage::Format_RGB32);
  const QByteArray stop = dez4::toCp932(QStringLiteral("市役所前・中央図書館入口"));
  std::int16_t number = 1;
  for (auto _ : state) {
    surface.fill(Qt::white);
    dez4::ZB4_DrawSeiriken(kPlugin, &surface, stop, "03-25-2009", "09:41:05", 12, number, number, 1);
    number = std::int16_t(number % 150 + 1);
    benchmark::DoNotOptimize(surface.constBits());
  }
}
BENCHMARK(BM_DrawTicketWithBarcode)->Unit(benchmark::kMillisecond);

// A plug-in read without the cache, as after the file has changed.
void BM_ReadPluginFile(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(dez4::readTicketPlugin(kPlugin));
}
BENCHMARK(BM_ReadPluginFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);  // fonts
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
