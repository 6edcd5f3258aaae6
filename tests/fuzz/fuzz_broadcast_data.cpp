// The broadcast data reader and the readings file reader under libFuzzer:
// any bytes give a result within the bounds, never a crash or a hang. The
// texts read are then read aloud with the table, as the voice would: the
// counter rules and the dictionary see every kind of text too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <memory>

#include "sound/broadcast_data.h"
#include "sound/japanese_reader.h"
#include "sound/readings_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const dez4::BroadcastFileRead read = dez4::parseBroadcastData(bytes);
  if (read.lineCount < 0 || read.lineCount > dez4::kMaxBroadcastLines) std::abort();
  if (read.outcome != dez4::BroadcastFileRead::Outcome::NotCounted && read.entries.size() != read.lineCount &&
      read.outcome != dez4::BroadcastFileRead::Outcome::Empty)
    std::abort();
  const dez4::ReadingsTable table = dez4::ReadingsTable::fromBytes(bytes);
  QString reading;
  const QString text = QString::fromUtf8(bytes.left(64));
  for (qsizetype pos = 0; pos < text.size(); ++pos)
    if (table.match(text, pos, &reading) > text.size() - pos) std::abort();
  static const std::unique_ptr<dez4::JapaneseReader> reader = dez4::JapaneseReader::create();
  if (reader) {
    for (qsizetype i = 0; i < read.entries.size() && i < 4; ++i) {
      const QString line = read.entries[i].Text.left(200);
      (void)reader->reading(line, table);
      (void)reader->spokenReading(line, table);
    }
  }
  return 0;
}
