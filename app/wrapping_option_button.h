#pragma once

#include <QRadioButton>

namespace dez4 {

// An option button whose caption wraps onto further lines inside the
// button's own width, as the dialog's long captions need. The whole button
// takes the click, not only its first line.
class WrappingOptionButton : public QRadioButton {
  Q_OBJECT

 public:
  using QRadioButton::QRadioButton;

 protected:
  void paintEvent(QPaintEvent *event) override;
  bool hitButton(const QPoint &pos) const override;
};

}  // namespace dez4
