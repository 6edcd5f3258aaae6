#include "app/program_settings_host.h"

#include "app/form1.h"
#include "app/frame_placement.h"
#include "app/frm_ctl.h"
#include "app/frm_option.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "platform/message_box.h"
#include "platform/screen_area.h"

namespace dez4 {

namespace {

void setColours(M_Degit *digit, const DigitColours &colours) {
  digit->setBackColor(colours.back);
  digit->setBaseForeColor(colours.unlit);
  digit->setDegitForeColor(colours.lit);
}

// A position read from the settings file that would leave a window out of
// reach (a screen since unplugged, a damaged file) is brought back onto a
// screen, even when the rest of the record fails.
class KeepReachable {
 public:
  explicit KeepReachable(QWidget &window) : window_(window) {}
  // Taken again for the frame's real size once the window manager has
  // framed the window.
  ~KeepReachable() {
    const QPoint stored = window_.frameGeometry().topLeft();
    if (reachablePosition(window_.frameGeometry(), availableScreenAreas()) == stored) return;
    FramePlacement::of(window_).place([stored](const QSize &frame) {
      return reachablePosition(QRect(stored, frame), availableScreenAreas());
    });
  }

 private:
  QWidget &window_;
};

}  // namespace

ProgramSettingsHost::ProgramSettingsHost(Form1 &board, frmCtl &panel, frmOption &options)
    : board_(board), panel_(panel), options_(options) {}

DegitInfo ProgramSettingsHost::digitRecord(int slot) const {
  M_Degit *digit = board_.Degit(slot);
  return {digit->Shift(), digit->ZeroMode(), digit->FillZero()};
}

void ProgramSettingsHost::applyDigitSlot(int slot, const DegitInfo &record, const DigitColours &colours) {
  M_Degit *digit = board_.Degit(slot);
  digit->setZeroMode(record.ZeroMode);
  digit->setShift(record.Shift);
  digit->setFillZero(record.FillZero);
  setColours(digit, colours);
  digit->setValue(DegitValue(QStringLiteral(" ")));
}

void ProgramSettingsHost::applyClockDigitColours(const DigitColours &colours) {
  for (int i = 0; i < 2; ++i) setColours(board_.TimeDegit(i), colours);
}

void ProgramSettingsHost::applyStopNameLook(const StopNameLook &look) {
  ChimeiCtl_C2 *line = board_.ChimeiCtl();
  line->setBackColor(look.backColor);
  line->setForeColor(look.foreColor);
  line->setTsugiwaMode(look.tsugiwaMode);
  line->setTsugiwaColor(look.tsugiwaColor);
  line->setTsugiwaBold(look.tsugiwaBold);
  line->setTsugiwaFontMode(look.tsugiwaFontMode);
}

int ProgramSettingsHost::backlightState() const { return panel_.backlightState(); }

void ProgramSettingsHost::Option4_Click(int state) { panel_.Option4_Click(std::int16_t(state)); }

// The dialog's preview digit follows the three digit colour settings as they
// change, so it already shows what SetOptionInfo has just set.
void ProgramSettingsHost::showPreviewDigitColours() {}

// A stored plug-in that is not one is silent: its lists stay empty.
void ProgramSettingsHost::SetPlgin(const QString &pluginFile) { options_.SetPlgin(pluginFile); }

void ProgramSettingsHost::GetCtrlDataInfo(ControlPanelInfo &info) { panel_.GetCtrlDataInfo(info); }

void ProgramSettingsHost::SetCtrlDataInfo(const ControlPanelInfo &info) {
  const KeepReachable reachable(panel_);
  panel_.SetCtrlDataInfo(info);
}

void ProgramSettingsHost::GetFormInfo(BoardFormInfo &info) {
  board_.GetFormInfo();
  info = board_.FormInfo();
}

void ProgramSettingsHost::SetFormInfo(const BoardFormInfo &info) {
  const KeepReachable reachable(board_);
  board_.FormInfo() = info;
  board_.SetFormInfo();
}

void ProgramSettingsHost::SetProp() { options_.SetProp(); }

void ProgramSettingsHost::showSettingsError(const QString &text) {
  showMessage(text, QString(), MessageButtons::Ok, MessageIcon::None);
}

void ProgramSettingsHost::showSettingsNotice(const QString &text) {
  showMessage(text, QString(), MessageButtons::Ok, MessageIcon::None);
}

}  // namespace dez4
