/*
 * Lets the style draw an empty push button and writes the wrapped caption over it.
 */
#include "app/wrapping_push_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace dez4 {

void WrappingPushButton::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  // Otherwise the style would draw the caption too, on one line beneath the wrapped one.
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.setFont(font());
  // TextWrapAnywhere may break inside a word, so captions without spaces wrap too.
  painter.drawText(rect().adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWrapAnywhere, caption);
}

}  // namespace dez4
