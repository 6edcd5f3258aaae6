/*
 * Shows the stop request's three stored values as a form and writes them back on OK. The
 * constructor fills the widgets from the settings, and apply() stores what they hold.
 * chooseChime() changes only the text field, so a picked file stays unsaved until OK; Cancel
 * closes the dialog without calling apply().
 */
#include "app/stop_request_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/option_layout.h"
#include "platform/dialogs/support_dialogs.h"
#include "settings/own_setting_keys.h"

namespace dez4 {

StopRequestDialog::StopRequestDialog(OwnSettings &settings, QWidget *parent)
    : QDialog(parent), settings_(settings) {
  setWindowTitle(QStringLiteral("降車ボタンの設定"));
  auto *layout = new QVBoxLayout(this);
  enabled_ = new QCheckBox(QStringLiteral("降車ボタンを使う（とまります表示灯・チャイム・放送）"), this);
  enabled_->setChecked(settings.value(own::kStopRequestOn));
  layout->addWidget(enabled_);

  // Created without a parent: addLayout() and addRow() below hand the form and its row to the
  // dialog's layout, which then owns them.
  auto *form = new QFormLayout;
  chime_ = new QLineEdit(settings.value(own::kStopRequestChime), this);
  // The limit comes from the setting's own key and also holds for text set by code, so a picked
  // path is cut to it just as a typed one is.
  chime_->setMaxLength(own::kStopRequestChime.maxLength);
  chime_->setPlaceholderText(QStringLiteral("なし（チャイムを鳴らさない）"));
  choose_ = new QPushButton(QStringLiteral("参照..."), this);
  connect(choose_, &QPushButton::clicked, this, &StopRequestDialog::chooseChime);
  auto *chimeRow = new QHBoxLayout;
  chimeRow->addWidget(chime_, 1);
  chimeRow->addWidget(choose_);
  form->addRow(QStringLiteral("チャイム:"), chimeRow);
  voice_ = new QLineEdit(settings.value(own::kStopRequestVoice), this);
  voice_->setMaxLength(own::kStopRequestVoice.maxLength);
  voice_->setPlaceholderText(QStringLiteral("なし（放送しない）"));
  form->addRow(QStringLiteral("放送:"), voice_);
  layout->addLayout(form);
  auto *note = new QLabel(QStringLiteral("放送は音声合成で、ほかの放送が終わってから流れます。\n"
                                         "表示灯は次の「データ送り」で消えます。"),
                          this);
  layout->addWidget(note);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  // Stores before closing, so the settings already hold the new values when exec() returns.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    apply();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(460, sizeHint().height());
}

// Outer spaces are dropped: " a.wav " is stored as "a.wav", and a field holding only spaces as
// empty text.
void StopRequestDialog::apply() {
  settings_.setValue(own::kStopRequestChime, chime_->text().trimmed());
  settings_.setValue(own::kStopRequestVoice, voice_->text().trimmed());
  // Last: turning it on applies with the sound and line already in place.
  settings_.setValue(own::kStopRequestOn, enabled_->isChecked());
}

void StopRequestDialog::chooseChime() {
  const QString filters = option_layout::filterList(
      {QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav"), QStringLiteral("MP3サウンド(*.mp3)"),
       QStringLiteral("*.mp3"), QStringLiteral("MIDIシーケンス(*.mid)"), QStringLiteral("*.mid")});
  // An empty result leaves the field alone, so a path entered earlier survives.
  const QString file = Zb3FileDlg(this, 0, filters, chime_->text(), QStringLiteral("チャイムの選択"));
  if (!file.isEmpty()) chime_->setText(file);
}

}  // namespace dez4
