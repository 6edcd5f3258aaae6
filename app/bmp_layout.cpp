/*
 * Reads the layout of a BMP from its leading bytes and cuts the picture's top-left part out as a
 * smaller BMP, without loading the whole file. bmpLayout validates the header, and topLeftBmp
 * builds on its result, so both must be given the same head. For the cut, head has to reach up to
 * the pixel data.
 */
#include "app/bmp_layout.h"

#include <QtEndian>

namespace dez4 {

namespace {

constexpr int kFileHeaderSize = 14;

// Neither reader checks bounds: bmpLayout's 54-byte minimum covers its furthest read, which ends
// at byte 38.
quint32 get32(QByteArrayView b, int at) { return qFromLittleEndian<quint32>(b.data() + at); }
quint16 get16(QByteArrayView b, int at) { return qFromLittleEndian<quint16>(b.data() + at); }

}  // namespace

std::optional<BmpLayout> bmpLayout(QByteArrayView head) {
  if (head.size() < 54 || head[0] != 'B' || head[1] != 'M') return std::nullopt;
  BmpLayout layout;
  layout.pixelOffset = get32(head, 10);
  layout.headerSize = int(get32(head, 14));
  qint64 height = 0;
  int compression = 0;
  qint64 declaredBytes = 0;
  // The 12-byte header holds unsigned 16-bit sizes, so such a picture is bottom-up and
  // uncompressed here.
  if (layout.headerSize == 12) {
    layout.width = get16(head, 18);
    height = get16(head, 20);
    layout.bitsPerPixel = get16(head, 24);
  } else if (layout.headerSize >= 40) {
    layout.width = qint32(get32(head, 18));
    // Signed: a negative height marks rows stored from the top down.
    height = qint32(get32(head, 22));
    layout.bitsPerPixel = get16(head, 28);
    compression = int(get32(head, 30));
    declaredBytes = get32(head, 34);
  } else {
    return std::nullopt;
  }
  if (layout.width <= 0 || height == 0 || layout.bitsPerPixel == 0 || layout.bitsPerPixel > 32)
    return std::nullopt;
  layout.bottomUp = height > 0;
  layout.height = int(height > 0 ? height : -height);
  // BI_RGB, BI_BITFIELDS and BI_ALPHABITFIELDS keep rows of a fixed stride.
  layout.uncompressed = compression == 0 || compression == 3 || compression == 6;
  layout.pixelBytes = layout.uncompressed ? layout.stride() * layout.height : declaredBytes;
  if (layout.pixelOffset < kFileHeaderSize + layout.headerSize) return std::nullopt;
  return layout;
}

// Rows are located by multiplying the stride, which holds only for a layout marked uncompressed. A
// failed seek or short read gives an empty array, not a partial picture.
QByteArray topLeftBmp(QIODevice &file, QByteArrayView head, const BmpLayout &layout, const QSize &part) {
  const int width = qMin(part.width(), layout.width);
  const int height = qMin(part.height(), layout.height);
  const qint64 rowBytes = (qint64(width) * layout.bitsPerPixel + 7) / 8;
  // Rows are padded to four bytes: 10 pixels at 24 bits take 30 bytes in a stride of 32, leaving 2
  // bytes of padding.
  const qint64 stride = (qint64(width) * layout.bitsPerPixel + 31) / 32 * 4;
  if (width <= 0 || height <= 0 || head.size() < layout.pixelOffset) return QByteArray();

  // The headers, palette and masks as they are, with the part's size.
  QByteArray out = head.first(layout.pixelOffset).toByteArray();
  const qint64 total = layout.pixelOffset + stride * height;
  qToLittleEndian(quint32(total), out.data() + 2);
  if (layout.headerSize == 12) {
    qToLittleEndian(quint16(width), out.data() + 18);
    qToLittleEndian(quint16(height), out.data() + 20);
  } else {
    qToLittleEndian(quint32(width), out.data() + 18);
    qToLittleEndian(quint32(layout.bottomUp ? height : -height), out.data() + 22);
    qToLittleEndian(quint32(stride * height), out.data() + 34);
  }
  out.reserve(total);
  // The picture's top rows: at the end of a bottom-up file, at the start of a top-down one.
  const int firstRow = layout.bottomUp ? layout.height - height : 0;
  const QByteArray padding(stride - rowBytes, '\0');
  // Rows keep their file order, matching the height's sign written above. For 30 of 100 bottom-up
  // rows, these are rows 70 to 99.
  for (int row = firstRow; row < firstRow + height; ++row) {
    if (!file.seek(layout.pixelOffset + qint64(row) * layout.stride())) return QByteArray();
    const QByteArray bytes = file.read(rowBytes);
    if (bytes.size() != rowBytes) return QByteArray();
    out += bytes;
    out += padding;
  }
  return out;
}

}  // namespace dez4
