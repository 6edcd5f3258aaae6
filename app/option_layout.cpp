/*
 * Creates the dialog's controls, each with its parent, object name and caption, and puts them in
 * place from twips. The builders pass through placed(), which either sets the given size or lets
 * the control fit its content. The parent given to each constructor owns the control, so callers
 * need not delete it.
 */
#include "app/option_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/option_frame.h"
#include "app/wrapping_option_button.h"
#include "platform/twips.h"

namespace dez4::option_layout {

void place(QWidget *widget, int left, int top, int width, int height) {
  widget->setGeometry(twipsRect(left, top, width, height));
}

// The size comes from adjustSize, so the caption and font must be set before this call; later
// changes do not resize the widget.
void placeFitting(QWidget *widget, int left, int top) {
  widget->adjustSize();
  widget->move(twipsToPixels(left), twipsToPixels(top));
}

namespace {

// Returns the widget with its own type, so a builder can create, name and place it in one
// expression. Both sizes must be above 0 to count: a width of 1200 with height 0 is ignored and
// the control fits its caption.
template <typename W>
W *placed(W *widget, const QString &name, int left, int top, int width, int height) {
  widget->setObjectName(name);
  if (width > 0 && height > 0)
    place(widget, left, top, width, height);
  else
    placeFitting(widget, left, top);
  return widget;
}

}  // namespace

QGroupBox *makeFrame(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                     int width, int height) {
  return placed(new OptionFrame(caption, parent), name, left, top, width, height);
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top) {
  return placed(new QLabel(caption, parent), name, left, top, 0, 0);
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width,
                  int height) {
  QLabel *label = new QLabel(caption, parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Wrapping is already on here, so heightForWidth below counts the lines the caption breaks into
  // at the final width. The width stays as designed; only the height may grow.
  placed(label, name, left, top, width, height);
  // The fonts here run taller than the ones the dialog was drawn with: a
  // wrapped caption may take the height it needs rather than lose its last line.
  if (label->heightForWidth(label->width()) > label->height())
    label->resize(label->width(), label->heightForWidth(label->width()));
  return label;
}

QLineEdit *makeTextBox(QWidget *parent, const QString &name, int left, int top, int width, int height) {
  return placed(new QLineEdit(parent), name, left, top, width, height);
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                        int width, int height) {
  QPushButton *button = placed(new QPushButton(caption, parent), name, left, top, width, height);
  // A push button inside a QDialog is auto-default otherwise, and Enter could press it while it
  // has the focus.
  button->setAutoDefault(false);
  return button;
}

QCheckBox *makeCheckBox(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                        int width, int height) {
  return placed(new QCheckBox(caption, parent), name, left, top, width, height);
}

QRadioButton *makeOption(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                         int width, int height) {
  QRadioButton *option = new WrappingOptionButton(caption, parent);
  // Which button of a group is selected is the settings' affair: a group may
  // also be left with none selected, as a settings file can say.
  option->setAutoExclusive(false);
  return placed(option, name, left, top, width, height);
}

QComboBox *makeList(QWidget *parent, const QString &name, int left, int top, int width, int height) {
  QComboBox *list = placed(new QComboBox(parent), name, left, top, width, height);
  list->setMaxVisibleItems(12);
  return list;
}

// Replaces the button's whole style sheet, so repeated calls do not pile up. Once a sheet sets the
// background and border the native look is gone, so the pressed state needs its own rule to be
// visible.
void showButtonColor(QPushButton *button, OleColor color) {
  button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 2px outset #e8e8e8; }"
                                       "QPushButton:pressed { border-style: inset; }")
                            .arg(toQColor(color).name()));
}

// {"BMP", "*.bmp"} becomes BMP, NUL, *.bmp, NUL, NUL; an empty list gives a single NUL. The NULs
// are part of the QString's length, so code that stops at the first one sees only the first text.
QString filterList(const QStringList &texts) {
  QString list;
  for (const QString &text : texts) list += text + QChar(0);
  return list + QChar(0);
}

QString indexed(const char *name, int index) {
  return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

}  // namespace dez4::option_layout
