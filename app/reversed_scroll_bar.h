#pragma once

#include <QScrollBar>
#include <QWidget>

namespace dez4 {

// A horizontal slider whose largest value sits at its left end, as the
// panel's scroll speed (2000 ... 1) and interval (3000 ... 0) sliders run.
// Arrows, page clicks and dragging all move the thumb the way they point;
// inside, an ordinary scroll bar runs over the negated range.
// The scroll bar inside: a class of its own, so that screen readers are
// given the slider's value, not the negated one (accessible_panel.h).
class ReversedBar : public QScrollBar {
  Q_OBJECT

 public:
  using QScrollBar::QScrollBar;
};

class ReversedScrollBar : public QWidget {
  Q_OBJECT

 public:
  ReversedScrollBar(int minimum, int maximum, QWidget *parent = nullptr);

  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int value() const;
  void setValue(int value);

  QScrollBar *bar() const { return bar_; }

 signals:
  void valueChanged(int value);

 protected:
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  int minimum_;
  int maximum_;
  QScrollBar *bar_;
};

}  // namespace dez4
