/*
 * Turns a digit element's value into the characters its cells show. The zero rule comes first and
 * may replace the value; the result is zero-filled or written plainly, gets its shift blanks on
 * the right, and is cut to its last characters at the end. With fillZero 3, shift 1 and keta 4,
 * the value 12 becomes "012", then "012 ".
 */
#include "display/degit_text.h"

#include <cmath>

namespace dez4 {

namespace {

bool equals(const DegitValue &v, double number) {
  const auto n = v.numeric();
  return n && *n == number;
}

DegitValue applyZeroMode(const DegitValue &v, int zeroMode) {
  const bool empty = v.isEmptyText();
  const bool zero = equals(v, 0);
  const bool minusOne = equals(v, -1);
  switch (zeroMode) {
    case 0:
      return zero || empty ? DegitValue(QString()) : v;
    case 1:
      return zero || empty ? DegitValue(0) : v;
    case 2:
      // The 0 made from -1 is returned at once, so the next line does not blank it as it does a
      // real 0.
      if (minusOne) return DegitValue(0);
      return zero ? DegitValue(QString()) : v;
    case 3:
      return empty || zero || minusOne ? DegitValue(0) : v;
    default:
      return v;
  }
}

}  // namespace

QString zeroFilledText(const DegitValue &number, int digits) {
  QString magnitude;
  bool negative = false;
  if (const auto whole = number.integer()) {
    const qint64 n = *whole;
    negative = n < 0;
    // Unsigned, so that the lowest 64-bit number has a magnitude too.
    magnitude = QString::number(negative ? 0 - quint64(n) : quint64(n));
  } else {
    const double rounded = std::round(number.numeric().value_or(0.0));
    // -0.4 rounds to negative zero, which is not below 0, so it gets no minus sign.
    negative = rounded < 0;
    magnitude = QString::number(std::fabs(rounded), 'f', 0);
  }
  if (magnitude.size() < digits) magnitude.prepend(QString(digits - magnitude.size(), u'0'));
  return negative ? u'-' + magnitude : magnitude;
}

QString degitShownText(const DegitValue &value, const DegitTextRules &rules) {
  const DegitValue v = applyZeroMode(value, rules.zeroMode);
  QString text;
  if (rules.fillZero > 0 && v.numeric()) {
    // A numeric text is filled as the number it reads as.
    text = zeroFilledText(v.isText() ? DegitValue(*v.numeric()) : v, rules.fillZero);
  } else {
    text = v.toText();
  }
  if (rules.shift >= 1) text.append(QString(rules.shift, u' '));
  // QString::right returns the whole text for a negative count, hence this test before it.
  if (rules.keta <= 0) return QString();
  return text.right(rules.keta);
}

}  // namespace dez4
