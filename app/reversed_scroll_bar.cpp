#include "app/reversed_scroll_bar.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace dez4 {

ReversedScrollBar::ReversedScrollBar(int minimum, int maximum, QWidget *parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), bar_(new ReversedBar(Qt::Horizontal, this)) {
  bar_->setRange(-maximum, -minimum);
  bar_->setSingleStep(1);
  bar_->setPageStep(std::max(1, (maximum - minimum) / 20));
  bar_->setValue(-minimum);
  // Dragging the thumb reports its value once, when it is let go.
  bar_->setTracking(false);
  // A click on the slider takes the keyboard focus, as a scroll bar's does,
  // so the arrow keys then move this slider and nothing else.
  bar_->setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(bar_);
  bar_->installEventFilter(this);
  connect(bar_, &QScrollBar::valueChanged, this, [this](int negated) { emit valueChanged(-negated); });
}

// A horizontal scroll bar takes Left and Right the other way round (its
// controls are inverted for the wheel's sake); here the arrows move the thumb
// the way they point.
bool ReversedScrollBar::eventFilter(QObject *watched, QEvent *event) {
  if (watched == bar_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
      bar_->triggerAction(key == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                              : QAbstractSlider::SliderSingleStepAdd);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

int ReversedScrollBar::value() const { return -bar_->value(); }

void ReversedScrollBar::setValue(int value) { bar_->setValue(-value); }

void ReversedScrollBar::resizeEvent(QResizeEvent *) { bar_->setGeometry(rect()); }

}  // namespace dez4
