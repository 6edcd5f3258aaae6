#include "app/panel_check_box_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace dez4 {

// A style of its own as the base: the check box keeps it for as long as it
// lives, whatever the application's style becomes.
PanelCheckBoxStyle::PanelCheckBoxStyle(QColor fill, QColor mark)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), fill_(fill), mark_(mark) {}

void PanelCheckBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                       QPainter *painter, const QWidget *widget) const {
  if (element != PE_IndicatorCheckBox) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  const QRect box = option->rect.adjusted(0, 0, -1, -1);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->fillRect(option->rect, fill_);
  // A disabled box is drawn in a mark halfway to the fill.
  const QColor mark = option->state.testFlag(State_Enabled)
                          ? mark_
                          : QColor((mark_.red() + fill_.red()) / 2, (mark_.green() + fill_.green()) / 2,
                                   (mark_.blue() + fill_.blue()) / 2);
  painter->setPen(QPen(mark, 1));
  painter->drawRect(box);
  if (option->state.testFlag(State_On)) {
    // A tick from the left third down to the bottom and up to the top right.
    const QRectF in = QRectF(box).adjusted(2.5, 2.5, -2.5, -2.5);
    QPainterPath tick;
    tick.moveTo(in.left(), in.center().y());
    tick.lineTo(in.left() + in.width() / 3, in.bottom());
    tick.lineTo(in.right(), in.top());
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(mark, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->drawPath(tick);
  } else if (option->state.testFlag(State_NoChange)) {
    painter->fillRect(box.adjusted(3, box.height() / 2 - 1, -2, -(box.height() / 2) + 2), mark);
  }
  painter->restore();
}

}  // namespace dez4
