#include "platform/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "platform/app_info.h"

namespace dez4 {

namespace {

MessageHandler &installedHandler() {
  static MessageHandler handler;
  return handler;
}

MessageAnswer showReal(const MessageRequest &request, QWidget *owner) {
  QMessageBox box(owner);
  box.setWindowTitle(request.caption);
  box.setText(request.text);
  switch (request.icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  if (request.buttons == MessageButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  const int result = box.exec();
  if (request.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace

MessageAnswer showMessage(const QString &text, const QString &caption, MessageButtons buttons,
                          MessageIcon icon, QWidget *owner) {
  MessageRequest request{text, caption.isEmpty() ? appTitle() : caption, buttons, icon};
  if (installedHandler()) return installedHandler()(request);
  return showReal(request, owner);
}

void setMessageHandler(MessageHandler handler) { installedHandler() = std::move(handler); }

}  // namespace dez4
