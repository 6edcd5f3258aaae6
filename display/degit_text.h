#pragma once

#include <QString>

#include "display/values/degit_value.h"

namespace dez4 {

// The settings of a digit element that decide which text its value shows.
struct DegitTextRules {
  int keta = 4;
  int fillZero = 0;
  int shift = 0;
  int zeroMode = 0;
};

// The characters a digit element lights for a value, right-aligned in its
// cells: the ZeroMode rule, leading zeros, the shift blanks and the last Keta
// characters. A text that reads as a number counts as that number, both for
// the ZeroMode rules ("0" and "-1") and for the leading zeros; a blank " " or
// any other text is left as it is. A FillZero of 0 or below fills nothing, and
// a ZeroMode outside 0 to 3 changes nothing.
QString degitShownText(const DegitValue &value, const DegitTextRules &rules);

// The number written with at least the given count of digits ("-001" for -1
// with 3); reals are rounded to whole numbers, halves away from zero.
QString zeroFilledText(const DegitValue &number, int digits);

}  // namespace dez4
