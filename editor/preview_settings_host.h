#pragma once

// The preview board as the simulator's settings see it: what loading the
// settings file and SetProp do to the board (digit slots, their colours, the
// stop-name line's colours, fonts and "次は" prefix, the ticket-number
// labels, the panel picture of the backlight state), done on the editor's
// preview. What belongs to the simulator's other windows (the control
// panel's place and sliders, the board window's place, the ticket plug-in)
// is left alone: the preview is no window of the simulator's.

#include <optional>

#include "route/ticket_number_labels.h"
#include "settings/board_looks_host.h"
#include "settings/settings_file_host.h"

namespace dez4 {

class Form1;
class Settings;

class PreviewSettingsHost : public SettingsFileHost, public BoardLooksHost, private TicketNumberLabelHost {
 public:
  PreviewSettingsHost(Form1 &board, const Settings &settings) : board_(board), settings_(settings) {}

  // The backlight state the picture is taken for.
  void setBacklight(int state) { backlight_ = state; }

  // SettingsFileHost
  DegitInfo digitRecord(int slot) const override;
  void applyDigitSlot(int slot, const DegitInfo &record, const DigitColours &colours) override;
  void applyClockDigitColours(const DigitColours &colours) override;
  void applyStopNameLook(const StopNameLook &look) override;
  int backlightState() const override { return backlight_; }
  void Option4_Click(int state) override;
  void showPreviewDigitColours() override {}
  void SetPlgin(const QString &) override {}
  // The windows' places are only noted: the editor opens beside them.
  void GetCtrlDataInfo(ControlPanelInfo &) override {}
  void SetCtrlDataInfo(const ControlPanelInfo &info) override { panel_ = info; }
  void GetFormInfo(BoardFormInfo &) override {}
  void SetFormInfo(const BoardFormInfo &info) override { board_info_ = info; }
  const std::optional<ControlPanelInfo> &panelInfo() const { return panel_; }
  const std::optional<BoardFormInfo> &boardInfo() const { return board_info_; }
  void SetProp() override;
  void showSettingsError(const QString &text) override { problem_ = text; }

  // BoardLooksHost
  void setLabelVisible(int label, bool visible) override;
  void setLabelColor(int label, OleColor color) override;
  void SeirikenNumSet(std::int16_t style, std::int16_t leadingZero) override;
  void setFareDigitColors(int slot, OleColor back, OleColor unlit, OleColor lit) override;
  void setClockDigitColors(int index, OleColor back, OleColor unlit, OleColor lit) override;
  void setStopNameLooks(const StopNameLooks &looks) override;
  void Option4_Click(std::int16_t state) override { Option4_Click(int(state)); }

  // What went wrong while the settings were applied; empty when nothing did.
  const QString &problem() const { return problem_; }

 private:
  // TicketNumberLabelHost
  void setLabelFont(int label, const QString &systemFontName) override;
  void setLabelCaption(int label, const QString &caption) override;

  Form1 &board_;
  const Settings &settings_;
  int backlight_ = 0;
  QString problem_;
  std::optional<ControlPanelInfo> panel_;
  std::optional<BoardFormInfo> board_info_;
};

}  // namespace dez4
