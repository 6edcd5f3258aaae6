#pragma once

// "音声の調節": the speech engine's adjustment dialog. Three sliders set the
// voice's speed, pitch and volume; "試聴" speaks a sample line with them.
// OK keeps the values for the rest of the run, "キャンセル" puts back those
// the dialog found.

#include <QDialog>

#include "sound/speech_engine.h"

class QLabel;
class QPushButton;
class QSlider;

namespace dez4 {

class VoiceAdjustDialog : public QDialog {
  Q_OBJECT

 public:
  VoiceAdjustDialog(SpeechEngine &engine, QWidget *owner = nullptr);

  QSlider *speedSlider() const { return speed_; }
  QSlider *pitchSlider() const { return pitch_; }
  QSlider *volumeSlider() const { return volume_; }
  QPushButton *listenButton() const { return listen_; }

  // The line "試聴" speaks.
  static QString sampleLine();

  void accept() override;
  void reject() override;

 private:
  VoiceAdjustment chosen() const;
  void listen();

  SpeechEngine &engine_;
  VoiceAdjustment original_;
  QSlider *speed_ = nullptr;
  QSlider *pitch_ = nullptr;
  QSlider *volume_ = nullptr;
  QPushButton *listen_ = nullptr;
};

}  // namespace dez4
