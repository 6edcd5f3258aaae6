#pragma once

// The support library's services that need no window: the operating
// system's name, byte-wise operations on code page 932 text, the file
// dialog's filter list. Its modal dialogs are in
// platform/dialogs/support_dialogs.h; the ticket plug-in entry points are in
// ticket/ticket_entry_points.h. The function names and their
// argument order are those the rest of the system calls.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "platform/ole_color.h"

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

}  // namespace dez4
