/*
 * Starts another program detached from this one. A replacement starter, when set, decides alone;
 * otherwise findProgram() turns the name into a path and QProcess launches it.
 */
#include "platform/program_launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace dez4 {

namespace {

std::function<bool(const QString &, const QStringList &)> &replacement() {
  static std::function<bool(const QString &, const QStringList &)> starter;
  return starter;
}

QString findProgram(const QString &name) {
  const QDir here(QCoreApplication::applicationDirPath());
  // Installed, programs share bin/; in the build tree dez4-edit is in editor/.
  for (const QString &candidate : {here.filePath(name), here.filePath(QStringLiteral("../editor/") + name)}) {
    const QFileInfo info(candidate);
    // Both tests are needed, since a directory can carry execute permission as well.
    if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
  }
  return QStandardPaths::findExecutable(name);
}

}  // namespace

bool startCompanionProgram(const QString &name, const QStringList &arguments) {
  if (replacement()) return replacement()(name, arguments);
  const QString program = findProgram(name);
  // The empty path of a failed search stops here before any start. True means the program was
  // started, not that it ended well.
  return !program.isEmpty() && QProcess::startDetached(program, arguments);
}

void setCompanionProgramStarter(std::function<bool(const QString &, const QStringList &)> starter) {
  replacement() = std::move(starter);
}

}  // namespace dez4
