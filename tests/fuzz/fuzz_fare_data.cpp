// Feeds arbitrary bytes to the fare data reader; every outcome must be a clean
// result, and a file that reads must hold exactly its announced rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "route/data_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  for (int section : {0, 1, 300}) {
    const dez4::FareFileData read = dez4::readFareData(bytes, section);
    if (read.result.ok()) {
      if (read.rows.size() != std::size_t(read.result.rowCount) || read.bytesUsed > qsizetype(size))
        std::abort();
      if (read.result.rowCount < 1 || read.result.rowCount > dez4::kFareTableRows) std::abort();
    } else if (!read.rows.empty() || read.result.message.isEmpty()) {
      std::abort();
    }
  }
  return 0;
}
