/*
 * Supplies the Qt window behind showMessage(). showReal() turns a request into a QMessageBox, runs
 * it and maps the pressed button back to an answer. installMessageBoxWindow() only registers that
 * function, so no box opens until a message is shown.
 */
#include "platform/dialogs/message_box_window.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "platform/message_box.h"

namespace dez4 {

namespace {

MessageAnswer showReal(const MessageRequest &request, QWidget *owner) {
  QMessageBox box(owner);
  box.setWindowTitle(request.caption);
  box.setText(request.text);
  switch (request.icon) {
    case MessageIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
    case MessageIcon::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
  }
  if (request.buttons == MessageButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // button() returns null for a button the box does not have, so the texts are set after
    // setStandardButtons().
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  const int result = box.exec();
  // An Ok box answers Ok however it was closed; for a question, anything but Yes counts as No.
  if (request.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace

void installMessageBoxWindow() { setMessageWindow(showReal); }

}  // namespace dez4
