#pragma once

#include <QString>

namespace dez4 {

// The board cuts a stop name into two-byte pieces of code page 932, so a
// half-width character (one byte there) shifts every piece after it and the
// name comes out garbled. The data tools therefore write names in full-width
// forms: ASCII '!' to '~' become U+FF01 to U+FF5E, a space U+3000, and
// half-width katakana their full-width letters, a following voiced or
// semi-voiced mark joined to its letter (ｶﾞ to ガ). Everything else stays.
QString toBoardWidth(const QString &name);

// True when toBoardWidth would change the name.
bool needsBoardWidth(const QString &name);

}  // namespace dez4
