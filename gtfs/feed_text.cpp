/*
 * Takes blanks off both ends of a name; the UTF-8 overload converts to QString and back, so both
 * forms share one set of blank characters.
 */
#include "gtfs/feed_text.h"

namespace dez4 {

namespace {

bool isNameBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000) || c == QChar(0x00A0);
}

}  // namespace

QString trimmedName(const QString &name) {
  qsizetype begin = 0, end = name.size();
  while (begin < end && isNameBlank(name[begin])) ++begin;
  while (end > begin && isNameBlank(name[end - 1])) --end;
  return name.mid(begin, end - begin);
}

std::string trimmedName(const std::string &utf8) {
  return trimmedName(QString::fromStdString(utf8)).toStdString();
}

}  // namespace dez4
