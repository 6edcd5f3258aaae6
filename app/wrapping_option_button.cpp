/*
 * Draws a radio button in two parts, the style's indicator and then the wrapped caption, and
 * accepts clicks anywhere in its rectangle.
 */
#include "app/wrapping_option_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace dez4 {

void WrappingOptionButton::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
  // Centred on the whole height: in a button 40 high, an indicator 13 high starts at 13.
  indicator.moveTop((height() - indicator.height()) / 2);
  QStyleOptionButton indicatorOption = option;
  indicatorOption.rect = indicator;
  painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicatorOption);
  // With the indicator's right edge at 12 and a width of 200, the text starts at 17 and is 183
  // wide.
  const QRect textArea(indicator.right() + 5, 0, width() - indicator.right() - 5, height());
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
}

bool WrappingOptionButton::hitButton(const QPoint &pos) const { return rect().contains(pos); }

}  // namespace dez4
