/*
 * Builds a modal information window: the style's icon on the left, the text with an optional
 * picture under it on the right, and OK below. The constructor does all the wiring and passes the
 * text through displayText() before the label gets it. The child widgets belong to the dialog,
 * which deletes them with itself.
 */
#include "platform/dialogs/information_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/app_info.h"

namespace dez4 {

InformationDialog::InformationDialog(const QString &text, QWidget *owner, const QImage &picture)
    : QDialog(owner) {
  setWindowTitle(appTitle());
  setModal(true);

  auto *icon = new QLabel(this);
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(iconSize));
  icon->setAlignment(Qt::AlignTop);

  text_ = new QLabel(displayText(text), this);
  // Without this the label guesses the format, and a text that looks like HTML would be rendered
  // as markup.
  text_->setTextFormat(Qt::PlainText);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto *body = new QHBoxLayout;
  body->addWidget(icon);
  body->addSpacing(12);
  auto *column = new QVBoxLayout;
  column->addWidget(text_);
  if (!picture.isNull()) {
    picture_ = new QLabel(this);
    picture_->setPixmap(QPixmap::fromImage(picture));
    picture_->setAlignment(Qt::AlignLeft);
    column->addWidget(picture_);
  }
  body->addLayout(column, 1);

  auto *buttons = new QDialogButtonBox(this);
  okButton_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  okButton_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(buttons);
  // The window follows its content's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString InformationDialog::displayText(const QString &text) {
  QString shown = text;
  // CR LF has to go first: replacing lone CR first would make two line breaks of each pair.
  // "A\r\nB\r\n" becomes "A\nB\n" here and "A\nB" after the loop.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(u'\r', u'\n');
  while (shown.endsWith(u'\n')) shown.chop(1);
  return shown;
}

}  // namespace dez4
