/*
 * Moves the settings between the live model, the windows and the file, with one record set as the
 * staging copy in both directions. Saving gathers digits, options, panel and board into the
 * records, then encodes and writes them; loading decodes the bytes into the records and pours them
 * out again in a fixed order. Failures thrown on either path are caught in the two public entry
 * points and end as a message box, except that a missing file ends a load silently.
 */
#include "settings/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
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

SettingsFileChoice SettingsFile::choice() const { return choice_ ? *choice_ : settingsFileLocation(); }
QString SettingsFile::path() const { return choice().saveTo; }
QString SettingsFile::readPath() const { return choice().readFrom; }

void SettingsFile::report(const Failure &failure) { host_.showSettingsError(settingsErrorText(failure)); }

void SettingsFile::reportLoadFailure(const Failure &failure, const QByteArray &bytes) {
  QString text = settingsErrorText(failure);
  // The backup goes where the file will be saved, which can be written.
  const QString backup = path() + QStringLiteral(".bak");
  // The write returns a failure or nothing, so the negation means the backup succeeded, and only
  // then does the box mention it. Empty bytes, as after a failed read, leave no backup. The copy
  // is owner-only whatever it holds, since damaged bytes may still contain a secret.
  if (!keepsNoBackup_ && !bytes.isEmpty() && !writeSettingsFileBytes(backup, bytes, {}, true))
    text += QStringLiteral("\r\n元の設定ファイルを ") + QFileInfo(backup).fileName() +
            QStringLiteral(" として残しました。");
  host_.showSettingsError(text);
}

// Said once: the first time the settings go to the configuration folder.
void SettingsFile::tellWhereSaved(const SettingsFileChoice &choice, bool existedBefore) {
  if (!choice.inConfigFolder || existedBefore) return;
  host_.showSettingsNotice(
      QStringLiteral("プログラムのフォルダーには書き込めないため、設定を次のファイルに保存しました。\r\n") +
      QDir::toNativeSeparators(choice.saveTo));
}

void SettingsFile::SaveSettings() {
  try {
    // Slots count from 1 and the array from 0: slot 40 lands in digits[39].
    for (int slot = 1; slot <= SettingsFileRecords::kDigitCount; ++slot)
      records_.digits[size_t(slot - 1)] = host_.digitRecord(slot);
    records_.option = GetOptionInfo(settings_);
    host_.GetCtrlDataInfo(records_.controlPanel);
    host_.GetFormInfo(records_.board);
    records_.customColors = settings_.customColors();
    records_.own = settings_.own().entries();
    // Resolved once, so the existence check, the write and the notice all concern the same file.
    // The check must come before the write, which creates the file.
    const SettingsFileChoice place = choice();
    const bool existedBefore = QFileInfo::exists(place.saveTo);
    if (const auto failure = writeSettingsFileBytes(place.saveTo, encodeSettingsFile(records_),
                                                    beforeReplace_, settings_.own().holdsSecret()))
      report(*failure);
    else
      tellWhereSaved(place, existedBefore);
  } catch (const FailureError &error) {
    report(error.failure());
  } catch (const std::bad_alloc &) {
    report(Failure::fromNumber(FailureCode::OutOfMemory));
  }
}

void SettingsFile::LoadSettings() {
  // Cleared first, so a load that fails before decoding leaves default records, not those of an
  // earlier load or save.
  records_ = SettingsFileRecords{};
  SettingsFileBytes read;
  try {
    read = readSettingsFileBytes(readPath());
    // Thrown so that a failed read takes the same path as a failure while applying.
    if (read.failure) throw FailureError(*read.failure);
    records_ = decodeSettingsFile(read.bytes);
    // Our own settings do not depend on the windows: they are in place even
    // when applying the original blocks stops at a bad value.
    settings_.own().setEntries(records_.own);
    // Asked only after setEntries, so the answer reflects the file just read.
    if (settings_.own().holdsSecret())
      std::fputs(makeSecretFileOwnerOnly(readPath()).toLocal8Bit().constData(), stderr);
    applyRecords();
  } catch (const FailureError &error) {
    // No file (the first run) is the normal case: nothing is said.
    if (error.number() == FailureCode::BadFileNameOrNumber || error.number() == FailureCode::FileNotFound)
      return;
    reportLoadFailure(error.failure(), read.bytes);
  } catch (const std::bad_alloc &) {
    reportLoadFailure(Failure::fromNumber(FailureCode::OutOfMemory), read.bytes);
  }
}

// Nothing is rolled back: if a step throws, the earlier ones stay applied and the later ones are
// skipped.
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
