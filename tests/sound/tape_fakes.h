#pragma once

// A recording host and a scripted engine for the announcements: what the
// group shows, which sounds were played on which channel, the stop steps, and
// what the engine was asked to say, in order.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "sound/speech_engine.h"
#include "sound/tape_host.h"

namespace dez4::test {

class FakeSpeechEngine : public SpeechEngine {
 public:
  // Every call, in order: "stop", "speak:TEXT" (followed by "english:TEXT"
  // when an English part was asked for), "status".
  QStringList *log = nullptr;
  bool failSpeak = false;
  qint32 statusValue = 0;
  // When set, a line spoken sounds (status 1) until stop() or the test ends it.
  bool speakingLasts = false;
  VoiceAdjustment adjust;
  VoiceAdjustment englishAdjust;
  int readingsSize = -1;
  // Set when the engine is destroyed.
  bool *destroyed = nullptr;

  ~FakeSpeechEngine() override {
    if (destroyed) *destroyed = true;
  }

  bool speak(const QString &text) override {
    log->append(QStringLiteral("speak:") + text);
    if (speakingLasts && !failSpeak) statusValue = 1;
    return !failSpeak;
  }
  bool speakThenEnglish(const QString &text, const QString &english) override {
    log->append(QStringLiteral("speak:") + text);
    log->append(QStringLiteral("english:") + english);
    return !failSpeak;
  }
  bool stop() override {
    log->append(QStringLiteral("stop"));
    if (speakingLasts) statusValue = 0;
    return true;
  }
  qint32 status() override {
    log->append(QStringLiteral("status"));
    return statusValue;
  }
  VoiceAdjustment adjustment() const override { return adjust; }
  void setAdjustment(const VoiceAdjustment &a) override { adjust = a; }
  void setEnglishAdjustment(const VoiceAdjustment &a) override { englishAdjust = a; }
  void setReadings(ReadingsTable readings) override { readingsSize = readings.size(); }
};

// Makes fake engines that all write to one log: the engine factory the
// announcements are started with.
inline std::function<std::unique_ptr<SpeechEngine>()> loggingFakeEngines(QStringList *log) {
  return [log] {
    auto engine = std::make_unique<FakeSpeechEngine>();
    engine->log = log;
    return std::unique_ptr<SpeechEngine>(std::move(engine));
  };
}

class RecordingTapeHost : public TapeHost {
 public:
  QString os = QStringLiteral("Linux");
  bool groupEnabled = false;
  QString caption = QStringLiteral("音合使用不可");
  bool buttonsEnabled = false;
  PreBroadcastSettings settings;
  bool english = false;
  // Sounds as "CHANNEL:PATH:sync|async", steps as "step:0|1", in one log with
  // the engine's calls.
  QStringList log;

  QString osName() const override { return os; }
  void setGroupEnabled(bool enabled) override { groupEnabled = enabled; }
  void setGroupCaption(const QString &text) override { caption = text; }
  void setTapeButtonsEnabled(bool enabled) override { buttonsEnabled = enabled; }
  PreBroadcastSettings preBroadcastSettings() const override { return settings; }
  void playSound(const QString &path, const QString &channel, bool synchronous) override {
    log.append(channel + QLatin1Char(':') + path +
               (synchronous ? QStringLiteral(":sync") : QStringLiteral(":async")));
  }
  void stepStop(int index) override { log.append(QStringLiteral("step:%1").arg(index)); }
  bool englishSpoken() const override { return english; }
};

}  // namespace dez4::test
