#include "route/fare_file_path.h"

#include <QDir>

namespace dez4 {

QString withFinalSeparator(const QString &folder) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
    return folder;
  return folder + QDir::separator();
}

QString routeNumberText(const QString &routeText) {
  qsizetype i = 0;
  while (i < routeText.size() && (routeText[i] == QLatin1Char(' ') || routeText[i] == QLatin1Char('\t'))) ++i;
  // Leading zeros are dropped on the text itself, so that no length of digits
  // can overflow a number.
  while (i < routeText.size() && routeText[i] == QLatin1Char('0')) ++i;
  qsizetype end = i;
  while (end < routeText.size() && routeText[end] >= QLatin1Char('0') && routeText[end] <= QLatin1Char('9'))
    ++end;
  return end == i ? QStringLiteral("0") : routeText.mid(i, end - i);
}

QString fareFilePath(const QString &folder, const QString &routeText) {
  return withFinalSeparator(folder) + routeNumberText(routeText) + QStringLiteral(".hy3");
}

}  // namespace dez4
