#pragma once

// The support library's services that need no window: the operating
// system's name, byte-wise operations on code page 932 text, the file
// dialog's filter list and the ticket plug-in entry points. Its modal dialogs
// are in platform/dialogs/support_dialogs.h. The function names and their
// argument order are those the rest of the system calls.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "platform/ole_color.h"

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

// The operating system's name; "Windows Vista" only on that system.
QString GetOsInfo();

// Byte length of the text in code page 932.
int LenB_ASCII(const QString &text);

// The given bytes (first byte counted from 1) of the text's code page 932
// form, decoded again. A piece that splits a two-byte character decodes to "?".
QString MidB_ASCII(const QString &text, int firstByte, int byteCount);

// The NUL-separated filter list as the dialog's filters: "description (pattern)".
QStringList parseFilterList(const QString &filterList);

// Ticket plug-in entry points.
int ZB4_GetPlgInfo(const QString &pluginPath, PlgInfo &info);
void ZB4_SetPlgComment(const QString &pluginPath, QPlainTextEdit *commentBox);
void ZB4_SetCorpAddList(const QString &pluginPath, QComboBox *list);
void ZB4_DrawSeiriken(const QString &pluginPath, QPaintDevice *surface, const QByteArray &stopName,
                      const QByteArray &dateText, const QByteArray &timeText, std::int32_t routeNo,
                      std::int16_t ticketNo, std::int16_t row, std::int32_t corpPosition);

}  // namespace dez4
