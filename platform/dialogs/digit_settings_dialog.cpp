/*
 * Lets the operator choose how a digit display treats zero, blank and -1, how far it shifts and
 * how many zeros it pads, with a live preview. The constructor loads the caller's three values
 * into the controls; a change of a control reruns updatePreview, which feeds the chosen values
 * through previewText. Only accept() writes the values back through the references, so the
 * caller's variables must outlive the dialog.
 */
#include "platform/dialogs/digit_settings_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/font_mapping.h"

namespace dez4 {

namespace {

// The row number is the mode, so the order must match the cases in previewText, and kZeroModeCount
// the number of rows.
const char16_t *const kZeroModeRules[] = {
    u"0：ゼロと空白は表示しない（-1は「-1」）",
    u"1：ゼロと空白は「0」を表示（-1は「-1」）",
    u"2：ゼロは表示しない、-1は「0」を表示",
    u"3：ゼロ・空白・-1はすべて「0」を表示",
};
constexpr int kZeroModeCount = 4;

// The values the preview shows side by side.
constexpr int kPreviewValues[] = {0, -1, 5};

}  // namespace

DigitSettingsDialog::DigitSettingsDialog(std::int16_t keta, std::int16_t &zeroMode, std::int16_t &shift,
                                         std::int16_t &fillZero, QWidget *owner)
    : QDialog(owner), keta_(keta), zeroMode_(zeroMode), shift_(shift), fillZero_(fillZero) {
  setWindowTitle(QStringLiteral("デジタル部品の設定"));
  setModal(true);

  auto *zeroGroup = new QGroupBox(QStringLiteral("ゼロ・空白・-1の表示"), this);
  zeroModeList_ = new QListWidget(zeroGroup);
  for (const char16_t *rule : kZeroModeRules) zeroModeList_->addItem(QString::fromUtf16(rule));
  zeroModeList_->setSelectionMode(QAbstractItemView::SingleSelection);
  zeroModeList_->setFixedHeight(zeroModeList_->sizeHintForRow(0) * kZeroModeCount +
                                2 * zeroModeList_->frameWidth() + 4);
  auto *zeroLayout = new QVBoxLayout(zeroGroup);
  zeroLayout->addWidget(zeroModeList_);

  // Values from outside the offered ranges are only clamped for showing;
  // the references keep them until the operator confirms.
  const int maxShift = std::max(0, keta_ - 1);
  // With keta 3 the shift goes up to 2, which leaves one place for a digit, and the fill up to 3;
  // with keta at 0 or below both are fixed at 0.
  const int maxFill = std::max(0, keta_);
  shiftBox_ = new QSpinBox(this);
  shiftBox_->setRange(0, maxShift);
  shiftBox_->setSuffix(QStringLiteral(" 桁"));
  fillZeroBox_ = new QSpinBox(this);
  fillZeroBox_->setRange(0, maxFill);
  fillZeroBox_->setSuffix(QStringLiteral(" 桁"));
  fillZeroBox_->setSpecialValueText(QStringLiteral("なし"));

  zeroModeList_->setCurrentRow(std::clamp<int>(zeroMode, 0, kZeroModeCount - 1));
  shiftBox_->setValue(std::clamp<int>(shift, 0, maxShift));
  fillZeroBox_->setValue(std::clamp<int>(fillZero, 0, maxFill));

  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("桁ずらし（右端から空ける桁数）："), shiftBox_);
  form->addRow(QStringLiteral("ゼロ埋め桁数（0 = なし）："), fillZeroBox_);

  preview_ = new QLabel(this);
  preview_->setFont(systemFont(QStringLiteral("ＭＳ ゴシック"), 10.5));
  preview_->setTextFormat(Qt::PlainText);

  auto *buttons = new QDialogButtonBox(this);
  okButton_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  cancelButton_ = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  okButton_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(zeroGroup);
  layout->addLayout(form);
  layout->addWidget(preview_);
  layout->addWidget(buttons);

  // Connected after the starting values are set, so those do not trigger it; the call below draws
  // the first preview.
  connect(zeroModeList_, &QListWidget::currentRowChanged, this, &DigitSettingsDialog::updatePreview);
  connect(shiftBox_, &QSpinBox::valueChanged, this, &DigitSettingsDialog::updatePreview);
  connect(fillZeroBox_, &QSpinBox::valueChanged, this, &DigitSettingsDialog::updatePreview);
  updatePreview();
}

int DigitSettingsDialog::chosenZeroMode() const { return std::max(0, zeroModeList_->currentRow()); }
int DigitSettingsDialog::chosenShift() const { return shiftBox_->value(); }
int DigitSettingsDialog::chosenFillZero() const { return fillZeroBox_->value(); }

void DigitSettingsDialog::accept() {
  zeroMode_ = std::int16_t(chosenZeroMode());
  shift_ = std::int16_t(chosenShift());
  fillZero_ = std::int16_t(chosenFillZero());
  QDialog::accept();
}

// Takes digits, zero fill, sign and shift in that order, then cuts or pads to keta places and
// shows blanks as "_". With keta 4, mode 0, shift 1 and fill 2, the value 5 goes "05", "05 ", " 05
// " and ends as "_05_"; -1 ends as "-01_" and 0 as "____".
QString DigitSettingsDialog::previewText(int keta, int zeroMode, int shift, int fillZero, int value) {
  // The same steps as the digit element takes for a number.
  bool empty = false;
  int v = value;
  switch (zeroMode) {
    case 0:
      empty = v == 0;
      break;
    case 2:
      // The else matters: a -1 turned into 0 is shown, while a real 0 is left blank.
      if (v == -1)
        v = 0;
      else
        empty = v == 0;
      break;
    case 3:
      if (v == -1) v = 0;
      break;
    default:
      break;
  }
  QString text;
  if (!empty) {
    text = QString::number(std::abs(v));
    if (fillZero > 0) text = text.rightJustified(fillZero, u'0');
    // Added after the fill, so the sign stands before the zeros: "-01", not "0-1".
    if (v < 0) text.prepend(u'-');
  }
  if (shift > 0) text += QString(shift, u' ');
  if (keta <= 0) return QString();
  // Keeps the right end, so the sign and the leading digits go first: with keta 2, shift 1 and
  // fill 2, the value 5 becomes "05 " and ends as "5_".
  if (text.size() > keta) text = text.right(keta);
  text = text.rightJustified(keta, u' ');
  text.replace(u' ', u'_');
  return text;
}

void DigitSettingsDialog::updatePreview() {
  QStringList parts;
  for (int value : kPreviewValues)
    parts << QStringLiteral("%1 → %2").arg(value).arg(
        previewText(keta_, chosenZeroMode(), chosenShift(), chosenFillZero(), value));
  preview_->setText(QStringLiteral("表示例（_ は消灯）：  ") + parts.join(QStringLiteral("   ")));
}

}  // namespace dez4
