/*
 * Carries the simulator's settings over to the editor's preview board. Whole records for the digit
 * slots and the stop-name line come in through the apply methods, single looks through the setters
 * that the free function SetProp reaches with this object as its host; both end in the same
 * digits, name line and labels of the board. Failures are not shown here but kept in problem_,
 * which the caller reads when the settings have been applied.
 */
#include "editor/preview_settings_host.h"

#include "app/form1.h"
#include "app/panel_backlight.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "platform/font_mapping.h"
#include "settings/set_prop.h"

namespace dez4 {

namespace {

void setColours(M_Degit *digit, OleColor back, OleColor unlit, OleColor lit) {
  digit->setBackColor(back);
  digit->setBaseForeColor(unlit);
  digit->setDegitForeColor(lit);
}

}  // namespace

DegitInfo PreviewSettingsHost::digitRecord(int slot) const {
  M_Degit *digit = board_.Degit(slot);
  return {digit->Shift(), digit->ZeroMode(), digit->FillZero()};
}

void PreviewSettingsHost::applyDigitSlot(int slot, const DegitInfo &record, const DigitColours &colours) {
  M_Degit *digit = board_.Degit(slot);
  digit->setZeroMode(record.ZeroMode);
  digit->setShift(record.Shift);
  digit->setFillZero(record.FillZero);
  setColours(digit, colours.back, colours.unlit, colours.lit);
}

void PreviewSettingsHost::applyClockDigitColours(const DigitColours &colours) {
  for (int i = 0; i < 2; ++i) setColours(board_.TimeDegit(i), colours.back, colours.unlit, colours.lit);
}

// The font mode and boldness of the name itself stay as they are here; setStopNameLooks sets those
// two as well.
void PreviewSettingsHost::applyStopNameLook(const StopNameLook &look) {
  ChimeiCtl_C2 *line = board_.ChimeiCtl();
  line->setBackColor(look.backColor);
  line->setForeColor(look.foreColor);
  line->setTsugiwaMode(look.tsugiwaMode);
  line->setTsugiwaColor(look.tsugiwaColor);
  line->setTsugiwaBold(look.tsugiwaBold);
  line->setTsugiwaFontMode(look.tsugiwaFontMode);
}

// The simulator's own handler: the state's picture, built-in or the user's file.
void PreviewSettingsHost::Option4_Click(int state) {
  // The picture follows the state passed in, not the one noted by setBacklight.
  runBacklight(board_, settings_, std::int16_t(state), &board_);
}

// The namespace must be written out: inside the class the bare name means this method and hides
// the free function.
void PreviewSettingsHost::SetProp() { dez4::SetProp(settings_, *this); }

void PreviewSettingsHost::setLabelVisible(int label, bool visible) {
  // A label's look is a plain field, so assigning it repaints nothing; that is why the label
  // setters each end with update().
  board_.lblSeiriNum(label).visible = visible;
  board_.update();
}

void PreviewSettingsHost::setLabelColor(int label, OleColor color) {
  board_.lblSeiriNum(label).color = color;
  board_.update();
}

void PreviewSettingsHost::setLabelFont(int label, const QString &systemFontName) {
  // Only the family is replaced, so the label keeps its font size and weight.
  board_.lblSeiriNum(label).font.setFamily(installedFamilyFor(systemFontName));
  board_.update();
}

void PreviewSettingsHost::setLabelCaption(int label, const QString &caption) {
  board_.lblSeiriNum(label).caption = caption;
  board_.update();
}

void PreviewSettingsHost::SeirikenNumSet(std::int16_t style, std::int16_t leadingZero) {
  const QString failure = dez4::SeirikenNumSet(style, leadingZero, *this);
  // Only a failure is stored: a later success must not wipe out a problem noted earlier.
  if (!failure.isEmpty()) problem_ = failure;
}

void PreviewSettingsHost::setFareDigitColors(int slot, OleColor back, OleColor unlit, OleColor lit) {
  setColours(board_.Degit(slot), back, unlit, lit);
}

void PreviewSettingsHost::setClockDigitColors(int index, OleColor back, OleColor unlit, OleColor lit) {
  setColours(board_.TimeDegit(index), back, unlit, lit);
}

void PreviewSettingsHost::setStopNameLooks(const StopNameLooks &looks) {
  ChimeiCtl_C2 *line = board_.ChimeiCtl();
  line->setBackColor(looks.backColor);
  line->setForeColor(looks.foreColor);
  line->setFontMode(looks.fontMode);
  line->setFontBold(looks.fontBold);
  line->setTsugiwaMode(looks.tsugiwaMode);
  line->setTsugiwaColor(looks.tsugiwaColor);
  line->setTsugiwaFontMode(looks.tsugiwaFontMode);
  line->setTsugiwaBold(looks.tsugiwaBold);
}

}  // namespace dez4
