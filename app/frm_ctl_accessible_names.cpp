// How the control panel reads to a screen reader and is walked with the
// keyboard. Every control is named by its caption (Qt's own name where that
// is the caption already); the digit lists, the sliders and the keypad's
// displays have interfaces of their own (accessible_panel.h).
//
// Keys (the panel has none of its own besides the controls' usual ones):
// - Tab / Shift+Tab walk the controls in reading order: the entry panel in
//   front, the stop buttons and the announcement group, the backlight, the
//   sliders and the late-night switch, the bottom buttons, the preview;
// - Space or Enter presses the focused button or switch;
// - a digit key on the keypad panel presses that key; on a digit list it
//   turns the list to that digit; the arrows turn a list or move a slider;
// - F2 swaps the two entry panels, as a double-click on the panel does;
// - the menu key or Shift+F10 opens the menu of the program's own features
//   that a right click on the panel opens.

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>

#include "app/entry_panel_frame.h"
#include "app/frm_ctl.h"
#include "app/keypad_display.h"
#include "app/reversed_scroll_bar.h"
#include "ticket/ticket_preview.h"

namespace dez4 {

void frmCtl::nameControls() {
  frame1_[0]->setAccessibleName(QStringLiteral("系統設定"));
  frame1_[1]->setAccessibleName(QStringLiteral("系統設定（テンキー）"));
  for (EntryPanelFrame *panel : frame1_)
    panel->setAccessibleDescription(QStringLiteral("F2 でリストとテンキーを切り替えます"));
  for (int i = 0; i < 5; ++i) list2_[size_t(i)]->setAccessibleName(QStringLiteral("系統 %1桁目").arg(i + 1));
  for (int i = 0; i < 3; ++i) list3_[size_t(i)]->setAccessibleName(QStringLiteral("区間 %1桁目").arg(i + 1));
  label2_[0]->setAccessibleName(QStringLiteral("系統"));
  label2_[2]->setAccessibleName(QStringLiteral("区間"));
  commandButton1_[10]->setAccessibleDescription(QStringLiteral("系統番号を打ち始めます"));
  commandButton1_[11]->setAccessibleDescription(QStringLiteral("区間番号を打ち始めます"));
  for (QPushButton *reset : command1_)
    reset->setAccessibleDescription(QStringLiteral("入力した系統と区間で系統設定します"));
  cmdTapeStop_->setAccessibleDescription(QStringLiteral("放送を止めます"));
  // On the scroll bar inside, which takes the focus; the slider around it
  // is only its frame.
  hScroll1_[0]->bar()->setAccessibleName(QStringLiteral("ｽｸﾛｰﾙ速度"));
  hScroll1_[1]->bar()->setAccessibleName(QStringLiteral("ｽｸﾛｰﾙ間隔"));
  picSeirikenPrev_->setAccessibleName(label4_->text());
  label4_->setBuddy(combo1_);
}

void frmCtl::setReadingOrder() {
  QList<QWidget *> order;
  for (DigitList *list : list2_) order << list;
  for (DigitList *list : list3_) order << list;
  order << command1_[0];
  for (int key : {7, 8, 9, 4, 5, 6, 1, 2, 3, 0, 10, 11}) order << commandButton1_[size_t(key)];
  order << command1_[1] << check1_ << command2_[0] << command2_[1];
  order << cmdTapeBack_ << cmdTapeNext_ << cmdTapeStop_ << cmdTapeSet_;
  for (QPushButton *b : option4_) order << b;
  order << hScroll1_[0]->bar() << hScroll1_[1]->bar() << check2_ << command4_ << command8_ << check4_
        << combo1_;
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void frmCtl::addPanelKeys() {
  auto *swap = new QShortcut(QKeySequence(Qt::Key_F2), this);
  swap->setObjectName(QStringLiteral("swapEntryPanels"));
  connect(swap, &QShortcut::activated, this, [this] {
    const int front = frame1_[0]->isVisibleTo(this) ? 0 : 1;
    if (!frame1_[size_t(front)]->isEnabled()) return;
    runInTurn([this, front] { Frame1_DblClick(front); });
  });
}

// Keys the focused control left alone.
void frmCtl::keyPressEvent(QKeyEvent *event) {
  QWidget *focus = focusWidget();
  const int key = event->key();
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    if (auto *button = qobject_cast<QAbstractButton *>(focus); button && button->isEnabled()) {
      button->click();
      return;
    }
  }
  if ((plain && key == Qt::Key_Menu) || (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
    if (ownFeatures_->actions().isEmpty()) return;
    const QWidget *at = focus ? focus : this;
    ownFeatures_->popup(at->mapToGlobal(at->rect().center()));
    return;
  }
  if (plain && key >= Qt::Key_0 && key <= Qt::Key_9 && focus && frame1_[1]->isVisibleTo(this) &&
      frame1_[1]->isAncestorOf(focus)) {
    QPushButton *digit = commandButton1_[size_t(key - Qt::Key_0)];
    if (digit->isEnabled()) digit->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace dez4
