/*
 * Tells the program's title, version and location, with fixed fallbacks where Qt reports no path.
 */
#include "platform/app_info.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace dez4 {

QString appTitle() { return QStringLiteral("ミチシルベDez4"); }

QString executableBaseName() {
  const QString path = QCoreApplication::applicationFilePath();
  if (path.isEmpty()) return QStringLiteral("dez4");
  // Only the last suffix is cut: "dez4.old.exe" gives "dez4.old".
  return QFileInfo(path).completeBaseName();
}

QString executableFolder() {
  const QString dir = QCoreApplication::applicationDirPath();
  return dir.isEmpty() ? QStringLiteral(".") : dir;
}

ProgramVersion programVersion() {
  return {DEZ4_VERSION_MAJOR, DEZ4_VERSION_MINOR, DEZ4_VERSION_PATCH};
}

}  // namespace dez4
