/*
 * Draws an orange outline over a control while that control has the keyboard focus. The mark is
 * the control's child and filters its events to follow its size and repaint on focus changes.
 */
#include "app/focus_mark.h"

#include <QEvent>
#include <QPainter>

namespace dez4 {

FocusMark *FocusMark::attach(QWidget *control, int inset) { return new FocusMark(control, inset); }

FocusMark::FocusMark(QWidget *control, int inset) : QFocusFrame(control), inset_(inset) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(control->rect());
  control->installEventFilter(this);
  raise();
}

bool FocusMark::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget()) {
    switch (event->type()) {
      case QEvent::Resize:
        setGeometry(parentWidget()->rect());
        raise();
        break;
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        update();
        break;
      default:
        break;
    }
  }
  // The event is passed on, so the control still handles it.
  return QObject::eventFilter(watched, event);
}

void FocusMark::paintEvent(QPaintEvent *) {
  if (!parentWidget()->hasFocus()) return;
  QPainter painter(this);
  painter.setPen(QPen(QColor::fromRgba(kColor), 2));
  painter.setBrush(Qt::NoBrush);
  // The 2-pixel pen is centred on its path: with inset 0 the path runs at 1 and the stroke covers
  // 0 to 2.
  const qreal edge = inset_ + 1;
  painter.drawRect(QRectF(rect()).adjusted(edge, edge, -edge, -edge));
}

}  // namespace dez4
