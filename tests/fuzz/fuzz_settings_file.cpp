// Feeds arbitrary bytes to the settings file reader, then pours what it read
// into the live settings as LoadSettings does. Every input must read; writing
// what was read and reading it again must give the same records; the only
// failure applying them may raise is a value a control does not take.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/failure.h"
#include "settings/option_info.h"
#include "settings/settings.h"
#include "settings/settings_file_format.h"
#include "tests/settings/recording_settings_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dez4;
  const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const SettingsFileRecords read = decodeSettingsFile(bytes);

  QByteArray written;
  try {
    written = encodeSettingsFile(read);
  } catch (const FailureError &) {
    std::abort();  // a text read from the file always fits its count again
  }
  if (written.size() < kEmptySettingsFileSize || decodeSettingsFile(written) != read) std::abort();

  Settings settings;
  test::RecordingSettingsHost host;
  try {
    SetOptionInfo(settings, read.option, host);
  } catch (const FailureError &e) {
    if (e.number() != FailureCode::InvalidPropertyValue) std::abort();
  }
  return 0;
}
