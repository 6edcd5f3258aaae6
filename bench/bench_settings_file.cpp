// LoadSettings and SaveSettings of a full settings file (every text filled,
// Japanese folders) on the real windows, offscreen; and the window-free part
// alone: reading the bytes into records and writing them. Target: LoadSettings
// and SaveSettings at most 5 ms each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "app/program.h"
#include "settings/settings_file_format.h"

namespace {

using namespace dez4;

// A program whose every setting holds a text or value of its own, saved once
// so that a full file exists.
struct Fixture {
  QTemporaryDir dir;
  Program program;

  Fixture() {
    program.settingsFile().setPath(dir.filePath(QStringLiteral("dez4.in4")));
    program.start();
    Settings &s = program.settings();
    int i = 0;
    for (const QString &name : s.names()) {
      if (s.kind(name) == Settings::Kind::Text)
        s.setText(name, QStringLiteral("D:/路線バス/系統データ/ファイル%1.wav").arg(++i));
    }
    program.settingsFile().SaveSettings();
  }
};

Fixture &fixture() {
  static Fixture f;
  return f;
}

void BM_LoadSettings(benchmark::State &state) {
  SettingsFile &file = fixture().program.settingsFile();
  for (auto _ : state) file.LoadSettings();
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond);

void BM_SaveSettings(benchmark::State &state) {
  SettingsFile &file = fixture().program.settingsFile();
  for (auto _ : state) file.SaveSettings();
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMillisecond);

void BM_DecodeSettingsFile(benchmark::State &state) {
  const QByteArray bytes = encodeSettingsFile(fixture().program.settingsFile().records());
  for (auto _ : state) benchmark::DoNotOptimize(decodeSettingsFile(bytes));
  state.SetLabel(QByteArray::number(bytes.size()).toStdString() + " bytes");
}
BENCHMARK(BM_DecodeSettingsFile)->Unit(benchmark::kMicrosecond);

void BM_EncodeSettingsFile(benchmark::State &state) {
  const SettingsFileRecords records = fixture().program.settingsFile().records();
  for (auto _ : state) benchmark::DoNotOptimize(encodeSettingsFile(records));
}
BENCHMARK(BM_EncodeSettingsFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
