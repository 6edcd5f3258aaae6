#pragma once

// What the settings file needs of the windows. Reading and writing the file
// and pouring blocks 1 to 6 into the live settings need no window; the board's
// digits, the stop-name line, the control panel, the backlight, the dialog's
// preview digit, the plug-in loader and SetProp are reached through this
// interface, so the file's steps run and are tested without the windows.

#include <QString>

#include "platform/ole_color.h"
#include "settings/settings_file_records.h"

namespace dez4 {

// The three colours every digit element takes from the settings.
struct DigitColours {
  OleColor back = 0;   // BackColor
  OleColor unlit = 0;  // BaseForeColor
  OleColor lit = 0;    // DegitForeColor

  bool operator==(const DigitColours &) const = default;
};

// The stop-name line's properties that LoadSettings sets before the settings.
struct StopNameLook {
  OleColor backColor = 0;
  OleColor foreColor = 0;
  std::int16_t tsugiwaMode = 0;
  OleColor tsugiwaColor = 0;
  bool tsugiwaBold = false;
  std::int16_t tsugiwaFontMode = 0;

  bool operator==(const StopNameLook &) const = default;
};

class SettingsFileHost {
 public:
  virtual ~SettingsFileHost() = default;

  // Fare slot 1..40: its digit element's Shift, ZeroMode and FillZero.
  virtual DegitInfo digitRecord(int slot) const = 0;
  // On fare slot 1..40, in this order: ZeroMode, Shift, FillZero, the three
  // colours, and the value " " (the slot shows nothing until a route is set).
  virtual void applyDigitSlot(int slot, const DegitInfo &record, const DigitColours &colours) = 0;
  // The same three colours on both clock digits.
  virtual void applyClockDigitColours(const DigitColours &colours) = 0;
  // On the stop-name line: BackColor, ForeColor, TsugiwaMode, TsugiwaColor,
  // TsugiwaBold, TsugiwaFontMode.
  virtual void applyStopNameLook(const StopNameLook &look) = 0;

  // The control panel's backlight: 0 when OFF is selected, else 1 for ON1,
  // else 2; and its handler, which puts that state's picture and label
  // colour on the board.
  virtual int backlightState() const = 0;
  virtual void Option4_Click(int state) = 0;
  // The options dialog's preview digit takes the three digit colours, as
  // after a colour choice.
  virtual void showPreviewDigitColours() = 0;
  // The plug-in loader: fills the plug-in's property list and notes.
  virtual void SetPlgin(const QString &pluginFile) = 0;

  virtual void GetCtrlDataInfo(ControlPanelInfo &info) = 0;
  virtual void SetCtrlDataInfo(const ControlPanelInfo &info) = 0;
  virtual void GetFormInfo(BoardFormInfo &info) = 0;
  virtual void SetFormInfo(const BoardFormInfo &info) = 0;
  // Pushes every setting onto the board.
  virtual void SetProp() = 0;

  // The error box: OK only, no icon, the application's title.
  virtual void showSettingsError(const QString &text) = 0;
  // A box of the same kind that only informs (where the settings went).
  virtual void showSettingsNotice(const QString &text) { showSettingsError(text); }
};

}  // namespace dez4
