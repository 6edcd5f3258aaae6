/*
 * Lends the caller's custom colours to Qt's colour dialog, whose slots belong to the whole
 * program, by swapping them in for the life of a bridge object and restoring the old ones in its
 * destructor. choose() ties the steps together: swap in, run the dialog, read the slots back, then
 * restore.
 */
#include "platform/dialogs/color_dialog_bridge.h"

#include <QColorDialog>

namespace dez4 {

ColorDialogBridge::QtCustomColors ColorDialogBridge::toQt(const CustomColors &colors) {
  QtCustomColors qtSlots;
  for (int i = 0; i < kQtSlots; ++i) qtSlots[i] = toQColor(colors[i]);
  return qtSlots;
}

void ColorDialogBridge::fromQt(const QtCustomColors &qtSlots, CustomColors &colors) {
  for (int i = 0; i < kQtSlots; ++i) colors[i] = toOleColor(qtSlots[i]);
}

// saved_ is filled in the initialiser list, before the body overwrites the slots it copies.
ColorDialogBridge::ColorDialogBridge(const CustomColors &colors) : saved_(dialogSlots()) {
  setDialogSlots(toQt(colors));
}

ColorDialogBridge::~ColorDialogBridge() { setDialogSlots(saved_); }

ColorDialogBridge::QtCustomColors ColorDialogBridge::dialogSlots() {
  QtCustomColors qtSlots;
  for (int i = 0; i < kQtSlots; ++i) qtSlots[i] = QColorDialog::customColor(i);
  return qtSlots;
}

void ColorDialogBridge::setDialogSlots(const QtCustomColors &qtSlots) {
  for (int i = 0; i < kQtSlots; ++i) QColorDialog::setCustomColor(i, qtSlots[i]);
}

void ColorDialogBridge::prepare(QColorDialog &dialog, OleColor color) {
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setWindowTitle(QStringLiteral("色の設定"));
  dialog.setCurrentColor(toQColor(color));
}

int ColorDialogBridge::choose(QWidget *owner, OleColor &color, CustomColors &colors) {
  ColorDialogBridge bridge(colors);
  QColorDialog dialog(owner);
  prepare(dialog, color);
  const bool chosen = dialog.exec() == QDialog::Accepted;
  // Read while bridge still lives, since its destructor puts the old slots back.
  fromQt(dialogSlots(), colors);
  if (!chosen) return 0;
  color = toOleColor(dialog.selectedColor());
  return 1;
}

}  // namespace dez4
