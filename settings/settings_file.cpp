#include "settings/settings_file.h"

#include <new>

#include "settings/option_info.h"
#include "settings/settings.h"
#include "settings/settings_file_format.h"
#include "settings/settings_file_host.h"
#include "settings/settings_file_io.h"
#include "settings/settings_file_location.h"

namespace dez4 {

QString settingsErrorText(const Failure &failure) {
  return QStringLiteral("エラー Code:") + QString::number(failure.number) + QStringLiteral("\r\n内容:") +
         failure.description;
}

SettingsFile::SettingsFile(Settings &settings, SettingsFileHost &host) : settings_(settings), host_(host) {}

QString SettingsFile::path() const { return path_ ? *path_ : settingsFileLocation(); }

void SettingsFile::report(const Failure &failure) { host_.showSettingsError(settingsErrorText(failure)); }

void SettingsFile::SaveSettings() {
  try {
    for (int slot = 1; slot <= SettingsFileRecords::kDigitCount; ++slot)
      records_.digits[size_t(slot - 1)] = host_.digitRecord(slot);
    records_.option = GetOptionInfo(settings_);
    host_.GetCtrlDataInfo(records_.controlPanel);
    host_.GetFormInfo(records_.board);
    records_.customColors = settings_.customColors();
    records_.own = settings_.own().entries();
    if (const auto failure = writeSettingsFileBytes(path(), encodeSettingsFile(records_), beforeReplace_,
                                                    settings_.own().holdsSecret()))
      report(*failure);
  } catch (const FailureError &error) {
    report(error.failure());
  } catch (const std::bad_alloc &) {
    report(Failure::fromNumber(FailureCode::OutOfMemory));
  }
}

void SettingsFile::LoadSettings() {
  records_ = SettingsFileRecords{};
  try {
    const SettingsFileBytes read = readSettingsFileBytes(path());
    if (read.failure) throw FailureError(*read.failure);
    records_ = decodeSettingsFile(read.bytes);
    // Our own settings do not depend on the windows: they are in place even
    // when applying the original blocks stops at a bad value.
    settings_.own().setEntries(records_.own);
    applyRecords();
  } catch (const FailureError &error) {
    // No file (the first run) is the normal case: nothing is said.
    if (error.number() == FailureCode::BadFileNameOrNumber || error.number() == FailureCode::FileNotFound)
      return;
    report(error.failure());
  } catch (const std::bad_alloc &) {
    report(Failure::fromNumber(FailureCode::OutOfMemory));
  }
}

void SettingsFile::applyRecords() {
  settings_.customColors() = records_.customColors;
  const OptionInfo &o = records_.option;
  const DigitColours colours{OleColor(o.DigitBackColor), OleColor(o.DigitUnlitColor),
                             OleColor(o.DigitLitColor)};
  for (int slot = 1; slot <= SettingsFileRecords::kDigitCount; ++slot)
    host_.applyDigitSlot(slot, records_.digits[size_t(slot - 1)], colours);
  host_.applyClockDigitColours(colours);
  host_.applyStopNameLook({OleColor(o.StopNameBackColor), OleColor(o.StopNameForeColor),
                           o.StopNameTsugiwaMode, OleColor(o.StopNameTsugiwaColor),
                           o.StopNameTsugiwaBold != 0, o.StopNameTsugiwaFontMode});
  SetOptionInfo(settings_, o, host_);
  host_.SetCtrlDataInfo(records_.controlPanel);
  host_.SetFormInfo(records_.board);
  // Repeats the colours from the settings and applies the rest to the board.
  host_.SetProp();
}

}  // namespace dez4
