#pragma once

// 「次、止まります。」 after the chime: spoken on the voice once the chime has
// ended and the engine is silent, so that it never cuts an announcement in
// progress (an announcement started after it may cut it, as the operator
// wishes). Waits at most kMaxWaitMs, then drops the line.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace dez4 {

class SpeechEngine;

class StopRequestVoice : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPollMs = 40;
  static constexpr int kMaxWaitMs = 60'000;

  // engine: the announcements' engine or null; chimeSounding: whether the
  // chime still plays.
  StopRequestVoice(std::function<SpeechEngine *()> engine, std::function<bool()> chimeSounding,
                   QObject *parent = nullptr);

  // Speaks the line as soon as nothing else sounds; an empty line is nothing.
  void announce(const QString &line);
  // Drops a line not spoken yet.
  void cancel();
  bool waiting() const { return !line_.isEmpty(); }

  // One look at the engine and the chime (the timer's tick; tests call it).
  void poll();

 private:
  std::function<SpeechEngine *()> engine_;
  std::function<bool()> chimeSounding_;
  QTimer timer_;
  QString line_;
  int polls_ = 0;
};

}  // namespace dez4
