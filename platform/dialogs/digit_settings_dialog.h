#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QListWidget;
class QSpinBox;
class QLabel;
class QPushButton;

namespace dez4 {

// The per-slot digit settings: how zero, -1 and the empty text show, how far
// the text is shifted left and how many digits are filled with zeros. The
// three references are written only when the operator confirms; a cancelled
// dialog leaves them exactly as they came in.
class DigitSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  DigitSettingsDialog(std::int16_t keta, std::int16_t &zeroMode, std::int16_t &shift, std::int16_t &fillZero,
                      QWidget *owner = nullptr);

  int chosenZeroMode() const;
  int chosenShift() const;
  int chosenFillZero() const;

  QListWidget *zeroModeList() const { return zeroModeList_; }
  QSpinBox *shiftBox() const { return shiftBox_; }
  QSpinBox *fillZeroBox() const { return fillZeroBox_; }
  QLabel *previewLabel() const { return preview_; }
  QPushButton *okButton() const { return okButton_; }
  QPushButton *cancelButton() const { return cancelButton_; }

  // How a value shows on keta cells under the given settings; an unlit cell
  // is written as "_". Only the preview uses it.
  static QString previewText(int keta, int zeroMode, int shift, int fillZero, int value);

  void accept() override;

 private:
  void updatePreview();

  int keta_;
  std::int16_t &zeroMode_;
  std::int16_t &shift_;
  std::int16_t &fillZero_;
  QListWidget *zeroModeList_;
  QSpinBox *shiftBox_;
  QSpinBox *fillZeroBox_;
  QLabel *preview_;
  QPushButton *okButton_;
  QPushButton *cancelButton_;
};

}  // namespace dez4
