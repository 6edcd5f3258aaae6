#pragma once

// 「英語の表示・放送」: the switch for English, the seconds a name that fits
// the stop-name line stands and the English voice's speed and pitch, a
// dialog of our own apart from the original options pages.

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace dez4 {

class EnglishNamesDialog : public QDialog {
  Q_OBJECT

 public:
  struct Voice {
    int speed = 100;  // percent of the English voice's normal pace
    int pitch = 50;   // 0 (low) .. 100 (high)
  };
  EnglishNamesDialog(bool on, int nameSeconds, Voice voice, QWidget *owner = nullptr);

  bool englishOn() const;
  int nameSeconds() const;
  Voice voice() const;
  QCheckBox *onBox() const { return on_; }
  QSpinBox *secondsBox() const { return seconds_; }
  QSpinBox *speedBox() const { return speed_; }
  QSpinBox *pitchBox() const { return pitch_; }

 private:
  QCheckBox *on_ = nullptr;
  QSpinBox *seconds_ = nullptr;
  QSpinBox *speed_ = nullptr;
  QSpinBox *pitch_ = nullptr;
};

}  // namespace dez4
