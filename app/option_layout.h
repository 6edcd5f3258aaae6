#pragma once

// Small builders for the options dialog's controls. Places and sizes are in
// twips inside the containing frame, as the dialog is designed; a control
// given no size takes the size its caption needs.

#include <QString>
#include <QStringList>

#include "platform/ole_color.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace dez4::option_layout {

void place(QWidget *widget, int left, int top, int width, int height);
// At the place, as large as its caption needs.
void placeFitting(QWidget *widget, int left, int top);

QGroupBox *makeFrame(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                     int width, int height);
// A label of its caption's size, or of the given size with its caption
// wrapped onto further lines.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top);
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width,
                  int height);
QLineEdit *makeTextBox(QWidget *parent, const QString &name, int left, int top, int width, int height);
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                        int width, int height);
QCheckBox *makeCheckBox(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                        int width = 0, int height = 0);
QRadioButton *makeOption(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                         int width = 0, int height = 0);
// A choose-only drop-down list.
QComboBox *makeList(QWidget *parent, const QString &name, int left, int top, int width, int height);

// A colour button shows its colour as its face.
void showButtonColor(QPushButton *button, OleColor color);

// A file dialog's filter list from its texts (description, pattern, ...):
// every text followed by a NUL character and the whole list by one more.
QString filterList(const QStringList &texts);

// "Name(i)" as an object name: "Name_i".
QString indexed(const char *name, int index);

}  // namespace dez4::option_layout
