#include "app/accessible_panel.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>

#include "app/digit_list.h"
#include "app/entry_panel_frame.h"
#include "app/keypad_display.h"
#include "app/option_page_button.h"
#include "app/read_only_text_interface.h"
#include "app/reversed_scroll_bar.h"

namespace dez4 {

namespace {

// A digit list: a spin box from 0 to 9. Its ten items are its value, not
// children a reader should walk.
class AccessibleDigitList : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit AccessibleDigitList(DigitList *list) : QAccessibleWidget(list, QAccessible::SpinBox) {}

  void *interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(list()->shownDigit());
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return 0; }
  // The list view still tells of its items by their index (the focus moving
  // to the current item, a selection); each is the list itself to a reader.
  QAccessibleInterface *child(int) const override { return QAccessible::queryAccessibleInterface(widget()); }
  int indexOfChild(const QAccessibleInterface *) const override { return -1; }

  QVariant currentValue() const override { return list()->shownDigit(); }
  void setCurrentValue(const QVariant &value) override { list()->chooseDigit(value.toInt()); }
  QVariant maximumValue() const override { return 9; }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  DigitList *list() const { return static_cast<DigitList *>(widget()); }
};

// The scroll bar inside a slider whose largest value sits at the left end:
// read with the slider's own value and range and its name.
class AccessibleReversedSlider : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  AccessibleReversedSlider(ReversedBar *bar, ReversedScrollBar *slider)
      : QAccessibleWidget(bar, QAccessible::Slider), slider_(slider) {}

  void *interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(slider_->value());
    return QAccessibleWidget::text(t);
  }

  QVariant currentValue() const override { return slider_->value(); }
  void setCurrentValue(const QVariant &value) override { slider_->setValue(value.toInt()); }
  QVariant maximumValue() const override { return slider_->maximum(); }
  QVariant minimumValue() const override { return slider_->minimum(); }
  QVariant minimumStepSize() const override { return 1; }

 private:
  ReversedScrollBar *slider_;
};

// A keypad display: a read-only text named "系統 305" ("系統 未入力" while
// empty), whose text and value are the digits typed.
class AccessibleKeypadDisplay : public QAccessibleWidget,
                                public ReadOnlyTextInterface,
                                public QAccessibleValueInterface {
 public:
  explicit AccessibleKeypadDisplay(KeypadDisplay *display)
      : QAccessibleWidget(display, QAccessible::StaticText) {}

  void *interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString digits = shown();
      return widget()->accessibleName() + u' ' + (digits.isEmpty() ? QStringLiteral("未入力") : digits);
    }
    if (t == QAccessible::Value) return shown();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
  }

  // QAccessibleValueInterface: read-only; no value while nothing is typed.
  QVariant currentValue() const override {
    const QString digits = shown();
    return digits.isEmpty() ? QVariant() : QVariant(digits.toInt());
  }
  void setCurrentValue(const QVariant &) override {}
  QVariant maximumValue() const override { return 99999; }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  QString wholeText() const override { return shown(); }
  bool caretAtEnd() const override { return true; }  // after the last digit typed
  QString shown() const { return static_cast<KeypadDisplay *>(widget())->text(); }
};

// A page button: a tab, selected while its page is in front; pressing it
// (or the reader's press action) brings the page to the front.
class AccessiblePageTab : public QAccessibleWidget {
 public:
  explicit AccessiblePageTab(OptionPageButton *button) : QAccessibleWidget(button, QAccessible::PageTab) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return button()->spokenCaption();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.selectable = true;
    s.selected = button()->isChecked();
    return s;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString &action) override {
    if (action == pressAction()) {
      if (button()->isEnabled()) button()->click();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  OptionPageButton *button() const { return static_cast<OptionPageButton *>(widget()); }
};

// A push button, check box or option button. Read as Qt reads them, but a
// reader's toggle action clicks the button as its press does: the windows
// act on a click, and a toggle alone would flip the switch the reader hears
// while the board or the setting stayed as it was.
class AccessibleClickButton : public QAccessibleWidget {
 public:
  explicit AccessibleClickButton(QAbstractButton *button) : QAccessibleWidget(button) {}

  QAccessible::Role role() const override {
    if (!button()->isCheckable()) return QAccessible::Button;
    return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      QString caption = button()->text();
      caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
      return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = button()->isDown();
    if (button()->isCheckable()) {
      s.checkable = true;
      s.checked = button()->isChecked();
    }
    if (auto *push = qobject_cast<QPushButton *>(button())) s.defaultButton = push->isDefault();
    return s;
  }
  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) {
      if (button()->isCheckable()) names << toggleAction();
      if (role() != QAccessible::RadioButton) names << pressAction();
    }
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString &action) override {
    if (action == pressAction() || action == toggleAction()) {
      if (button()->isEnabled()) button()->click();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

std::function<void(QAccessibleEvent *)> &readerEventSink() {
  static std::function<void(QAccessibleEvent *)> sink;
  return sink;
}

}  // namespace

void tellReaders(QAccessibleEvent *event) {
  if (readerEventSink())
    readerEventSink()(event);
  else
    QAccessible::updateAccessibility(event);
}

void setReaderEventSink(std::function<void(QAccessibleEvent *)> sink) { readerEventSink() = std::move(sink); }

QAccessibleInterface *panelAccessibleInterface(QObject *object) {
  if (auto *list = qobject_cast<DigitList *>(object)) return new AccessibleDigitList(list);
  if (auto *display = qobject_cast<KeypadDisplay *>(object)) return new AccessibleKeypadDisplay(display);
  if (auto *button = qobject_cast<OptionPageButton *>(object)) return new AccessiblePageTab(button);
  if (auto *tabs = qobject_cast<OptionPageTabs *>(object))
    return new QAccessibleWidget(tabs, QAccessible::PageTabList);
  if (auto *panel = qobject_cast<EntryPanelFrame *>(object))
    return new QAccessibleWidget(panel, QAccessible::Grouping);
  if (auto *bar = qobject_cast<ReversedBar *>(object)) {
    if (auto *slider = qobject_cast<ReversedScrollBar *>(bar->parentWidget()))
      return new AccessibleReversedSlider(bar, slider);
  }
  if (qobject_cast<QPushButton *>(object) || qobject_cast<QCheckBox *>(object) ||
      qobject_cast<QRadioButton *>(object))
    return new AccessibleClickButton(static_cast<QAbstractButton *>(object));
  return nullptr;
}

}  // namespace dez4
