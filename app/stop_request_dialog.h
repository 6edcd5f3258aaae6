#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dez4 {

class OwnSettings;

// 降車ボタンの設定: the stop request on or off, its chime's sound file and the
// line spoken after it. OK keeps them in the settings of our own.
class StopRequestDialog : public QDialog {
  Q_OBJECT

 public:
  StopRequestDialog(OwnSettings &settings, QWidget *parent = nullptr);

  QCheckBox *enabledBox() const { return enabled_; }
  QLineEdit *chimeEdit() const { return chime_; }
  QLineEdit *voiceEdit() const { return voice_; }
  QPushButton *chooseButton() const { return choose_; }

  // Keeps what the dialog shows (OK).
  void apply();

 private:
  void chooseChime();

  OwnSettings &settings_;
  QCheckBox *enabled_ = nullptr;
  QLineEdit *chime_ = nullptr;
  QLineEdit *voice_ = nullptr;
  QPushButton *choose_ = nullptr;
};

}  // namespace dez4
