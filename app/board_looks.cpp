/*
 * Passes display settings on to the board and the control panel. A label change is written into
 * the board's label data and then followed by a repaint request, while digit and stop-name colours
 * go to the display elements through their setters, and the backlight calls go straight to the
 * panel. Applying the ticket-number style hands this object on as the label host.
 */
#include "app/board_looks.h"

#include "app/form1.h"
#include "app/frm_ctl.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "platform/font_mapping.h"
#include "platform/message_box.h"

namespace dez4 {

namespace {

void setDigitColors(M_Degit *digit, OleColor back, OleColor unlit, OleColor lit) {
  digit->setBackColor(back);
  digit->setBaseForeColor(unlit);
  digit->setDegitForeColor(lit);
}

}  // namespace

// The labels are painted by the board, so each change asks for a repaint;
// Qt folds them into one.
void BoardLooks::setLabelVisible(int label, bool visible) {
  board_.lblSeiriNum(label).visible = visible;
  board_.update();
}

void BoardLooks::setLabelColor(int label, OleColor color) {
  board_.lblSeiriNum(label).color = color;
  board_.update();
}

void BoardLooks::setLabelFont(int label, const QString &systemFontName) {
  // A reference to the label's own font: only the family is replaced, so its size and weight stay
  // as they were.
  QFont &font = board_.lblSeiriNum(label).font;
  font.setFamily(installedFamilyFor(systemFontName));
  board_.update();
}

void BoardLooks::setLabelCaption(int label, const QString &caption) {
  board_.lblSeiriNum(label).caption = caption;
  board_.update();
}

void BoardLooks::SeirikenNumSet(std::int16_t style, std::int16_t leadingZero) {
  // The dez4:: is needed, as the bare name would find this member and not the free function. *this
  // converts to its private base here because the call is made inside the class. An empty result
  // means success and shows no message.
  const QString failure = dez4::SeirikenNumSet(style, leadingZero, *this);
  if (!failure.isEmpty())
    showMessage(failure, kSeirikenNumSetErrorCaption, MessageButtons::Ok, MessageIcon::Error, &board_);
}

void BoardLooks::setFareDigitColors(int slot, OleColor back, OleColor unlit, OleColor lit) {
  setDigitColors(board_.Degit(slot), back, unlit, lit);
}

void BoardLooks::setClockDigitColors(int index, OleColor back, OleColor unlit, OleColor lit) {
  setDigitColors(board_.TimeDegit(index), back, unlit, lit);
}

void BoardLooks::setStopNameLooks(const StopNameLooks &looks) {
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

int BoardLooks::backlightState() const { return panel_.backlightState(); }

void BoardLooks::Option4_Click(std::int16_t state) { panel_.Option4_Click(state); }

}  // namespace dez4
