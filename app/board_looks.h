/*
 * Joins two host interfaces in one object that forwards to the board and the control panel. The
 * settings side uses it through the public base, while the label-host side is private, so outside
 * code can't reach the font and caption setters through this class.
 */
#pragma once

#include "route/ticket_number_labels.h"
#include "settings/board_looks_host.h"

namespace dez4 {

class Form1;
class frmCtl;

// The board and the control panel as applying the settings sees them.
class BoardLooks : public BoardLooksHost, private TicketNumberLabelHost {
 public:
  BoardLooks(Form1 &board, frmCtl &controlPanel) : board_(board), panel_(controlPanel) {}

  void setLabelVisible(int label, bool visible) override;
  void setLabelColor(int label, OleColor color) override;
  void SeirikenNumSet(std::int16_t style, std::int16_t leadingZero) override;
  void setFareDigitColors(int slot, OleColor back, OleColor unlit, OleColor lit) override;
  void setClockDigitColors(int index, OleColor back, OleColor unlit, OleColor lit) override;
  void setStopNameLooks(const StopNameLooks &looks) override;
  int backlightState() const override;
  void Option4_Click(std::int16_t state) override;

 private:
  // TicketNumberLabelHost
  void setLabelFont(int label, const QString &systemFontName) override;
  void setLabelCaption(int label, const QString &caption) override;

  // Neither window is owned here: both must outlive this object.
  Form1 &board_;
  frmCtl &panel_;
};

}  // namespace dez4
