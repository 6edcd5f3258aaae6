#pragma once

#include <QDialog>
#include <optional>

#include "editor/fare_stages.h"

class QLineEdit;
class QSpinBox;
class QLabel;

namespace dez4 {

// Asks for the fare by stages: the base fare, the rows at which a stage
// begins and the step added per stage crossed.
class FareStagesDialog : public QDialog {
  Q_OBJECT

 public:
  FareStagesDialog(int rowCount, QWidget *parent = nullptr);
  // The stages typed, or none while the boundaries cannot be read.
  std::optional<FareStages> stages() const;

  QSpinBox *baseFare() { return base_; }
  QSpinBox *step() { return step_; }
  QLineEdit *boundaries() { return boundaries_; }

 private:
  void updateExample();

  int rowCount_;
  QSpinBox *base_;
  QSpinBox *step_;
  QLineEdit *boundaries_;
  QLabel *example_;
};

// The dialog shown modally; none when cancelled.
std::optional<FareStages> askFareStages(QWidget *owner, int rowCount);

}  // namespace dez4
