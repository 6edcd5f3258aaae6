/*
 * Builds the form for the English switch, the name time and the voice, and hands the edited values
 * back through getters. It stores nothing itself: the opener passes the current values in, waits
 * for accepted() and then reads the getters, which look straight into the widgets and so work only
 * while the dialog lives.
 */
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

EnglishNamesDialog::EnglishNamesDialog(bool on, int nameSeconds, Voice voice, QWidget *owner)
    : QDialog(owner) {
  setObjectName(QStringLiteral("EnglishNamesDialog"));
  setWindowTitle(QStringLiteral("英語の表示・放送 / English"));
  auto *layout = new QVBoxLayout(this);
  on_ = new QCheckBox(
      QStringLiteral("停留所名の表示と放送を英語でも / Show and announce stop names in English as well"),
      this);
  on_->setObjectName(QStringLiteral("englishOn"));
  on_->setChecked(on);
  layout->addWidget(on_);
  auto *form = new QFormLayout;
  seconds_ = new QSpinBox(this);
  seconds_->setObjectName(QStringLiteral("nameSeconds"));
  // The limits come from the setting's own key, so the box offers no value outside the range
  // declared there.
  seconds_->setRange(own::kEnglishNameSeconds.minimum, own::kEnglishNameSeconds.maximum);
  seconds_->setSuffix(QStringLiteral(" 秒 / s"));
  seconds_->setValue(nameSeconds);
  form->addRow(QStringLiteral("行に収まる名前の表示時間 / A name that fits stands for"), seconds_);
  speed_ = new QSpinBox(this);
  speed_->setObjectName(QStringLiteral("englishVoiceSpeed"));
  // The range must be set before the value: a spin box starts at 0 to 99 and clamps, so a speed of
  // 100 would otherwise become 99.
  speed_->setRange(own::kEnglishVoiceSpeed.minimum, own::kEnglishVoiceSpeed.maximum);
  // The step binds only the arrows and the wheel; a typed value between two steps is kept.
  speed_->setSingleStep(10);
  speed_->setSuffix(QStringLiteral(" %"));
  speed_->setValue(voice.speed);
  form->addRow(QStringLiteral("英語の声の速さ / English voice speed"), speed_);
  pitch_ = new QSpinBox(this);
  pitch_->setObjectName(QStringLiteral("englishVoicePitch"));
  pitch_->setRange(own::kEnglishVoicePitch.minimum, own::kEnglishVoicePitch.maximum);
  pitch_->setSingleStep(5);
  pitch_->setValue(voice.pitch);
  form->addRow(QStringLiteral("英語の声の高さ / English voice pitch"), pitch_);
  layout->addLayout(form);
  auto *note = new QLabel(
      QStringLiteral(
          "英語名は放送用データのフォルダーの names.csv "
          "から、英語の放送は放送用データ（tp.csv）の4番目の欄から"
          "取ります。英語名のない停留所は日本語だけです。音量は「調整」の音量です。\n"
          "English names come from names.csv in the broadcast data folder, the English announcements from "
          "the fourth field of the broadcast data (tp.csv); a stop without one stays Japanese. The volume is "
          "the voice's own (調整)."),
      this);
  // Without wrapping, the long note would set the width of the whole dialog.
  note->setWordWrap(true);
  layout->addWidget(note);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  // Both buttons only end the dialog; just this one leads to accepted(), on which the opener
  // saves.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

bool EnglishNamesDialog::englishOn() const { return on_->isChecked(); }
int EnglishNamesDialog::nameSeconds() const { return seconds_->value(); }
// Both members are plain ints, so the order here must match the struct: speed first, then pitch.
EnglishNamesDialog::Voice EnglishNamesDialog::voice() const { return {speed_->value(), pitch_->value()}; }

}  // namespace dez4
