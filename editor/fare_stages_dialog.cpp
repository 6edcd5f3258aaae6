/*
 * Asks for a base fare, a step and the stage boundaries, and hands them back as one value. Each
 * change of an input parses the boundaries again, rewrites the example line and switches the OK
 * button, so unreadable boundaries cannot be accepted with it. The caller gets the values only
 * after the dialog is accepted; nothing is written to the route here.
 */
#include "editor/fare_stages_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dez4 {

FareStagesDialog::FareStagesDialog(int rowCount, QWidget *parent) : QDialog(parent), rowCount_(rowCount) {
  setWindowTitle(QStringLiteral("区間制で運賃を入れる"));
  base_ = new QSpinBox(this);
  base_->setRange(0, 999);
  base_->setValue(170);
  base_->setSuffix(QStringLiteral(" 円"));
  step_ = new QSpinBox(this);
  step_->setRange(0, 999);
  step_->setValue(30);
  step_->setSuffix(QStringLiteral(" 円"));
  boundaries_ = new QLineEdit(this);
  boundaries_->setPlaceholderText(QStringLiteral("例: 4, 7, 10"));
  example_ = new QLabel(this);
  example_->setWordWrap(true);

  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("初乗り運賃（同じ区間内）:"), base_);
  form->addRow(QStringLiteral("区間が始まる行:"), boundaries_);
  form->addRow(QStringLiteral("1区間ごとの加算:"), step_);
  auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto *note = new QLabel(QStringLiteral("整理券 1～40 の運賃をすべて置き換えます（元に戻すで戻せます）。"
                                         "整理券番号は、その番号を最初に出す停留所で乗ったものとします。"),
                          this);
  note->setWordWrap(true);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(example_);
  layout->addWidget(note);
  layout->addWidget(box);

  setTabOrder(base_, boundaries_);
  setTabOrder(boundaries_, step_);
  setMinimumWidth(28 * fontMetrics().horizontalAdvance(QChar(0x3042)));

  // Runs once below as well, so that the example and the button match the starting values. An
  // empty boundary line is valid and means a single stage, so OK starts enabled.
  auto update = [this, box] {
    updateExample();
    box->button(QDialogButtonBox::Ok)->setEnabled(stages().has_value());
  };
  connect(base_, &QSpinBox::valueChanged, this, update);
  connect(step_, &QSpinBox::valueChanged, this, update);
  connect(boundaries_, &QLineEdit::textChanged, this, update);
  update();
}

std::optional<FareStages> FareStagesDialog::stages() const {
  FareStages s;
  s.baseFare = base_->value();
  s.step = step_->value();
  QString bad;
  // Numbers read before the bad part are dropped with s; callers never see half a list.
  if (!parseStageBoundaries(boundaries_->text(), &s.boundaries, &bad)) return std::nullopt;
  return s;
}

void FareStagesDialog::updateExample() {
  const std::optional<FareStages> s = stages();
  if (!s) {
    example_->setText(
        QStringLiteral("<span style='color:#b00000'>区間の境は行番号（1以上の整数）を、"
                       "カンマか空白で区切って書きます。</span>"));
    return;
  }
  const std::vector<int> stage = stageOfRows(rowCount_, *s);
  // Stage numbers never fall from one row to the next, so the last row holds the highest.
  // Boundaries beyond the route do not count: 10 rows with 4, 7 and 20 give 3 stages, and 170 with
  // step 30 shows 230 from end to end.
  const int stages = stage.empty() ? 0 : stage.back() + 1;
  example_->setText(QStringLiteral("%1 区間：同じ区間内 %2 円、端から端まで %3 円")
                        .arg(stages)
                        .arg(s->baseFare)
                        .arg(s->baseFare + s->step * std::max(stages - 1, 0)));
}

std::optional<FareStages> askFareStages(QWidget *owner, int rowCount) {
  FareStagesDialog dialog(rowCount, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The dialog is still alive here, so its inputs can be read after it has closed.
  return dialog.stages();
}

}  // namespace dez4
