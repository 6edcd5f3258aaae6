#pragma once

#include <QColor>
#include <cstdint>

namespace dez4 {

// A colour as the system stores it everywhere: 0x00BBGGRR, red in the low byte.
using OleColor = std::uint32_t;

inline QColor toQColor(OleColor c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline OleColor toOleColor(const QColor &c) {
  return OleColor(c.red()) | (OleColor(c.green()) << 8) | (OleColor(c.blue()) << 16);
}

inline QRgb toQRgb(OleColor c) { return toQColor(c).rgb(); }

}  // namespace dez4
