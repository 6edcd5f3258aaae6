#pragma once

#include <QPushButton>

namespace dez4 {

// A push button whose caption wraps onto further lines when it is wider than
// the button, as the panel's narrow stop buttons need ("データ" / "戻し").
class WrappingPushButton : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent *event) override;
};

}  // namespace dez4
