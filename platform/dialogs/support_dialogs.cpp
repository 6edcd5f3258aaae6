/*
 * Gives each support dialog one entry point that asks a shared set of hooks first and opens the
 * real dialog when the matching hook is empty. setSupportDialogHooks() replaces the whole set, so
 * a member left empty in the new set goes back to the real dialog. References are handed straight
 * to the hook, which therefore has to keep the same rules for results and cancelling.
 */
#include "platform/dialogs/support_dialogs.h"

namespace dez4 {

namespace {
SupportDialogHooks &hooks() {
  static SupportDialogHooks h;
  return h;
}
}  // namespace

void setSupportDialogHooks(SupportDialogHooks h) { hooks() = std::move(h); }

int Call_dlg100(QWidget *owner, std::int16_t Keta, std::int16_t &ZeroMode, std::int16_t &Shift,
                std::int16_t &FillZero) {
  if (hooks().dlg100) return hooks().dlg100(owner, Keta, ZeroMode, Shift, FillZero);
  return support_dialogs::digitSettings(owner, Keta, ZeroMode, Shift, FillZero);
}

void Call_dlg110(QWidget *owner, int kind, const QString &text, const QImage &picture) {
  // This hook only observes the picture: with it set and dlg110 empty, the real dialog still opens
  // afterwards.
  if (hooks().dlg110Picture && !picture.isNull()) hooks().dlg110Picture(picture);
  if (hooks().dlg110) return hooks().dlg110(owner, kind, text);
  support_dialogs::information(owner, kind, text, picture);
}

int Call_dlg111(QWidget *owner, SystemTime &date) {
  if (hooks().dlg111) return hooks().dlg111(owner, date);
  return support_dialogs::chooseDate(owner, date);
}

int Zb3ChooseColor(QWidget *owner, OleColor &color, CustomColors &customColors) {
  if (hooks().chooseColor) return hooks().chooseColor(owner, color, customColors);
  return support_dialogs::chooseColor(owner, color, customColors);
}

QString Zb3FileDlg(QWidget *owner, int flags, const QString &filterList, const QString &initial,
                   const QString &title) {
  // A hook receives the raw NUL-separated list and the flags; the real dialog gets the parsed
  // filters and no flags.
  if (hooks().fileDlg) return hooks().fileDlg(owner, flags, filterList, initial, title);
  return support_dialogs::chooseFile(owner, parseFilterList(filterList), initial, title);
}

QString Zb3FolderDlg(QWidget *owner, const QString &title) {
  if (hooks().folderDlg) return hooks().folderDlg(owner, title);
  return support_dialogs::chooseFolder(owner, title);
}

}  // namespace dez4
