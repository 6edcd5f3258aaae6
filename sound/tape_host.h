#pragma once

// What the announcements work on: the control panel's group grpM_Tape with
// its four buttons, the pre-announcement sound settings, the sound player and
// the stop advance. The control panel implements it over the real windows.

#include <QString>

namespace dez4 {

// The settings the announcement buttons read at the moment of use.
struct PreBroadcastSettings {
  bool always = true;       // PreBroadcastAlways (else PreBroadcastByFlag)
  bool synchronous = true;  // PreBroadcastSync
  QString sound;            // PreBroadcastSound
  QString sound1;           // PreBroadcastSound1
  QString sound2;
  QString sound3;
};

class TapeHost {
 public:
  virtual ~TapeHost() = default;

  // The operating system's name, as the support library tells it.
  virtual QString osName() const = 0;

  virtual void setGroupEnabled(bool enabled) = 0;
  virtual void setGroupCaption(const QString &caption) = 0;
  // "送り", "戻し", "■" and "調整" together.
  virtual void setTapeButtonsEnabled(bool enabled) = 0;

  virtual PreBroadcastSettings preBroadcastSettings() const = 0;
  // The sound player's Play with a pause of 0.
  virtual void playSound(const QString &path, const QString &channel, bool synchronous) = 0;
  // The stop advance of the control panel: 0 back, 1 forward.
  virtual void stepStop(int index) = 0;
  // Whether an entry's English text is spoken after it (English switched on).
  virtual bool englishSpoken() const { return false; }
};

}  // namespace dez4
