#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "platform/failure.h"
#include "settings/settings_file_host.h"

namespace dez4::test {

// A SettingsFileHost that remembers every call in order, keeps what it is
// given as the windows would, and fails on a named call when told.
class RecordingSettingsHost : public SettingsFileHost {
 public:
  // Calls are logged as "applyDigitSlot(1)", "applyClockDigitColours",
  // "applyStopNameLook", "Option4_Click(2)", "showPreviewDigitColours",
  // "SetPlgin(path)", "GetCtrlDataInfo", "SetCtrlDataInfo", "GetFormInfo",
  // "SetFormInfo", "SetProp".
  QStringList calls;
  QStringList errors;
  QStringList notices;

  // The windows' state.
  std::array<DegitInfo, 41> digits{};
  std::array<DigitColours, 41> digitColours{};
  DigitColours clockColours;
  StopNameLook stopName;
  int backlight = 0;
  ControlPanelInfo controlPanel;
  BoardFormInfo board;

  // The call (as logged, without arguments) that raises failNumber.
  QString failOn;
  int failNumber = FailureCode::InvalidPropertyValue;

  DegitInfo digitRecord(int slot) const override { return digits[size_t(slot)]; }
  void applyDigitSlot(int slot, const DegitInfo &record, const DigitColours &colours) override {
    log(QStringLiteral("applyDigitSlot"), QString::number(slot));
    digits[size_t(slot)] = record;
    digitColours[size_t(slot)] = colours;
  }
  void applyClockDigitColours(const DigitColours &colours) override {
    log(QStringLiteral("applyClockDigitColours"));
    clockColours = colours;
  }
  void applyStopNameLook(const StopNameLook &look) override {
    log(QStringLiteral("applyStopNameLook"));
    stopName = look;
  }
  int backlightState() const override { return backlight; }
  void Option4_Click(int state) override { log(QStringLiteral("Option4_Click"), QString::number(state)); }
  void showPreviewDigitColours() override { log(QStringLiteral("showPreviewDigitColours")); }
  void SetPlgin(const QString &pluginFile) override { log(QStringLiteral("SetPlgin"), pluginFile); }
  void GetCtrlDataInfo(ControlPanelInfo &info) override {
    log(QStringLiteral("GetCtrlDataInfo"));
    info = controlPanel;
  }
  void SetCtrlDataInfo(const ControlPanelInfo &info) override {
    log(QStringLiteral("SetCtrlDataInfo"));
    controlPanel = info;
  }
  void GetFormInfo(BoardFormInfo &info) override {
    log(QStringLiteral("GetFormInfo"));
    info = board;
  }
  void SetFormInfo(const BoardFormInfo &info) override {
    log(QStringLiteral("SetFormInfo"));
    board = info;
  }
  void SetProp() override { log(QStringLiteral("SetProp")); }
  void showSettingsError(const QString &text) override { errors.append(text); }
  void showSettingsNotice(const QString &text) override { notices.append(text); }

 private:
  void log(const QString &call, const QString &argument = QString()) {
    calls.append(argument.isNull() ? call : call + QLatin1Char('(') + argument + QLatin1Char(')'));
    if (call == failOn) raiseFailure(failNumber);
  }
};

}  // namespace dez4::test
