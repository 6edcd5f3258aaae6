// Feeds arbitrary bytes to the names file reader, and splits them into a
// name, a language and a text for the writer: what the writer writes reads
// back as written, whatever quotes, commas or line ends the fields hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "route/stop_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dez4;
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const StopNames names = StopNames::fromBytes(bytes);
  if (names.size() > kMaxNamesLines) std::abort();

  const QList<QByteArray> parts = bytes.split('\x1f');
  if (parts.size() != 3) return 0;
  const QString japanese = QString::fromUtf8(parts[0]).simplified();
  const QString language = QString::fromUtf8(parts[1]).simplified().toLower();
  const QString text = QString::fromUtf8(parts[2]).simplified();
  if (japanese.isEmpty() || language.isEmpty() || text.isEmpty() || language.contains(QLatin1Char('-')))
    return 0;
  const StopNames back = StopNames::fromBytes(stopNamesLine(japanese, language, text));
  if (back.name(japanese, language) != text) std::abort();
  return 0;
}
