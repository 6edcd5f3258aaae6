/*
 * Turns a plain list widget into a digit wheel. Wheel and key input becomes a target digit for
 * turnTo(), which selects it, scrolls to it and emits digitChosen(); a mouse click selects through
 * the base class and reaches the same signal by itemClicked.
 */
#include "app/digit_list.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>

#include "app/accessible_panel.h"

namespace dez4 {

DigitList::DigitList(QWidget *parent) : QListWidget(parent) {
  for (int digit = 0; digit <= 9; ++digit) addItem(QString::number(digit));
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Leaves the list without a selection; callers such as shownDigits() tell an untouched list by
  // that.
  setCurrentRow(-1, QItemSelectionModel::NoUpdate);
  connect(this, &QListWidget::itemClicked, this, [this] { emit digitChosen(); });
  connect(this, &DigitList::digitChosen, this, [this] {
    QAccessibleValueChangeEvent event(this, shownDigit());
    tellReaders(&event);
  });
}

int DigitList::shownDigit() const {
  const QList<QListWidgetItem *> selected = selectedItems();
  if (!selected.isEmpty()) return row(selected.first());
  const QModelIndex top = indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

void DigitList::turnTo(int digit) {
  digit = std::clamp(digit, 0, count() - 1);
  const QList<QListWidgetItem *> selected = selectedItems();
  // Must be read before setCurrentRow() changes the selection, or it would be true each time and
  // digitChosen() would not fire.
  const bool already = !selected.isEmpty() && row(selected.first()) == digit;
  setCurrentRow(digit, QItemSelectionModel::ClearAndSelect);
  scrollToItem(item(digit), QAbstractItemView::PositionAtTop);
  if (!already) emit digitChosen();
}

void DigitList::wheelEvent(QWheelEvent *event) {
  event->accept();
  // A wheel notch is 120; a touchpad sends smaller pieces that add up.
  wheelRemainder_ += event->angleDelta().y();
  // Division truncates toward zero: pieces of 50, 50 and 50 give one step and leave 30, and -150
  // gives -1 and leaves -30.
  const int steps = wheelRemainder_ / 120;
  if (steps == 0) return;
  wheelRemainder_ -= steps * 120;
  turnTo(shownDigit() + steps);
}

void DigitList::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
      turnTo(shownDigit() + 1);
      break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
      turnTo(shownDigit() - 1);
      break;
    case Qt::Key_Home:
      turnTo(0);
      break;
    case Qt::Key_End:
      turnTo(count() - 1);
      break;
    case Qt::Key_Space:
    case Qt::Key_Select:
      // On an untouched list this selects the digit in view and reports it; on a selected one it
      // emits nothing.
      turnTo(shownDigit());
      break;
    default:
      if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9 &&
          !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        turnTo(event->key() - Qt::Key_0);
        break;
      }
      QListWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

}  // namespace dez4
