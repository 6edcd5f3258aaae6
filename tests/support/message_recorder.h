#pragma once

#include <QList>

#include "platform/message_box.h"

namespace dez4::test {

// Answers every message box in place of the user and remembers what was asked.
// Installed for the lifetime of the object.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder &) = delete;
  MessageRecorder &operator=(const MessageRecorder &) = delete;

  // The answer given to the next Yes/No question (Yes unless told).
  void setNextAnswer(MessageAnswer answer) { nextAnswer_ = answer; }

  const QList<MessageRequest> &messages() const { return messages_; }
  int count() const { return int(messages_.size()); }
  bool empty() const { return messages_.isEmpty(); }
  const MessageRequest &last() const { return messages_.last(); }
  void clear() { messages_.clear(); }

 private:
  QList<MessageRequest> messages_;
  MessageAnswer nextAnswer_ = MessageAnswer::Yes;
};

}  // namespace dez4::test
