// The support library's real dialogs, each run modally over its owner.
#include <QFileDialog>
#include <QFileInfo>

#include "platform/dialogs/color_dialog_bridge.h"
#include "platform/dialogs/date_dialog.h"
#include "platform/dialogs/digit_settings_dialog.h"
#include "platform/dialogs/information_dialog.h"
#include "platform/dialogs/support_dialogs.h"

namespace dez4::support_dialogs {

int digitSettings(QWidget *owner, std::int16_t keta, std::int16_t &zeroMode, std::int16_t &shift,
                  std::int16_t &fillZero) {
  // The dialog is bound to the caller's three variables by reference, so they must stay alive
  // during exec() and nothing is copied back here.
  DigitSettingsDialog dialog(keta, zeroMode, shift, fillZero, owner);
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

// The kind number callers pass has no meaning here: every text shows the same way.
void information(QWidget *owner, int, const QString &text, const QImage &picture) {
  // exec() blocks until the window closes. Its result is dropped because the dialog offers nothing
  // to choose.
  InformationDialog dialog(text, owner, picture);
  dialog.exec();
}

int chooseDate(QWidget *owner, SystemTime &date) {
  // The return value tells only whether the dialog was accepted; a chosen date travels through the
  // record handed in here.
  DateDialog dialog(date, owner);
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int chooseColor(QWidget *owner, OleColor &color, CustomColors &customColors) {
  return ColorDialogBridge::choose(owner, color, customColors);
}

QString chooseFile(QWidget *owner, const QStringList &filters, const QString &initial, const QString &title) {
  // Qt separates filters by ";;": "Bitmap (*.bmp)" and "All (*)" are passed as "Bitmap
  // (*.bmp);;All (*)". An empty list sets no filter.
  const QString path =
      QFileDialog::getOpenFileName(owner, title, initial, filters.join(QStringLiteral(";;")));
  // Only a real choice is made absolute; a cancel stays an empty string.
  return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QString chooseFolder(QWidget *owner, const QString &title) {
  const QString folder = QFileDialog::getExistingDirectory(owner, title);
  return folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
}

}  // namespace dez4::support_dialogs
