#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

namespace dez4::test {

// Picture files for the backlight tests, written into a folder of the test.

inline QString writePicture(const QString &path, const QSize &size, const QColor &color, const char *format) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  image.save(path, format);
  return path;
}

inline QString writeBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  return path;
}

// A GIF of one colour. Qt reads GIF but cannot write it, so the file is
// made here: a two-colour table and LZW data that sends a clear code before
// every pair of pixels, so that every code stays three bits wide.
inline QByteArray gifOfColor(int width, int height, const QColor &color) {
  QByteArray bytes("GIF89a");
  auto put16 = [&](int v) {
    bytes.append(char(v & 0xFF));
    bytes.append(char((v >> 8) & 0xFF));
  };
  put16(width);
  put16(height);
  bytes.append(char(0x80));  // a global colour table of two entries
  bytes.append('\0');
  bytes.append('\0');
  bytes.append(char(color.red()));
  bytes.append(char(color.green()));
  bytes.append(char(color.blue()));
  bytes.append(3, '\0');
  bytes.append(',');
  put16(0);
  put16(0);
  put16(width);
  put16(height);
  bytes.append('\0');
  bytes.append(char(2));  // minimum code size

  QByteArray data;
  quint32 buffer = 0;
  int bits = 0;
  auto code = [&](quint32 c) {
    buffer |= c << bits;
    bits += 3;
    while (bits >= 8) {
      data.append(char(buffer & 0xFF));
      buffer >>= 8;
      bits -= 8;
    }
  };
  const int pixels = width * height;
  for (int i = 0; i < pixels; ++i) {
    if (i % 2 == 0) code(4);
    code(0);
  }
  code(5);
  if (bits > 0) data.append(char(buffer & 0xFF));
  for (int at = 0; at < data.size(); at += 255) {
    const QByteArray block = data.mid(at, 255);
    bytes.append(char(block.size()));
    bytes.append(block);
  }
  bytes.append('\0');
  bytes.append(';');
  return bytes;
}

// A BMP whose header announces the given size and which holds no pixels.
inline QByteArray bmpHeaderOnly(qint32 width, qint32 height) {
  QByteArray bytes(54, '\0');
  auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, bytes.data() + at); };
  auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, bytes.data() + at); };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  put32(18, quint32(width));
  put32(22, quint32(height));
  put16(26, 1);
  put16(28, 24);
  return bytes;
}

// A 24-bit BMP whose pixel at (x, y), y counted from the top, is color(x, y);
// stored bottom-up for a positive height, top-down for a negative one.
template <typename ColorAt>
QByteArray bmp24(int width, int height, ColorAt color) {
  const int rows = height < 0 ? -height : height;
  const int stride = (width * 3 + 3) / 4 * 4;
  QByteArray bytes = bmpHeaderOnly(width, height);
  qToLittleEndian(quint32(54 + stride * rows), bytes.data() + 2);
  for (int i = 0; i < rows; ++i) {
    const int y = height < 0 ? i : rows - 1 - i;
    QByteArray row(stride, '\0');
    for (int x = 0; x < width; ++x) {
      const QColor c = color(x, y);
      row[3 * x] = char(c.blue());
      row[3 * x + 1] = char(c.green());
      row[3 * x + 2] = char(c.red());
    }
    bytes += row;
  }
  return bytes;
}

}  // namespace dez4::test
