// The names file: reading a full one (20,000 lines, just under 1 MiB) from
// the file, and the turn of the stop-name line to an English name while it
// scrolls (the frame that turns, against an ordinary frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "display/chimei_ctl_c2.h"
#include "route/stop_names.h"

namespace {

QByteArray fullNamesFile() {
  QByteArray file = "# 停留所名 / stop names\n";
  for (int i = 1; i < dez4::kMaxNamesLines; ++i)
    file += dez4::stopNamesLine(QStringLiteral("停留所%1丁目").arg(i), QStringLiteral("en"),
                                QStringLiteral("Stop %1-chome").arg(i));
  return file;
}

void BM_ReadNamesFile(benchmark::State &state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("names.csv"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  const QByteArray bytes = fullNamesFile();
  file.write(bytes);
  file.close();
  int size = 0;
  for (auto _ : state) {
    const dez4::StopNames names = dez4::StopNames::fromFile(path);
    size = names.size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["entries"] = size;
  state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadNamesFile)->Unit(benchmark::kMillisecond);

// One frame of a long name's scroll: the ordinary frame, and the frame at the
// end of a pass that turns the line to the English name (its first tile drawn).
void BM_ScrollFrame(benchmark::State &state) {
  const bool turning = state.range(0) != 0;
  dez4::ChimeiCtl_C2 ctl;
  qint64 now = 0;
  ctl.setMonotonicClock([&now] { return now; });
  ctl.setTsugiwaMode(2);
  ctl.setSpeed(1);
  for (auto _ : state) {
    state.PauseTiming();
    ctl.setSecondName(turning ? QStringLiteral("Prefectural Central Hospital East Gate Bus Terminal")
                              : QString());
    ctl.SetChimei(QStringLiteral("県立中央病院前東口バスターミナル北側乗場"));
    // Up to just before the pass ends.
    const qint64 passMs = 1500 + qint64(1000.0 * (ctl.stripWidth() + 432) / 120.0);
    for (now = 0; now < passMs - 40; now += 16) ctl.advanceScroll();
    state.ResumeTiming();
    for (int i = 0; i < 5; ++i) {
      now += 16;
      ctl.advanceScroll();
    }
  }
  state.counters["turned"] = ctl.showingSecondName() ? 1 : 0;
}
BENCHMARK(BM_ScrollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
