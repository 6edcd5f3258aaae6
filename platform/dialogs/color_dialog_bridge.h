#pragma once

#include <QColor>
#include <array>

#include "platform/dialogs/support_dialogs.h"

class QColorDialog;
class QWidget;

namespace dez4 {

// The system passes 17 custom colours to its colour dialog; Qt's dialog keeps
// 16 for the whole program. The first 16 go in and come back out, the 17th
// is kept as it was. While a bridge lives the dialog's slots hold the
// system's colours; the slots that were there before come back afterwards.
class ColorDialogBridge {
 public:
  static constexpr int kQtSlots = 16;
  using QtCustomColors = std::array<QColor, kQtSlots>;

  static QtCustomColors toQt(const CustomColors &colors);
  // Copies the 16 slots into the first 16 colours; the 17th stays untouched.
  static void fromQt(const QtCustomColors &qtSlots, CustomColors &colors);

  explicit ColorDialogBridge(const CustomColors &colors);
  ~ColorDialogBridge();
  ColorDialogBridge(const ColorDialogBridge &) = delete;
  ColorDialogBridge &operator=(const ColorDialogBridge &) = delete;

  // The dialog's slots as they stand now.
  static QtCustomColors dialogSlots();

  // Runs the colour dialog modally, starting at color. On a choice the colour
  // is stored and 1 returned; on cancel the colour stays and 0 is returned.
  // Custom colours the operator edited come back either way.
  static int choose(QWidget *owner, OleColor &color, CustomColors &colors);

  // Readies the dialog that choose() runs: its caption, the starting colour,
  // and always Qt's own dialog, since a desktop's native one does not give
  // the custom colours back.
  static void prepare(QColorDialog &dialog, OleColor color);

 private:
  static void setDialogSlots(const QtCustomColors &qtSlots);

  QtCustomColors saved_;
};

}  // namespace dez4
