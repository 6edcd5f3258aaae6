/*
 * Paints a group box by hand rather than through the widget style. The order matters: the
 * caption's background patch goes over the finished box and cuts a gap in its top edge for the
 * text.
 */
#include "app/option_frame.h"

#include <QPainter>

namespace dez4 {

void OptionFrame::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const int top = fontMetrics().height() / 2;
  // drawRect covers one pixel more than the width, and the white copy is shifted by another, hence
  // the 2.
  const QRect box(0, top, width() - 2, height() - top - 2);
  // An etched edge: a dark line with a light one beside it.
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(box);
  painter.setPen(Qt::white);
  painter.drawRect(box.translated(1, 1));
  if (title().isEmpty()) return;
  const int advance = fontMetrics().horizontalAdvance(title());
  const QRect caption(6, 0, std::min(advance + 4, width() - 8), fontMetrics().height());
  painter.fillRect(caption, palette().color(QPalette::Window));
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(caption.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   title());
}

}  // namespace dez4
