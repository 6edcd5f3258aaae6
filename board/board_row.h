#pragma once

// What the fare board shows for one row of a route: the fares from the
// section on, doubled at late night (the -1 "no fare" marker stays), and the
// information digits over them in their order. The route operation's board
// update and the editor's preview both take the slots from here, so the
// preview shows a row exactly as the board does.

#include <QString>
#include <span>
#include <vector>

#include "display/values/degit_value.h"

namespace dez4 {

class Settings;

// One information digit: whether it is on and the slot list position chosen
// for it (position p is slot p + 1; -1, nothing chosen, is the spare slot 0).
struct InfoDigit {
  bool on = false;
  int slotPosition = -1;
};

// The information digits of the settings, in the order the board writes them:
// a later one replaces an earlier one in the same slot.
struct InfoDigits {
  InfoDigit stopOrder;
  // The stop order counts the first stop as 0 instead of 1.
  bool stopOrderFromZero = false;
  InfoDigit ticketNumber;
  InfoDigit routeNumber;
  InfoDigit column;
  // The data column list position the column digit shows (column p + 1).
  int columnPosition = 0;

  static InfoDigits fromSettings(const Settings &settings);
};

// The row of the route and what else the board shows with it.
struct BoardRowInput {
  // Fare(1) to Fare(150) of the row at positions 0 to 149.
  std::span<const qint16> fares;
  qint16 ticketNumber = 0;
  // 1-based row of the route.
  int row = 1;
  // The first slot the fares fill; slots below it keep what they show.
  int section = 1;
  bool lateNight = false;
  // The route number exactly as entered, for the route number digit.
  QString routeNumber;
  InfoDigits info;
};

struct BoardSlotValue {
  int slot;
  DegitValue value;
  bool operator==(const BoardSlotValue &) const = default;
};

// The slot values of the row, in writing order. Everything is worked out
// before anything is written: a doubled fare outside 16 bits is an overflow
// failure, an information digit slot or data column outside the board or
// the data a subscript-out-of-range failure (FailureError).
std::vector<BoardSlotValue> boardRowValues(const BoardRowInput &input);

}  // namespace dez4
