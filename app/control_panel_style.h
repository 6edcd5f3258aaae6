#pragma once

// Small builders for the control panel's controls: every place and size is
// given in twips, every colour as 0x00BBGGRR, as the panel is designed.

#include <QString>

#include "platform/ole_color.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace dez4 {
class DigitList;
class ReversedScrollBar;
}

namespace dez4::control_panel_style {

void place(QWidget *widget, int left, int top, int width, int height);
void setBackground(QWidget *widget, OleColor color);
void setTextColor(QWidget *widget, OleColor color);

// A transparent label with the given text colour.
QLabel *makeLabel(QWidget *parent, const QString &text, int left, int top, int width, int height,
                  OleColor textColor);
QPushButton *makeButton(QWidget *parent, const QString &text, int left, int top, int width, int height);
// A flat button filled with the given colour, black text.
QPushButton *makeFlatButton(QWidget *parent, const QString &text, int left, int top, int width, int height,
                            OleColor fill);
QGroupBox *makeGroup(QWidget *parent, const QString &title, int left, int top, int width, int height,
                     OleColor background, OleColor titleColor);
// A list of the ten digits "0" to "9", one visible at a time, none selected.
DigitList *makeDigitList(QWidget *parent, int left, int top, int width, int height);
// A horizontal slider whose largest value sits at the left end.
ReversedScrollBar *makeSlider(QWidget *parent, int minimum, int maximum, int value, int left, int top,
                              int width, int height);

}  // namespace dez4::control_panel_style
