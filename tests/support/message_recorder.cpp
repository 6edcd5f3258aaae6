/*
 * Logs each request before answering it; the destructor installs an empty handler, not the
 * previous one, so recorders must not nest.
 */
#include "tests/support/message_recorder.h"

namespace dez4::test {

MessageRecorder::MessageRecorder() {
  setMessageHandler([this](const MessageRequest &request) {
    messages_.append(request);
    if (request.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return nextAnswer_;
  });
}

MessageRecorder::~MessageRecorder() { setMessageHandler({}); }

}  // namespace dez4::test
