#include "app/reversed_scroll_bar.h"

#include <QScrollBar>

namespace dez4 {

ReversedScrollBar::ReversedScrollBar(int minimum, int maximum, QWidget *parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), bar_(new QScrollBar(Qt::Horizontal, this)) {
  bar_->setRange(-maximum, -minimum);
  bar_->setSingleStep(1);
  bar_->setPageStep(std::max(1, (maximum - minimum) / 20));
  bar_->setValue(-minimum);
  // Dragging the thumb reports its value once, when it is let go.
  bar_->setTracking(false);
  connect(bar_, &QScrollBar::valueChanged, this, [this](int negated) { emit valueChanged(-negated); });
}

int ReversedScrollBar::value() const { return -bar_->value(); }

void ReversedScrollBar::setValue(int value) { bar_->setValue(-value); }

void ReversedScrollBar::resizeEvent(QResizeEvent *) { bar_->setGeometry(rect()); }

}  // namespace dez4
