#pragma once

#include <QListWidget>

namespace dez4 {

// A digit list of the route entry panel: the ten items "0" to "9", one in
// view at a time. What the list shows is always its selection: a click, a
// wheel turn or a key that brings a digit into view selects it and reports
// digitChosen(), as a click does. The wheel and the keys turn it the way a
// spin box turns: up (wheel up, Up, Page Up) is the next higher digit,
// Home is "0" and End is "9"; it stops at either end. A digit key turns it
// straight to that digit. A screen reader hears it as a spin box named by
// its accessible name, whose value is the digit in view.
class DigitList : public QListWidget {
  Q_OBJECT

 public:
  explicit DigitList(QWidget *parent = nullptr);

  // The digit in view: the selected one, else the one at the top.
  int shownDigit() const;
  // Turns the list to the digit (clamped to 0..9), as a key or the wheel does.
  void chooseDigit(int digit) { turnTo(digit); }

 signals:
  void digitChosen();

 protected:
  void wheelEvent(QWheelEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  // Selects the digit (clamped to 0..9) and brings it into view; reports it
  // unless it was selected already.
  void turnTo(int digit);

  int wheelRemainder_ = 0;
};

}  // namespace dez4
