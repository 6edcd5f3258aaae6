#pragma once

// The speech engine of the program: the Japanese reader turns a line into
// kana, the espeak-ng voice "ja" synthesises it into samples, and the audio
// layer plays them on a channel of its own (not one of "S1" to "S4"), so that
// speak returns as soon as the line is synthesised (a few milliseconds) and
// stop cuts the sound. espeak-ng keeps one state for the whole process, so at
// most one engine exists at a time; the synthesiser itself stays set up until
// the process ends.

#include <memory>
#include <vector>

#include "sound/japanese_reader.h"
#include "sound/speech_engine.h"

namespace dez4 {

class EspeakSpeechEngine : public SpeechEngine {
 public:
  // Loads the dictionary and the voice; null when either is missing, or while
  // another engine exists. May run on any thread; the engine is then used
  // from the user-interface thread only.
  static std::unique_ptr<EspeakSpeechEngine> create();
  ~EspeakSpeechEngine() override;

  bool speak(const QString &text) override;
  bool stop() override;
  qint32 status() override;
  VoiceAdjustment adjustment() const override { return adjustment_; }
  void setAdjustment(const VoiceAdjustment &adjustment) override;
  void setReadings(ReadingsTable readings) override { readings_ = std::move(readings); }

  // The kana a text is spoken with (long vowels as ー), and the voice's samples for a text
  // (mono 16-bit at synthesisRate()), without playing them. Only the first
  // thousand characters of a text are spoken.
  QString reading(const QString &text) const;
  bool synthesise(const QString &text, std::vector<qint16> *samples);
  int synthesisRate() const { return rate_; }

  // The audio layer's name for the speech channel.
  static QString channelAlias();

 private:
  EspeakSpeechEngine() = default;
  void applyAdjustment();

  std::unique_ptr<JapaneseReader> reader_;
  ReadingsTable readings_;
  VoiceAdjustment adjustment_;
  int rate_ = 0;
};

}  // namespace dez4
