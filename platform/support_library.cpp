/*
 * Helpers for the system's name, for text counted in CP932 bytes and for file filters.
 * LenB_ASCII() and MidB_ASCII() convert with the same toCp932(), so their byte counts agree.
 */
#include "platform/support_library.h"

#include <QSysInfo>

#include "platform/cp932.h"

namespace dez4 {

QString GetOsInfo() {
  const QString name = QSysInfo::prettyProductName();
  return name.isEmpty() ? QSysInfo::productType() : name;
}

int LenB_ASCII(const QString &text) { return int(toCp932(text).size()); }

QString MidB_ASCII(const QString &text, int firstByte, int byteCount) {
  // Positions start at 1: in "あA" the first character takes two bytes, so byte 3 is "A".
  if (firstByte < 1 || byteCount <= 0) return QString();
  return fromCp932(toCp932(text).mid(firstByte - 1, byteCount));
}

QStringList parseFilterList(const QString &filterList) {
  const QStringList parts = filterList.split(QChar(u'\0'));
  QStringList filters;
  // "Bitmap\0*.bmp\0\0" splits into one pair and two empty parts, which end the loop. A last
  // description without a pattern is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString &description = parts[i];
    const QString pattern = parts[i + 1];
    if (description.isEmpty() && pattern.isEmpty()) break;
    // A pattern list such as "*.bmp;*.dib" becomes Qt's space-separated list.
    QString qtPattern = pattern;
    qtPattern.replace(u';', u' ');
    filters << QStringLiteral("%1 (%2)").arg(description, qtPattern.trimmed());
  }
  return filters;
}

}  // namespace dez4
