#pragma once

// 「英語の表示・放送」: the switch for English and the seconds a name that fits
// the stop-name line stands, a dialog of our own apart from the original
// options pages.

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace dez4 {

class EnglishNamesDialog : public QDialog {
  Q_OBJECT

 public:
  EnglishNamesDialog(bool on, int nameSeconds, QWidget *owner = nullptr);

  bool englishOn() const;
  int nameSeconds() const;
  QCheckBox *onBox() const { return on_; }
  QSpinBox *secondsBox() const { return seconds_; }

 private:
  QCheckBox *on_ = nullptr;
  QSpinBox *seconds_ = nullptr;
};

}  // namespace dez4
