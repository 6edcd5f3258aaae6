/*
 * Holds one line and looks every 40 ms whether chime and engine are quiet; a new line replaces the
 * old and restarts the count.
 */
#include "stoprequest/stop_request_voice.h"

#include "sound/speech_engine.h"

namespace dez4 {

StopRequestVoice::StopRequestVoice(std::function<SpeechEngine *()> engine,
                                   std::function<bool()> chimeSounding, QObject *parent)
    : QObject(parent), engine_(std::move(engine)), chimeSounding_(std::move(chimeSounding)) {
  timer_.setInterval(kPollMs);
  connect(&timer_, &QTimer::timeout, this, &StopRequestVoice::poll);
}

void StopRequestVoice::announce(const QString &line) {
  line_ = line.trimmed();
  polls_ = 0;
  if (line_.isEmpty()) return;
  poll();
  if (waiting()) timer_.start();
}

void StopRequestVoice::cancel() {
  line_.clear();
  timer_.stop();
}

void StopRequestVoice::poll() {
  if (line_.isEmpty()) return;
  SpeechEngine *engine = engine_ ? engine_() : nullptr;
  // 1500 looks make 60000 ms and still pass; the 1501st drops the line, as does a null engine.
  if (!engine || ++polls_ * kPollMs > kMaxWaitMs) {
    cancel();
    return;
  }
  if ((chimeSounding_ && chimeSounding_()) || engine->status() == 1) return;
  // Copied first, because cancel() clears line_.
  const QString line = line_;
  cancel();
  engine->speak(line);
}

}  // namespace dez4
