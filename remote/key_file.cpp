/*
 * Keeps an access key in a small text file so that the next start finds the same key. keepKey
 * tries the file first; when that gives no key, it takes the one a default KeptKey already carries
 * and has writeKey store it. A failed save only adds to the note, and the key is returned all the
 * same. The file holds the key's hex and a line feed, which reading trims off again.
 */
#include "remote/key_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

#include "platform/user_file.h"

namespace dez4 {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Capital digits are refused too, so fromHex is given only text of the right length in lower-case
// hex.
bool isKeyText(const QByteArray &text) {
  if (text.size() != AccessKey::kBytes * 2) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::filesystem::path fsPath(const QString &path) { return std::filesystem::path(path.toStdU16String()); }

// Writes the key to a new file created for the user alone, then moves it
// over the old one in one step.
bool writeKey(const QString &path, const AccessKey &key, QString *why) {
  // The configuration folder may not be there before the first save.
  QDir().mkpath(QFileInfo(path).path());
  // The temporary file lies in the key's own folder, since a rename can replace a file in one step
  // only within one file system.
  const QString temporary =
      path + QStringLiteral(".new-") + QString::number(QRandomGenerator::system()->generate(), 16);
  QFile file(temporary);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
    *why = file.errorString();
    return false;
  }
  // A short write or failed flush ends in failure here, before the old key is touched.
  const bool written = file.write(key.hex() + '\n') == key.hex().size() + 1 && file.flush();
  file.close();
  std::error_code error;
  // Unlike QFile::rename, this replaces a file that is already there.
  if (written) std::filesystem::rename(fsPath(temporary), fsPath(path), error);
  if (!written || error) {
    *why = written ? QString::fromStdString(error.message()) : file.errorString();
    QFile::remove(temporary);
    return false;
  }
  return true;
}

}  // namespace

// Only the last extension is dropped: "a.b.in4" and "operator" give "a.b.operator-key".
QString keyFilePath(const QString &settingsFile, const QString &keyName) {
  const QFileInfo settings(settingsFile);
  return QDir(settings.path())
      .filePath(settings.completeBaseName() + u'.' + keyName + QStringLiteral("-key"));
}

KeptKey keepKey(const QString &path, bool makeNew) {
  KeptKey kept;
  if (!makeNew) {
    const UserFileBytes read = readUserFile(path, 256);
    const QByteArray text = read.bytes.trimmed();
    if (read.ok() && isKeyText(text)) {
      kept.key = AccessKey::fromHex(text);
      // Whatever made the file readable to others, it is the user's alone now.
      if ((QFile::permissions(path) & ~kOwnerOnly) != 0) QFile::setPermissions(path, kOwnerOnly);
      return kept;
    }
    // A missing file is the ordinary first start and leaves no note.
    if (read.error != UserFileError::Missing)
      kept.note = QStringLiteral(
                      "dez4: 鍵のファイル %1 が読めないため、新しい鍵を作ります / the key file %1 cannot be "
                      "read (%2): a new key is made\n")
                      .arg(QDir::toNativeSeparators(path),
                           read.ok() ? QStringLiteral("no key in it") : userFileErrorText(read.error));
  }
  kept.made = true;
  QString why;
  if (!writeKey(path, kept.key, &why))
    kept.note += QStringLiteral(
                     "dez4: 鍵を %1 に保存できません。次の起動では鍵が変わります / cannot keep the key in %1 "
                     "(%2): it changes at the next start\n")
                     .arg(QDir::toNativeSeparators(path), why);
  return kept;
}

}  // namespace dez4
