#pragma once

// The speech engine the announcements speak with: the four operations they
// use (speak, stop, status and the adjustment the "調整" dialog changes),
// and the readings file it reads stop names with.

#include <QString>

#include "sound/readings_table.h"

namespace dez4 {

// How the voice speaks. The values last for the run.
struct VoiceAdjustment {
  // 83: about seven morae a second, an announcer's pace (espeak-ng's own
  // normal pace is a brisk eight and a half).
  int speed = 83;    // percent of the voice's normal pace, kMinSpeed..kMaxSpeed
  int pitch = 50;    // 0 (low) .. 100 (high)
  int volume = 100;  // percent, 0..kMaxVolume
  static constexpr int kMinSpeed = 50;
  static constexpr int kMaxSpeed = 250;
  static constexpr int kMaxVolume = 200;
  bool operator==(const VoiceAdjustment &) const = default;
};

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;

  // Starts speaking the text and returns at once. False when it cannot.
  virtual bool speak(const QString &text) = 0;
  // The same, followed, once the text has ended, by the English text in the
  // English voice, on the same channel: stop cuts both. An engine without an
  // English voice speaks the text alone.
  virtual bool speakThenEnglish(const QString &text, const QString &english) {
    (void)english;
    return speak(text);
  }
  // Cuts off whatever is being spoken.
  virtual bool stop() = 0;
  // 1 while speaking, 0 otherwise. This engine never reports -1.
  virtual qint32 status() = 0;

  virtual VoiceAdjustment adjustment() const = 0;
  virtual void setAdjustment(const VoiceAdjustment &adjustment) = 0;
  // The English voice's speed and pitch (its volume is the voice's own).
  virtual void setEnglishAdjustment(const VoiceAdjustment &adjustment) { (void)adjustment; }

  // The readings file of the broadcast data folder, replaced at every route setting.
  virtual void setReadings(ReadingsTable readings) = 0;
};

}  // namespace dez4
