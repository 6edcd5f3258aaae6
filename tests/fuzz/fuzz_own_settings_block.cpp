// Our block of settings inside whole settings files: the original blocks of
// a real file (one with plain texts, or one whose texts code page 932 cannot
// hold, which a good block keeps in full), then arbitrary bytes where the
// block stands (the seeds are good blocks). Whatever the block holds, the original blocks read as they
// are (a kept text replaces a text only where it is written there as the
// stored text is), what was read writes and reads back the same, and the
// entries poured into the settings read back within their bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/cp932.h"
#include "settings/option_info.h"
#include "settings/own_setting_keys.h"
#include "settings/own_settings.h"
#include "settings/settings_file_format.h"

namespace {

using namespace dez4;

QByteArray baseFile(bool texts) {
  SettingsFileRecords records;
  records.option.FareDataFolder = QStringLiteral("/home/bus/fares");
  records.controlPanel.ScrollSpeed = 3;
  records.digits[5].Shift = 2;
  if (texts) {
    // An emoji and a character outside code page 932: both kept in full by the block.
    records.option.BroadcastDataFolder = QStringLiteral("/home/bus/音声🚌");
    records.option.PanelOffFile = QStringLiteral("/home/bus/画像/휴식.png");
  }
  // Only the original blocks: what stands after them is the input's.
  const QByteArray file = encodeSettingsFile(records);
  const qsizetype block = file.indexOf(QByteArrayView(kOwnBlockMarker, kOwnBlockMarkerSize));
  return block < 0 ? file : file.left(block);
}

// The records without our block, and with each text as code page 932 stores it.
SettingsFileRecords originalPart(SettingsFileRecords records) {
  records.own.clear();
  for (const OptionInfoField &field : optionInfoFields())
    if (const auto text = std::get_if<QString OptionInfo::*>(&field.member))
      records.option.*(*text) = fromCp932(toCp932(records.option.*(*text)));
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const QByteArray bases[] = {baseFile(false), baseFile(true)};
  if (size == 0) return 0;
  // The first byte chooses the file, and whether the marker is given here
  // (the rest is then the version, the length and the entries) or by the input.
  const QByteArray &base = bases[data[0] & 1];
  const SettingsFileRecords original = decodeSettingsFile(base);
  QByteArray file = base;
  if (data[0] & 2) file.append(kOwnBlockMarker, kOwnBlockMarkerSize);
  file.append(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

  const SettingsFileRecords read = decodeSettingsFile(file);
  if (originalPart(read) != originalPart(original)) std::abort();
  for (const auto &[key, entry] : read.own.asKeyValueRange())
    if (key.startsWith(kKeptTextKeyPrefix)) std::abort();  // kept texts are taken out when read

  const QByteArray written = encodeSettingsFile(read);
  if (decodeSettingsFile(written) != read) std::abort();

  OwnSettings own;
  own.setEntries(read.own);
  if (own.entries() != read.own) std::abort();
  const int speed = own.value(own::kRideSpeed);
  if (speed < own::kRideSpeed.minimum || speed > own::kRideSpeed.maximum) std::abort();
  if (own.value(own::kRideGpsAddress).size() > own::kRideGpsAddress.maxLength) std::abort();
  if (own.value(own::kStopRequestVoice).size() > own::kStopRequestVoice.maxLength) std::abort();
  return 0;
}
