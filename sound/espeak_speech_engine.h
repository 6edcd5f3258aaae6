#pragma once

// The speech engine of the program: the Japanese reader turns a line into
// kana, the espeak-ng voice "ja" synthesises it into samples (and a second
// voice, "en-us" or "en", an announcement's English part), and the audio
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

class SampleSource;

class EspeakSpeechEngine : public SpeechEngine {
 public:
  // Loads the dictionary and the voice; null when either is missing, or while
  // another engine exists. May run on any thread; the engine is then used
  // from the user-interface thread only.
  static std::unique_ptr<EspeakSpeechEngine> create();
  ~EspeakSpeechEngine() override;

  bool speak(const QString &text) override;
  // The English part is synthesised on the audio worker while the Japanese
  // plays, after a pause of pauseBeforeEnglishMs() from its last sound.
  bool speakThenEnglish(const QString &text, const QString &english) override;
  bool stop() override;
  qint32 status() override;
  VoiceAdjustment adjustment() const override { return adjustment_; }
  void setAdjustment(const VoiceAdjustment &adjustment) override;
  void setReadings(ReadingsTable readings) override { readings_ = std::move(readings); }
  void setEnglishAdjustment(const VoiceAdjustment &adjustment) override;
  // The English voice's speed, pitch and (the Japanese voice's) volume.
  VoiceAdjustment englishVoiceAdjustment() const;
  // Whether espeak-ng has an English voice ("en-us" or "en").
  bool hasEnglishVoice() const { return hasEnglish_; }
  static int pauseBeforeEnglishMs();
  // How often the synthesiser's voice was changed in this process (the
  // Japanese voice alone never changes it).
  static int voiceChanges();
  // What speakThenEnglish plays, as 16-bit stereo at mixerRate, made at once
  // on the calling thread.
  bool announcementSamples(const QString &text, const QString &english, int mixerRate, QByteArray *stereo);

  // The kana a text is spoken with (long vowels as ー), and the voice's samples for a text
  // (mono 16-bit at synthesisRate()), without playing them. Only the first
  // thousand characters of a text are spoken.
  QString reading(const QString &text) const;
  bool synthesise(const QString &text, std::vector<qint16> *samples);
  // The English voice's samples for an English text (false without the voice).
  bool synthesiseEnglish(const QString &text, std::vector<qint16> *samples);
  int synthesisRate() const { return rate_; }
  // The phonemes the voice says a text (or an English text) with, as
  // espeak-ng writes them. A part the voice gives up on and spells in
  // another language shows as "(en)" ... "(ja)".
  QString phonemes(const QString &text);
  QString englishPhonemes(const QString &english);

  // The audio layer's name for the speech channel.
  static QString channelAlias();

 private:
  EspeakSpeechEngine() = default;
  void applyAdjustment();
  // The Japanese part and the pause (headFrames frames, ready), then the English part.
  std::unique_ptr<SampleSource> announcementSource(const QString &text, const QString &english, int mixerRate,
                                                   qsizetype *headFrames);

  std::unique_ptr<JapaneseReader> reader_;
  ReadingsTable readings_;
  VoiceAdjustment adjustment_;
  VoiceAdjustment englishAdjustment_;
  bool hasEnglish_ = false;
  int rate_ = 0;
};

}  // namespace dez4
