#pragma once

#include <QFrame>
#include <QMouseEvent>

namespace dez4 {

// A route entry panel of the control panel: a black frame that reports a
// double-click on its own background, which swaps the two panels.
class EntryPanelFrame : public QFrame {
  Q_OBJECT

 public:
  using QFrame::QFrame;

 signals:
  void doubleClicked();

 protected:
  // Only the frame's own background counts: a double-click on one of its
  // labels belongs to that label.
  void mouseDoubleClickEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) emit doubleClicked();
  }
};

}  // namespace dez4
