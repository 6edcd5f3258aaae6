#pragma once

#include <QLabel>

namespace dez4 {

// A display of the keypad panel: the route or the section as it is typed.
// A screen reader hears it by its accessible name ("系統", "区間") and the
// digits so far, and is told of every digit as it is typed.
class KeypadDisplay : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // Shows the digits and tells a listening reader the value changed.
  void setDigits(const QString &digits);
};

}  // namespace dez4
