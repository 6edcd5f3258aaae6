#pragma once

// The settings file's view of the windows: the board's digit elements and
// stop-name line, the control panel's record and backlight, the board's
// position, the options dialog, and the error box.

#include "settings/settings_file_host.h"

namespace dez4 {

class Form1;
class frmCtl;
class frmOption;

class ProgramSettingsHost : public SettingsFileHost {
 public:
  ProgramSettingsHost(Form1 &board, frmCtl &panel, frmOption &options);

  DegitInfo digitRecord(int slot) const override;
  void applyDigitSlot(int slot, const DegitInfo &record, const DigitColours &colours) override;
  void applyClockDigitColours(const DigitColours &colours) override;
  void applyStopNameLook(const StopNameLook &look) override;
  int backlightState() const override;
  void Option4_Click(int state) override;
  void showPreviewDigitColours() override;
  void SetPlgin(const QString &pluginFile) override;
  void GetCtrlDataInfo(ControlPanelInfo &info) override;
  void SetCtrlDataInfo(const ControlPanelInfo &info) override;
  void GetFormInfo(BoardFormInfo &info) override;
  void SetFormInfo(const BoardFormInfo &info) override;
  void SetProp() override;
  void showSettingsError(const QString &text) override;
  void showSettingsNotice(const QString &text) override;

 private:
  Form1 &board_;
  frmCtl &panel_;
  frmOption &options_;
};

}  // namespace dez4
