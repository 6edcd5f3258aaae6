/*
 * Reads the settings by name and hands them to the board in groups: labels, digits, stop-name
 * line, then the backlight handler. Nothing is kept between calls, so each call sends the whole
 * set again, changed or not.
 */
#include "settings/set_prop.h"

#include "settings/settings.h"

namespace dez4 {

namespace {

constexpr int kLabels = 40;

QString setting(const char *name) { return QString::fromLatin1(name); }

}  // namespace

const char *ticketNumberColorSetting(int backlightState) {
  if (backlightState == 0) return "TicketNumberColorOff";
  if (backlightState == 1) return "TicketNumberColorOn1";
  return "TicketNumberColorOn2";
}

void SetProp(const Settings &s, BoardLooksHost &board) {
  // Any non-zero value shows the labels, while the bold flags below need exactly 1.
  const bool shown = s.value(setting("ShowTicketNumbers")) != 0;
  for (int i = 1; i <= kLabels; ++i) board.setLabelVisible(i, shown);

  // The texts are written whether the labels are shown or not.
  board.SeirikenNumSet(std::int16_t(s.listIndex(setting("TicketNumberStyle"))),
                       std::int16_t(s.value(setting("TicketNumberLeadingZero"))));

  const OleColor labelColor = s.color(setting(ticketNumberColorSetting(board.backlightState())));
  for (int i = 1; i <= kLabels; ++i) board.setLabelColor(i, labelColor);

  const OleColor back = s.color(setting("DigitBackColor"));
  const OleColor unlit = s.color(setting("DigitUnlitColor"));
  const OleColor lit = s.color(setting("DigitLitColor"));
  for (int i = 1; i <= kLabels; ++i) board.setFareDigitColors(i, back, unlit, lit);
  // The clock digit index runs over 0 and 1; labels and fare digits count from 1.
  for (int i = 0; i < 2; ++i) board.setClockDigitColors(i, back, unlit, lit);

  StopNameLooks looks;
  looks.backColor = s.color(setting("StopNameBackColor"));
  looks.foreColor = s.color(setting("StopNameForeColor"));
  looks.fontMode = std::int16_t(s.listIndex(setting("StopNameFontMode")));
  looks.fontBold = s.value(setting("StopNameFontBold")) == 1;
  looks.tsugiwaMode = std::int16_t(s.listIndex(setting("StopNameTsugiwaMode")));
  looks.tsugiwaColor = s.color(setting("StopNameTsugiwaColor"));
  looks.tsugiwaFontMode = std::int16_t(s.listIndex(setting("StopNameTsugiwaFontMode")));
  looks.tsugiwaBold = s.value(setting("StopNameTsugiwaBold")) == 1;
  board.setStopNameLooks(looks);

  const int state = board.backlightState();
  // Folds states other than 0 and 1 to 2, as ticketNumberColorSetting does, so a state of 3 gives
  // 2 here and the ON2 colour above.
  board.Option4_Click(std::int16_t(state == 0 ? 0 : state == 1 ? 1 : 2));
}

}  // namespace dez4
