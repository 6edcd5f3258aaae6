#pragma once

// The support library: modal dialogs, the operating system's name, byte-wise
// operations on code page 932 text and the ticket plug-in entry points. The
// function names and their argument order are those the rest of the system
// calls; "owner" is the calling window.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "platform/ole_color.h"

class QWidget;
class QComboBox;
class QPlainTextEdit;
class QPaintDevice;

namespace dez4 {

// Laid out as the Windows SYSTEMTIME record (16 bytes).
struct SystemTime {
  std::uint16_t wYear = 0;
  std::uint16_t wMonth = 0;
  std::uint16_t wDayOfWeek = 0;  // 0 = Sunday
  std::uint16_t wDay = 0;
  std::uint16_t wHour = 0;
  std::uint16_t wMinute = 0;
  std::uint16_t wSecond = 0;
  std::uint16_t wMilliseconds = 0;
};
static_assert(sizeof(SystemTime) == 16);

// What a ticket plug-in says about itself: fourteen signed 32-bit values.
struct PlgInfo {
  std::int32_t Reserved = 0;
  std::int32_t PrevWidth = 0;
  std::int32_t PrevHeight = 0;
  std::int32_t CanDate = 0;
  std::int32_t CanTime = 0;
  std::int32_t CanRouteNo = 0;
  std::int32_t CanStopName = 0;
  std::int32_t CanBarcode = 0;
  std::int32_t BarcodeCount = 0;
  std::int32_t RouteMax = 0;
  std::int32_t BarcodeRouteMode = 0;
  std::int32_t StopRangeMin = 0;
  std::int32_t StopRangeMax = 0;
  std::int32_t CorpCount = 0;
};
static_assert(sizeof(PlgInfo) == 56);

using CustomColors = std::array<OleColor, 17>;

// The digit settings dialog. Returns 1 when the operator confirmed; the three
// references then hold the chosen values. On cancel it returns 0 and leaves
// them as they came in.
int Call_dlg100(QWidget *owner, std::int16_t Keta, std::int16_t &ZeroMode, std::int16_t &Shift,
                std::int16_t &FillZero);

// An information dialog showing the text.
void Call_dlg110(QWidget *owner, int kind, const QString &text);

// A date chooser; non-zero when a date was chosen, which is then in the record.
int Call_dlg111(QWidget *owner, SystemTime &date);

// The operating system's name; "Windows Vista" only on that system.
QString GetOsInfo();

// Byte length of the text in code page 932.
int LenB_ASCII(const QString &text);

// The given bytes (first byte counted from 1) of the text's code page 932
// form, decoded again. A piece that splits a two-byte character decodes to "?".
QString MidB_ASCII(const QString &text, int firstByte, int byteCount);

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

// The NUL-separated filter list as the dialog's filters: "description (pattern)".
QStringList parseFilterList(const QString &filterList);

// Ticket plug-in entry points.
int ZB4_GetPlgInfo(const QString &pluginPath, PlgInfo &info);
void ZB4_SetPlgComment(const QString &pluginPath, QPlainTextEdit *commentBox);
void ZB4_SetCorpAddList(const QString &pluginPath, QComboBox *list);
void ZB4_DrawSeiriken(const QString &pluginPath, QPaintDevice *surface, const QByteArray &stopName,
                      const QByteArray &dateText, const QByteArray &timeText, std::int32_t routeNo,
                      std::int16_t ticketNo, std::int16_t row, std::int32_t corpPosition);

// The modal dialogs of the library, replaceable so that a test answers them
// instead of opening a real window. An empty member keeps the real dialog.
struct SupportDialogHooks {
  std::function<int(QWidget *, std::int16_t, std::int16_t &, std::int16_t &, std::int16_t &)> dlg100;
  std::function<void(QWidget *, int, const QString &)> dlg110;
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
void information(QWidget *owner, int kind, const QString &text);
int chooseDate(QWidget *owner, SystemTime &date);
int chooseColor(QWidget *owner, OleColor &color, CustomColors &customColors);
QString chooseFile(QWidget *owner, const QStringList &filters, const QString &initial,
                   const QString &title);
QString chooseFolder(QWidget *owner, const QString &title);
}  // namespace support_dialogs

}  // namespace dez4
