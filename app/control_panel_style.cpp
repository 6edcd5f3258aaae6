/*
 * Creates the control panel's widgets with their place, colours and focus mark already set, so the
 * panel only wires them up. Each builder makes the widget under its parent, places it from twips
 * through place(), then styles it: plain widgets through the palette, flat buttons and groups
 * through a style sheet. The digit lists and sliders are the project's own widgets.
 */
#include "app/control_panel_style.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "app/digit_list.h"
#include "app/focus_mark.h"
#include "app/reversed_scroll_bar.h"
#include "app/wrapping_push_button.h"
#include "platform/font_mapping.h"
#include "platform/twips.h"

namespace dez4::control_panel_style {

namespace {
// QColor::name() gives the "#rrggbb" form that style sheets read, so 0x0000FF, which is red here,
// becomes "#ff0000".
QString css(OleColor color) { return toQColor(color).name(); }
}  // namespace

void place(QWidget *widget, int left, int top, int width, int height) {
  widget->setGeometry(twipsRect(left, top, width, height));
}

void setBackground(QWidget *widget, OleColor color) {
  // Starts from the widget's present palette, so that its other colours are kept.
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, toQColor(color));
  widget->setPalette(palette);
  // A child widget doesn't paint its Window colour by itself; without this the new colour would
  // not show.
  widget->setAutoFillBackground(true);
}

void setTextColor(QWidget *widget, OleColor color) {
  QPalette palette = widget->palette();
  // Labels draw their text with WindowText and push buttons with ButtonText; setting both lets one
  // function serve either.
  palette.setColor(QPalette::WindowText, toQColor(color));
  palette.setColor(QPalette::ButtonText, toQColor(color));
  widget->setPalette(palette);
}

QLabel *makeLabel(QWidget *parent, const QString &text, int left, int top, int width, int height,
                  OleColor textColor) {
  // As in the other builders, the parent owns and deletes the widget, and the place is relative to
  // it. A widget added to a parent already on screen stays hidden until it is shown.
  auto *label = new QLabel(text, parent);
  place(label, left, top, width, height);
  setTextColor(label, textColor);
  return label;
}

QPushButton *makeButton(QWidget *parent, const QString &text, int left, int top, int width, int height) {
  auto *button = new QPushButton(text, parent);
  place(button, left, top, width, height);
  FocusMark::attach(button, 1);
  return button;
}

QPushButton *makeFlatButton(QWidget *parent, const QString &text, int left, int top, int width, int height,
                            OleColor fill) {
  QPushButton *button = new WrappingPushButton(text, parent);
  place(button, left, top, width, height);
  QPalette palette = button->palette();
  // The black and the grey stand here and again in the style sheet below; a change has to be made
  // in both.
  palette.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
  palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  button->setPalette(palette);
  const QColor base = toQColor(fill);
  // Border and pressed colours follow from the fill: darker(160) divides its brightness by 1.6 and
  // darker(130) by 1.3, so a brightness of 208 gives about 130 for the border and 160 while
  // pressed.
  button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: 1px solid %2;"
                                       " border-radius: 2px; padding: 0px; }"
                                       "QPushButton:pressed { background: %3; }"
                                       "QPushButton:disabled { color: #808080; }")
                            .arg(base.name(), base.darker(160).name(), base.darker(130).name()));
  // Its style draws no focus of its own; the keypad keys are clipped 2 px in.
  FocusMark::attach(button, 2);
  return button;
}

QGroupBox *makeGroup(QWidget *parent, const QString &title, int left, int top, int width, int height,
                     OleColor background, OleColor titleColor) {
  auto *group = new QGroupBox(title, parent);
  place(group, left, top, width, height);
  // With no top margin and the title placed in the padding area, the title lies inside the frame
  // and not above it, so controls in the group must leave room for it.
  group->setStyleSheet(QStringLiteral("QGroupBox { background: %1; border: 1px solid #808080; margin-top: 0px; }"
                                      "QGroupBox::title { color: %2; subcontrol-origin: padding;"
                                      " subcontrol-position: top left; left: 4px; top: -1px; }")
                           .arg(css(background), css(titleColor)));
  return group;
}

DigitList *makeDigitList(QWidget *parent, int left, int top, int width, int height) {
  auto *list = new DigitList(parent);
  place(list, left, top, width, height);
  list->setFont(systemFont(QStringLiteral("ＭＳ ゴシック"), 12.75));
  // The lists stand close together so that one digit column of each shows;
  // the wheel or the arrow keys turn a list to the next digit.
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Scrolling moves by whole items, so the list comes to rest on a digit and not between two.
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  FocusMark::attach(list);
  list->setToolTip(QStringLiteral("クリック、ホイールまたは矢印キーで数字を選択"));
  return list;
}

ReversedScrollBar *makeSlider(QWidget *parent, int minimum, int maximum, int value, int left, int top, int width,
                              int height) {
  auto *slider = new ReversedScrollBar(minimum, maximum, parent);
  place(slider, left, top, width, height);
  slider->setValue(value);
  // The mark is attached to the bar inside, not to the widget that was placed above.
  FocusMark::attach(slider->bar());
  return slider;
}

}  // namespace dez4::control_panel_style
