#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QSize>
#include <optional>

namespace dez4 {

// Where the pixels of a BMP file lie, read from its headers, so that a
// picture cut short can be told from a whole one (Qt's reader draws what it
// has and says nothing) and the rows of a part of a huge picture can be read
// without the rest.
struct BmpLayout {
  qint64 pixelOffset = 0;  // where the pixel rows start
  int width = 0;
  int height = 0;        // always positive
  bool bottomUp = true;  // rows stored from the bottom row up
  int bitsPerPixel = 0;
  bool uncompressed = false;  // rows of a fixed stride (BI_RGB, BI_BITFIELDS)
  qint64 pixelBytes = 0;      // the bytes the pixels take; 0 when unknown (compressed)
  int headerSize = 0;         // of the information header: 12 (OS/2) or 40 and up

  qint64 stride() const { return (qint64(width) * bitsPerPixel + 31) / 32 * 4; }
  qint64 wholeSize() const { return pixelOffset + pixelBytes; }
};

// The layout of a BMP whose first bytes (at least 54) are head; nullopt for
// anything else, or headers that make no sense.
std::optional<BmpLayout> bmpLayout(QByteArrayView head);

// A BMP of the top-left part of an uncompressed picture (the part's size at
// most the picture's), read row by row from file: only the rows and bytes of
// the part are read. Empty when file cannot be read.
QByteArray topLeftBmp(QIODevice &file, QByteArrayView head, const BmpLayout &layout, const QSize &part);

}  // namespace dez4
