// Time of one route load: a 301-row fare data file whose stop names take 20
// bytes each in Shift-JIS. Route setting does this once per press of リセット.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "route/data_io.h"
#include "route/fare_csv.h"

namespace {

std::vector<dez4::FareRow> fullRoute() {
  std::vector<dez4::FareRow> rows(dez4::kFareTableRows);
  for (int r = 1; r <= dez4::kFareTableRows; ++r) {
    dez4::FareRow &row = rows[std::size_t(r - 1)];
    // Ten double-byte characters: 20 bytes.
    row.StopName = QStringLiteral("県立中央病院北口前前");
    row.TicketNo = qint16(r);
    for (int k = 1; k <= dez4::kFareColumns; ++k) row.setFare(k, qint16(k <= r ? 150 + 10 * (r - k) : 0));
  }
  return rows;
}

void loadFareFile(benchmark::State &state) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("301.hy3")));
  const QByteArray bytes = dez4::encodeFareFile(fullRoute());
  if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    state.SkipWithError("cannot write the fare data file");
    return;
  }
  file.close();
  auto table = std::make_unique<dez4::FareTable>();
  for (auto _ : state) {
    const dez4::FareLoadResult result = dez4::LoadFareFile(*table, dir.path(), QStringLiteral("301"), 1);
    if (result.rowCount != dez4::kFareTableRows) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(table->row(301).Fare(150));
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(loadFareFile)->Unit(benchmark::kMicrosecond);

void readFareDataInMemory(benchmark::State &state) {
  const QByteArray bytes = dez4::encodeFareFile(fullRoute());
  for (auto _ : state) {
    const dez4::FareFileData data = dez4::readFareData(bytes, 1);
    benchmark::DoNotOptimize(data.rows.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(readFareDataInMemory)->Unit(benchmark::kMicrosecond);

// dez4-data build's and the route editor's read of the same route as CSV
// (all 150 fares written, as dump writes them).
void readFareCsv(benchmark::State &state) {
  const QByteArray csv = dez4::fareRowsToCsv(fullRoute());
  for (auto _ : state) {
    const dez4::FareCsvResult read = dez4::fareRowsFromCsv(csv);
    if (!read.ok()) state.SkipWithError("the CSV was refused");
    benchmark::DoNotOptimize(read.rows.data());
  }
  state.SetBytesProcessed(state.iterations() * csv.size());
}
BENCHMARK(readFareCsv)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
