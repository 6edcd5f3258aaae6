#pragma once

#include <QGroupBox>

namespace dez4 {

// A frame of the options dialog: an etched box whose caption stands on its
// top edge, in the dialog's grey. Children are placed from the frame's own
// top-left corner, as the dialog is designed.
class OptionFrame : public QGroupBox {
  Q_OBJECT

 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent *event) override;
};

}  // namespace dez4
