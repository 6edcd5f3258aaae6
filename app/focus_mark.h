#pragma once

#include <QFocusFrame>

namespace dez4 {

// A frame drawn over a control while it holds the keyboard focus. The panel's
// digit lists and sliders show no focus of their own in the panel's look, and
// the keys act on the control that has it, so the operator must see which.
// It is a focus frame to Qt, so that screen readers do not find it as a
// child of every control it marks; it draws itself and follows its control.
class FocusMark : public QFocusFrame {
  Q_OBJECT

 public:
  // Puts a mark on the control, inset by the given pixels (a keypad key is
  // clipped to a shape inside its edges); it lives and goes with it.
  static FocusMark *attach(QWidget *control, int inset = 0);

  static constexpr QRgb kColor = 0xFFFF9900;  // orange, seen on the black panel and the white bars

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  FocusMark(QWidget *control, int inset);

  int inset_;
};

}  // namespace dez4
