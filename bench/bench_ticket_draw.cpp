// Ticket plug-in benchmarks: drawing the bar-code sample's ticket as a stop
// change does (target: 5 ms or less), reading the plug-in file afresh, and
// the worst plug-in the documented bounds allow: 500 QR codes filling the
// 256 KiB file, drawn at a stop change (target: 50 ms or less), with data
// that stays the same from stop to stop and with data that all changes.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "platform/cp932.h"
#include "route/route_operation.h"
#include "settings/settings.h"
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

// The largest plug-in within the bounds: 500 QR codes (the most layout
// items), each with as much data as the 256 KiB file leaves room for,
// spread over a 1000 x 1000 preview. With perStop the data of every code
// holds the ticket number, so every code changes at every stop.
QString writeWorstPlugin(const QTemporaryDir &dir, bool perStop) {
  QByteArray toml =
      "format = \"dez4-ticket 1\"\n[info]\nPrevWidth = 1000\nPrevHeight = 1000\nCanBarcode = 1\n";
  const int items = 500;
  const int room = int((256 * 1024 - toml.size()) / items);
  for (int i = 0; i < items; ++i) {
    QByteArray item =
        "[[layout]]\nkind = \"barcode\"\nsymbology = \"qr\"\nx = " + QByteArray::number(i % 25 * 40) +
        "\ny = " + QByteArray::number(i / 25 * 50) + "\nmodule = 1\ndata = \"";
    QByteArray data = QByteArray::number(i) + (perStop ? "-{number}-" : "-");
    const int fill = room - int(item.size()) - int(data.size()) - 3;
    for (int k = 0; k < fill; ++k) data += char('A' + (i + k) % 26);
    toml += item + data + "\"\n\n";
  }
  const QString path =
      dir.filePath(perStop ? QStringLiteral("worst_per_stop.4SP") : QStringLiteral("worst.4SP"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(toml) != toml.size()) return {};
  return path;
}

// warm: drawn until every code is in the cache before the timing starts
// (the codes that stay the same cost nothing after the first stop changes).
void drawWorst(benchmark::State &state, bool perStop, bool warm) {
  QTemporaryDir dir;
  const QString plugin = writeWorstPlugin(dir, perStop);
  dez4::PlgInfo info;
  if (plugin.isEmpty() || dez4::ZB4_GetPlgInfo(plugin, info) == 0) {
    state.SkipWithError("the worst plug-in is not taken");
    return;
  }
  QImage surface(1000, 1000, QImage::Format_RGB32);
  const QByteArray stop = dez4::toCp932(QStringLiteral("市役所前"));
  std::int16_t number = 1;
  auto draw = [&] {
    surface.fill(Qt::white);
    dez4::ZB4_DrawSeiriken(plugin, &surface, stop, "03-25-2009", "09:41:05", 12, number, number, 1);
    number = std::int16_t(number % 150 + 1);
  };
  for (int i = 0; warm && i < 100; ++i) draw();
  for (auto _ : state) {
    draw();
    benchmark::DoNotOptimize(surface.constBits());
  }
}

// The first stop changes after the plug-in is chosen: each encodes its
// budget of new codes.
void BM_DrawWorstPluginFirstStops(benchmark::State &state) { drawWorst(state, false, false); }
BENCHMARK(BM_DrawWorstPluginFirstStops)->Unit(benchmark::kMillisecond)->Iterations(10);
void BM_DrawWorstPluginSameData(benchmark::State &state) { drawWorst(state, false, true); }
BENCHMARK(BM_DrawWorstPluginSameData)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_DrawWorstPluginDataPerStop(benchmark::State &state) { drawWorst(state, true, false); }
BENCHMARK(BM_DrawWorstPluginDataPerStop)->Unit(benchmark::kMillisecond)->Iterations(10);

// The board update of a stop change with the preview on, the drawing made on
// a picture as the control panel's preview does (the board's own elements are
// left out): it must stay well within one frame (16.7 ms).
class PreviewOnlyHost : public dez4::RouteOperationHost {
 public:
  void setSlotValue(int, const dez4::DegitValue &) override {}
  void resetSlot(int, bool) override {}
  int tsugiwaMode() const override { return 0; }
  void setTsugiwaMode(int) override {}
  void setChimei(const QString &) override {}
  void clearTicketPreview() override { preview.fill(Qt::white); }
  void drawTicket(const dez4::TicketDrawRequest &r) override {
    dez4::ZB4_DrawSeiriken(r.pluginPath, &preview, r.stopName, r.dateText, r.timeText, r.routeNo, r.ticketNo,
                           r.row, r.companyPosition);
  }
  bool lateNightFare() const override { return false; }
  int ticketCompanyPosition() const override { return 1; }
  void loadBroadcastData(const QString &, const QString &) override {}
  void enableStopControls() override {}

  QImage preview{220, 93, QImage::Format_RGB32};
};

void BM_StopChangeWithPreview(benchmark::State &state) {
  dez4::Settings settings;
  settings.setChecked(QStringLiteral("UseTicketPreview"), true);
  settings.setText(QStringLiteral("TicketPluginFile"), kPlugin);
  dez4::RouteState route;
  route.RouteNo = QStringLiteral("12");
  route.SectionNo = 1;
  route.RowCount = 15;
  for (int r = 1; r <= 15; ++r) {
    route.fareTable.row(r).StopName = QStringLiteral("停留所%1").arg(r);
    route.fareTable.row(r).TicketNo = std::int16_t(r);
  }
  PreviewOnlyHost host;
  dez4::RouteOperation operation(route, settings, host);
  int row = 1;
  for (auto _ : state) {
    operation.DispData(row);
    row = row % 15 + 1;
    benchmark::DoNotOptimize(host.preview.constBits());
  }
}
BENCHMARK(BM_StopChangeWithPreview)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);  // fonts
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
