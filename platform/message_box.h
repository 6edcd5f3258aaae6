#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace dez4 {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Error, Question };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
  QString text;
  QString caption;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
};

// Shows a modal message box and returns the button pressed. An empty caption
// means the application title. Every message box of the system comes here.
MessageAnswer showMessage(const QString &text, const QString &caption = QString(),
                          MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::None, QWidget *owner = nullptr);

// Replaces the real message box, for tests: the handler answers in its place.
// An empty handler puts the real one back.
using MessageHandler = std::function<MessageAnswer(const MessageRequest &)>;
void setMessageHandler(MessageHandler handler);

// The real message box: a program with windows installs it at start-up
// (installMessageBoxWindow() in platform/dialogs/message_box_window.h). A
// program without one writes the text to standard error and takes Ok, or No
// for a question.
using MessageWindow = std::function<MessageAnswer(const MessageRequest &, QWidget *owner)>;
void setMessageWindow(MessageWindow window);

}  // namespace dez4
