#include "app/option_page_button.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace dez4 {

OptionPageButton::OptionPageButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {
  setCheckable(true);
  setAutoDefault(false);
  setFocusPolicy(Qt::TabFocus);
}

QString OptionPageButton::spokenCaption() const {
  QString caption = text();
  caption.remove(u'\u3000');
  return caption.simplified();
}

void OptionPageButton::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  // A button held down shows its caption pushed in by a pixel.
  const QRect area =
      rect().adjusted(3, 3, -3, -3).translated(isDown() || isChecked() ? QPoint(1, 1) : QPoint());
  painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

// The buttons of the group in the order they stand (top to bottom, then left
// to right), so that the arrows follow what is seen, whatever the indices.
void OptionPageButton::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
  const bool on = key == Qt::Key_Down || key == Qt::Key_Right;
  if ((!back && !on) || !group() || event->modifiers() != Qt::NoModifier) {
    QPushButton::keyPressEvent(event);
    return;
  }
  QList<QAbstractButton *> buttons = group()->buttons();
  buttons.removeIf([](QAbstractButton *b) { return !b->isEnabled() || !b->isVisibleTo(b->window()); });
  std::sort(buttons.begin(), buttons.end(), [](QAbstractButton *a, QAbstractButton *b) {
    const QPoint pa = a->mapTo(a->window(), QPoint()), pb = b->mapTo(b->window(), QPoint());
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  const qsizetype at = buttons.indexOf(this);
  if (at < 0 || buttons.size() < 2) return;
  const qsizetype next = (at + (back ? buttons.size() - 1 : 1)) % buttons.size();
  QAbstractButton *target = buttons[next];
  target->setFocus(Qt::TabFocusReason);
  target->click();
  event->accept();
}

}  // namespace dez4
