/*
 * Lets the user try a voice on the live engine and then keep or undo it. The constructor notes the
 * engine's adjustment in original_ before anything can change it. Moving a slider changes only its
 * label; listen and accept hand the sliders' values to the engine, and reject puts original_ back.
 * The caller therefore finds the outcome in the engine itself.
 */
#include "app/voice_adjust_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace dez4 {

namespace {

// Adds one row of caption, slider and value label. The widgets are created without a parent and
// get the dialog as theirs when the grid joins its layout.
QSlider *addSlider(QGridLayout *grid, int row, const QString &caption, int minimum, int maximum, int value,
                   const QString &unit) {
  auto *slider = new QSlider(Qt::Horizontal);
  // The range has to come before the value: a new slider goes from 0 to 99, so a pitch of 100 set
  // first would be cut to 99.
  slider->setRange(minimum, maximum);
  slider->setValue(value);
  slider->setMinimumWidth(200);
  auto *shown = new QLabel;
  shown->setMinimumWidth(48);
  shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto show = [shown, unit](int v) { shown->setText(QString::number(v) + unit); };
  // The value was set before the connection exists, so the label's first text is written by hand;
  // 100 with the unit " %" reads "100 %".
  show(value);
  QObject::connect(slider, &QSlider::valueChanged, shown, show);
  grid->addWidget(new QLabel(caption), row, 0);
  grid->addWidget(slider, row, 1);
  grid->addWidget(shown, row, 2);
  return slider;
}

}  // namespace

QString VoiceAdjustDialog::sampleLine() {
  return QStringLiteral("次は、市役所前です。お降りの方はお知らせください。");
}

VoiceAdjustDialog::VoiceAdjustDialog(SpeechEngine &engine, QWidget *owner)
    : QDialog(owner), engine_(engine), original_(engine.adjustment()) {
  setObjectName(QStringLiteral("VoiceAdjustDialog"));
  setWindowTitle(QStringLiteral("音声の調節"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto *grid = new QGridLayout;
  speed_ = addSlider(grid, 0, QStringLiteral("速さ"), VoiceAdjustment::kMinSpeed, VoiceAdjustment::kMaxSpeed,
                     original_.speed, QStringLiteral(" %"));
  pitch_ = addSlider(grid, 1, QStringLiteral("高さ"), 0, 100, original_.pitch, QString());
  volume_ = addSlider(grid, 2, QStringLiteral("音量"), 0, VoiceAdjustment::kMaxVolume, original_.volume,
                      QStringLiteral(" %"));

  listen_ = new QPushButton(QStringLiteral("試聴"));
  listen_->setObjectName(QStringLiteral("cmdListen"));
  connect(listen_, &QPushButton::clicked, this, &VoiceAdjustDialog::listen);

  // "試聴" stands apart from OK and キャンセル, on the left.
  auto *buttons = new QDialogButtonBox;
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  // Connected to this class's overrides, which settle the engine's adjustment before QDialog
  // closes the window.
  connect(buttons, &QDialogButtonBox::accepted, this, &VoiceAdjustDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &VoiceAdjustDialog::reject);
  auto *row = new QHBoxLayout;
  row->addWidget(listen_);
  row->addStretch();
  row->addWidget(buttons);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(row);
}

VoiceAdjustment VoiceAdjustDialog::chosen() const {
  VoiceAdjustment a;
  a.speed = speed_->value();
  a.pitch = pitch_->value();
  a.volume = volume_->value();
  return a;
}

void VoiceAdjustDialog::listen() {
  // Set before speaking so that the sample is heard with the sliders' present values; reject can
  // still undo it.
  engine_.setAdjustment(chosen());
  engine_.stop();
  engine_.speak(sampleLine());
}

void VoiceAdjustDialog::accept() {
  // Needed even after "試聴", since the sliders may have moved since then or the sample may never
  // have been played.
  engine_.setAdjustment(chosen());
  QDialog::accept();
}

// Escape and the window's close button also end up here, so they restore the adjustment just as
// "キャンセル" does.
void VoiceAdjustDialog::reject() {
  engine_.stop();
  engine_.setAdjustment(original_);
  QDialog::reject();
}

}  // namespace dez4
