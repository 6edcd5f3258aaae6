/*
 * Decides which names in an import's output folder may be replaced, and carries the finished files
 * in. The manifest ties one run to the next: importManifest makes the list, earlierImportFiles
 * reads it back, and filesInTheWay and filesLeftOver compare it with what was made now, looking at
 * the folder without changing it. Only removeImportFiles and moveImportInto change the folder, and
 * a failed removal or rename comes back through problem.
 */
#include "gtfs/import_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "platform/tool_language.h"
#include "platform/user_file.h"

namespace dez4 {

namespace {

std::filesystem::path nativePath(const QString &path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

QStringList earlierImportFiles(const QString &outDir) {
  const UserFileBytes manifest = readUserFile(QDir(outDir).filePath(QLatin1String(kImportManifest)), 1 << 20);
  // A list that cannot be read counts as none, and filesInTheWay then takes a file found there for
  // the user's own.
  if (!manifest.ok()) return {};
  QStringList files;
  for (const QString &line : QString::fromUtf8(manifest.bytes).split(QLatin1Char('\n'))) {
    const QString name = line.trimmed();
    // Only plain names of the folder itself: a list edited to name other places is not followed.
    if (name.isEmpty() || name.startsWith(QLatin1Char('#')) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name == QLatin1String("..") || name == QLatin1String("."))
      continue;
    files << name;
  }
  return files;
}

QByteArray importManifest(QStringList files) {
  // A name can come from both this import and an earlier one. Sorted, the same set of names gives
  // the same bytes.
  files.removeDuplicates();
  files.sort();
  QByteArray out =
      "# dez4-data import-gtfs が書いたファイル（次の取り込みはこれらだけを置き換えます）\n"
      "# files written by dez4-data import-gtfs (the next import replaces only these)\n";
  for (const QString &file : files) out += file.toUtf8() + '\n';
  return out;
}

QStringList filesInTheWay(const QString &outDir, const QStringList &made, const QStringList &earlier) {
  QStringList inTheWay;
  const QDir dir(outDir);
  for (const QString &file : made) {
    if (earlier.contains(file)) continue;
    // Once a list has been read, the manifest is the import's own to replace; with none read, a
    // file of this name counts as the user's.
    if (file == QLatin1String(kImportManifest) && !earlier.isEmpty()) continue;
    const QFileInfo there(dir.filePath(file));
    // exists() follows a link and is false for one that points nowhere, so the link itself is
    // asked for too.
    if (there.exists() || there.isSymLink()) inTheWay << file;
  }
  return inTheWay;
}

QStringList filesLeftOver(const QString &outDir, const QStringList &made, const QStringList &earlier) {
  QStringList left;
  const QDir dir(outDir);
  for (const QString &file : earlier) {
    if (made.contains(file) || file == QLatin1String(kImportManifest)) continue;
    const QFileInfo there(dir.filePath(file));
    if (there.exists() || there.isSymLink()) left << file;
  }
  left.removeDuplicates();
  return left;
}

QStringList removeImportFiles(const QString &outDir, const QStringList &files, QString &problem) {
  QStringList kept;
  const QDir dir(outDir);
  for (const QString &file : files) {
    // Stays clear when the file was already gone, which counts as removed.
    std::error_code error;
    // remove() takes a symbolic link itself away, never what it points to, and no folder that holds anything.
    if (std::filesystem::remove(nativePath(dir.filePath(file)), error) || !error) continue;
    if (kept.isEmpty())
      problem = dir.filePath(file) + QStringLiteral(": ") + toolText("cannot be removed: ", "消せません: ") +
                QString::fromLocal8Bit(error.message().c_str());
    kept << file;
  }
  return kept;
}

bool moveImportInto(QTemporaryDir &temp, const QString &outDir, const QStringList &backUp, QString &problem) {
  std::error_code error;
  const std::filesystem::path target = nativePath(outDir);
  QString failedAt = outDir;
  if (!QFileInfo::exists(outDir)) {
    std::filesystem::rename(nativePath(temp.path()), target, error);
    if (!error) {
      // The folder now lives under its new name, so temp has nothing left to clean up.
      temp.setAutoRemove(false);
      // QTemporaryDir makes its folder for the owner alone; others must be able to read the
      // result.
      QFile::setPermissions(outDir, QFile::permissions(outDir) | QFile::ReadGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::ExeOther);
      return true;
    }
  } else {
    const QDir from(temp.path()), to(outDir);
    // All backups come before the first move. An error here stays set and ends the next loop
    // before it moves anything; what was already renamed is not put back.
    for (const QString &file : backUp) {
      std::filesystem::rename(nativePath(to.filePath(file)),
                              nativePath(to.filePath(file + QStringLiteral(".bak"))), error);
      if (error) {
        failedAt = to.filePath(file);
        break;
      }
    }
    // The manifest goes last, so it never lists a file that is not in place.
    QStringList files = from.entryList(QDir::Files | QDir::Hidden);
    if (files.removeAll(QLatin1String(kImportManifest)) > 0) files << QLatin1String(kImportManifest);
    for (const QString &file : files) {
      if (error) break;
      std::filesystem::rename(nativePath(from.filePath(file)), target / nativePath(file), error);
      if (error) failedAt = to.filePath(file);
    }
    if (!error) return true;
  }
  problem = failedAt + QStringLiteral(": ") + toolText("cannot be written: ", "書けません: ") +
            QString::fromLocal8Bit(error.message().c_str());
  return false;
}

}  // namespace dez4
