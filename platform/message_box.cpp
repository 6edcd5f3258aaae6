/*
 * Sends each message to one of three places: the installed handler, else the installed window,
 * else standard error. Both slots are shared by the whole process, and the handler wins when both
 * are set.
 */
#include "platform/message_box.h"

#include <cstdio>

#include "platform/app_info.h"

namespace dez4 {

namespace {

MessageHandler &installedHandler() {
  static MessageHandler handler;
  return handler;
}

MessageWindow &installedWindow() {
  static MessageWindow window;
  return window;
}

MessageAnswer answerWithoutWindow(const MessageRequest &request) {
  std::fprintf(stderr, "%s: %s\n", request.caption.toLocal8Bit().constData(),
               request.text.toLocal8Bit().constData());
  return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

}  // namespace

MessageAnswer showMessage(const QString &text, const QString &caption, MessageButtons buttons,
                          MessageIcon icon, QWidget *owner) {
  // The caption is settled before the choice, so all three routes see the application title in
  // place of an empty one.
  MessageRequest request{text, caption.isEmpty() ? appTitle() : caption, buttons, icon};
  if (installedHandler()) return installedHandler()(request);
  // Only the window is given the owner; a handler sees just the request.
  if (installedWindow()) return installedWindow()(request, owner);
  return answerWithoutWindow(request);
}

void setMessageHandler(MessageHandler handler) { installedHandler() = std::move(handler); }

void setMessageWindow(MessageWindow window) { installedWindow() = std::move(window); }

}  // namespace dez4
