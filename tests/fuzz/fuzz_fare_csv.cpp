// Feeds arbitrary bytes to the fare CSV reader. Every outcome must be a clean
// result: refused with listed errors and no rows, or rows that the writer
// writes back to CSV and the reader reads again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "route/fare_csv.h"

namespace {

bool sameRows(const std::vector<dez4::FareRow> &a, const std::vector<dez4::FareRow> &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t r = 0; r < a.size(); ++r) {
    if (a[r].StopName != b[r].StopName || a[r].TicketNo != b[r].TicketNo) return false;
    for (int k = 1; k <= dez4::kFareColumns; ++k)
      if (a[r].Fare(k) != b[r].Fare(k)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dez4;
  const FareCsvResult read = fareRowsFromCsv(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
  for (const FareCsvDiagnostic &d : read.warnings)
    if (d.isError() || isFareCsvNote(d.kind) || d.text.isEmpty()) std::abort();
  for (const FareCsvDiagnostic &d : read.notes)
    if (!isFareCsvNote(d.kind) || d.text.isEmpty()) std::abort();
  if (!read.ok()) {
    if (!read.rows.empty() || read.errors.empty() || int(read.errors.size()) > FareCsvResult::kListedErrors ||
        read.errorCount < int(read.errors.size()))
      std::abort();
    for (const FareCsvDiagnostic &d : read.errors)
      if (!d.isError() || d.text.isEmpty()) std::abort();
    return 0;
  }
  if (!read.errors.empty() || read.rows.empty() || read.rows.size() > std::size_t(kFareTableRows) ||
      read.rowLines.size() != read.rows.size())
    std::abort();
  const FareCsvResult again = fareRowsFromCsv(fareRowsToCsv(read.rows));
  if (!again.ok() || !sameRows(again.rows, read.rows)) std::abort();
  return 0;
}
