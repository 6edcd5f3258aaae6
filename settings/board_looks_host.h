#pragma once

// What applying the settings works on: the board's ticket-number labels,
// its digit elements and stop-name line, and the control panel's backlight.
// The windows implement it; SetProp only sees this interface.

#include <cstdint>

#include "platform/ole_color.h"

namespace dez4 {

// The stop-name line's looks, in the order they are set.
struct StopNameLooks {
  OleColor backColor = 0;
  OleColor foreColor = 0;
  std::int16_t fontMode = -1;
  bool fontBold = false;
  std::int16_t tsugiwaMode = -1;
  OleColor tsugiwaColor = 0;
  std::int16_t tsugiwaFontMode = -1;
  bool tsugiwaBold = false;

  bool operator==(const StopNameLooks &) const = default;
};

class BoardLooksHost {
 public:
  virtual ~BoardLooksHost() = default;

  // Ticket-number label 1..40.
  virtual void setLabelVisible(int label, bool visible) = 0;
  virtual void setLabelColor(int label, OleColor color) = 0;
  // The labels' texts in a style (SeirikenNumSet).
  virtual void SeirikenNumSet(std::int16_t style, std::int16_t leadingZero) = 0;

  // Fare digit 1..40 and clock digit 0..1: background, unlit and lit colour.
  virtual void setFareDigitColors(int slot, OleColor back, OleColor unlit, OleColor lit) = 0;
  virtual void setClockDigitColors(int index, OleColor back, OleColor unlit, OleColor lit) = 0;

  virtual void setStopNameLooks(const StopNameLooks &looks) = 0;

  // The control panel's backlight: its state (0 OFF, 1 ON1, 2 ON2) and its
  // handler (Option4_Click), which sets the panel picture and label colour.
  virtual int backlightState() const = 0;
  virtual void Option4_Click(std::int16_t state) = 0;
};

}  // namespace dez4
