#include "app/english_names_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "settings/own_setting_keys.h"

namespace dez4 {

EnglishNamesDialog::EnglishNamesDialog(bool on, int nameSeconds, QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("EnglishNamesDialog"));
  setWindowTitle(QStringLiteral("英語の表示・放送 / English"));
  auto *layout = new QVBoxLayout(this);
  on_ =
      new QCheckBox(QStringLiteral("停留所名を英語でも表示する / Show stop names in English as well"), this);
  on_->setObjectName(QStringLiteral("englishOn"));
  on_->setChecked(on);
  layout->addWidget(on_);
  auto *form = new QFormLayout;
  seconds_ = new QSpinBox(this);
  seconds_->setObjectName(QStringLiteral("nameSeconds"));
  seconds_->setRange(own::kEnglishNameSeconds.minimum, own::kEnglishNameSeconds.maximum);
  seconds_->setSuffix(QStringLiteral(" 秒 / s"));
  seconds_->setValue(nameSeconds);
  form->addRow(QStringLiteral("行に収まる名前の表示時間 / A name that fits stands for"), seconds_);
  layout->addLayout(form);
  auto *note = new QLabel(
      QStringLiteral(
          "英語名は放送用データのフォルダーの names.csv から取ります。英語名のない停留所は日本語だけです。\n"
          "English names come from names.csv in the broadcast data folder; a stop without one "
          "stays Japanese."),
      this);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

bool EnglishNamesDialog::englishOn() const { return on_->isChecked(); }
int EnglishNamesDialog::nameSeconds() const { return seconds_->value(); }

}  // namespace dez4
