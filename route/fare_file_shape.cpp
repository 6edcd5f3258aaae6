#include "route/fare_file_shape.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QtEndian>

#include "platform/cp932.h"
#include "route/data_io.h"
#include "route/fare_table.h"

namespace dez4 {

namespace {

constexpr qsizetype kRowNumbersBytes = 2 + 2 * kFareColumns;

bool isText(QByteArrayView bytes) {
  // A text file holds no control characters but tabs and line breaks; fare
  // data nearly always does (the high bytes of its small counts and lengths).
  const QByteArrayView head = bytes.first(qMin<qsizetype>(bytes.size(), 64 * 1024));
  if (head.isEmpty()) return false;
  for (const char c : head) {
    if (uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  (void)utf8(head);
  if (!utf8.hasError()) return true;
  const QByteArray copy = head.toByteArray();
  // Cutting at 64 KB may split the last two-byte character; one "?" is allowed for it.
  return fromCp932(copy).count(QLatin1Char('?')) <= copy.count('?') + 1;
}

}  // namespace

FareFileShape fareFileShape(QByteArrayView bytes) {
  FareFileShape shape;
  const auto *data = reinterpret_cast<const uchar *>(bytes.data());
  const qsizetype size = bytes.size();
  if (size < 2) {
    shape.missingBytes = 2 - size;
    return shape;
  }
  shape.announcedRows = qFromLittleEndian<qint16>(data);
  qsizetype pos = 2;
  for (int r = 0; r < shape.announcedRows; ++r) {
    if (size - pos < 2) {
      shape.missingBytes = 2 + kRowNumbersBytes - (size - pos);
      return shape;
    }
    const qsizetype rowBytes = 2 + qFromLittleEndian<quint16>(data + pos) + kRowNumbersBytes;
    if (size - pos < rowBytes) {
      shape.missingBytes = rowBytes - (size - pos);
      return shape;
    }
    pos += rowBytes;
    ++shape.completeRows;
  }
  shape.leftoverBytes = size - pos;
  return shape;
}

FileLooks whatFileLooksLike(QByteArrayView bytes) {
  if (readFareData(bytes, 0).result.ok()) return FileLooks::FareData;
  if (isText(bytes)) return FileLooks::Text;
  return FileLooks::Other;
}

}  // namespace dez4
