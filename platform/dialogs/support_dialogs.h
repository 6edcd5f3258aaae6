#pragma once

// The support library's modal dialogs. The function names and their argument
// order are those the rest of the system calls; "owner" is the calling window.

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "platform/support_library.h"

class QWidget;

namespace dez4 {

// The digit settings dialog. Returns 1 when the operator confirmed; the three
// references then hold the chosen values. On cancel it returns 0 and leaves
// them as they came in.
int Call_dlg100(QWidget *owner, std::int16_t Keta, std::int16_t &ZeroMode, std::int16_t &Shift,
                std::int16_t &FillZero);

// An information dialog showing the text, and under it the picture when
// one is given (the served board's address as a QR code).
void Call_dlg110(QWidget *owner, int kind, const QString &text, const QImage &picture = QImage());

// A date chooser; non-zero when a date was chosen, which is then in the record.
int Call_dlg111(QWidget *owner, SystemTime &date);

// A colour dialog; non-zero when a colour was chosen, which is then in color.
// The dialog may change the custom colours.
int Zb3ChooseColor(QWidget *owner, OleColor &color, CustomColors &customColors);

// A file dialog. The filter list is pairs of (description, pattern), every
// text followed by a NUL character and the whole list by one more. Returns the
// full path, or "" when cancelled.
QString Zb3FileDlg(QWidget *owner, int flags, const QString &filterList, const QString &initial,
                   const QString &title);

// A folder dialog; the chosen folder, or "" when cancelled.
QString Zb3FolderDlg(QWidget *owner, const QString &title);

// The modal dialogs of the library, replaceable so that a test answers them
// instead of opening a real window. An empty member keeps the real dialog.
struct SupportDialogHooks {
  std::function<int(QWidget *, std::int16_t, std::int16_t &, std::int16_t &, std::int16_t &)> dlg100;
  std::function<void(QWidget *, int, const QString &)> dlg110;
  // The picture shown with the text, when there is one (besides dlg110).
  std::function<void(const QImage &)> dlg110Picture;
  std::function<int(QWidget *, SystemTime &)> dlg111;
  std::function<int(QWidget *, OleColor &, CustomColors &)> chooseColor;
  std::function<QString(QWidget *, int, const QString &, const QString &, const QString &)> fileDlg;
  std::function<QString(QWidget *, const QString &)> folderDlg;
};
void setSupportDialogHooks(SupportDialogHooks hooks);

namespace support_dialogs {
// The real dialogs behind the entry points above.
int digitSettings(QWidget *owner, std::int16_t keta, std::int16_t &zeroMode, std::int16_t &shift,
                  std::int16_t &fillZero);
void information(QWidget *owner, int kind, const QString &text, const QImage &picture);
int chooseDate(QWidget *owner, SystemTime &date);
int chooseColor(QWidget *owner, OleColor &color, CustomColors &customColors);
QString chooseFile(QWidget *owner, const QStringList &filters, const QString &initial, const QString &title);
QString chooseFolder(QWidget *owner, const QString &title);
}  // namespace support_dialogs

}  // namespace dez4
