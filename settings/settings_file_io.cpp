#include "settings/settings_file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "settings/settings_file_format.h"

namespace dez4 {

namespace {

constexpr int kDiskFull = 61;

std::optional<Failure> failure(int number) { return Failure::fromNumber(number); }

int writeFailureNumber(QFileDevice::FileError error) {
  switch (error) {
    case QFileDevice::ResourceError:
      return kDiskFull;
    case QFileDevice::PermissionsError:
      return FailureCode::PermissionDenied;
    case QFileDevice::OpenError:
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
      return FailureCode::PathFileAccessError;
    default:
      return FailureCode::DeviceIoError;
  }
}

}  // namespace

SettingsFileBytes readSettingsFileBytes(const QString &path) {
  const QFileInfo info(path);
  if (!info.exists()) return {{}, failure(FailureCode::FileNotFound)};
  // A folder, a pipe or a device at the path is no settings file; opening a
  // pipe would hold the start-up until something wrote to it.
  if (!info.isFile()) return {{}, failure(FailureCode::PathFileAccessError)};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {{},
            failure(file.error() == QFileDevice::PermissionsError ? FailureCode::PermissionDenied
                                                                  : FailureCode::PathFileAccessError)};
  }
  SettingsFileBytes read;
  read.bytes = file.read(kLargestSettingsFileSize);
  if (file.error() != QFileDevice::NoError) return {{}, failure(FailureCode::DeviceIoError)};
  return read;
}

std::optional<Failure> writeSettingsFileBytes(const QString &path, const QByteArray &bytes,
                                              const std::function<void()> &beforeReplace, bool ownerOnly) {
  const QFileInfo info(path);
  if (info.isDir()) return failure(FailureCode::PathFileAccessError);
  if (info.exists() && !info.isWritable()) return failure(FailureCode::PermissionDenied);
  if (!QDir().mkpath(info.absolutePath())) return failure(FailureCode::PathNotFound);

  QSaveFile file(path);
  // A writable file in a folder that is not (a portable copy on a write-
  // protected folder) can only be written in place.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return failure(writeFailureNumber(file.error()));
  // Before the first byte, so the secret is never readable by others.
  if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    file.cancelWriting();
    return failure(FailureCode::PermissionDenied);
  }
  // A write the system cut short (a full disk, a size limit) can report the
  // bytes it managed as success: the size it left is what counts.
  if (file.write(bytes) != bytes.size() || file.size() != bytes.size()) {
    const int number = writeFailureNumber(file.error());
    file.cancelWriting();
    return failure(number);
  }
  if (beforeReplace) beforeReplace();
  if (!file.commit()) return failure(writeFailureNumber(file.error()));
  return std::nullopt;
}

QString makeSecretFileOwnerOnly(const QString &path) {
#ifdef Q_OS_UNIX
  constexpr auto kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  const QFileInfo info(path);
  if (!info.isFile() || (info.permissions() & kOthers) == 0) return {};
  const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
  if (QFile::setPermissions(path, info.permissions() & ~kOthers))
    return QStringLiteral(
               "dez4: 設定ファイル %1 には秘密の値が入っているのに、ほかの利用者も読めました。"
               "持ち主だけが読み書きできるようにしました。\n"
               "dez4: the settings file %1 holds a secret and others could read it; "
               "it is now readable and writable by its owner only.\n")
        .arg(shown);
  return QStringLiteral(
             "dez4: 設定ファイル %1 には秘密の値が入っていて、ほかの利用者も読めます。"
             "持ち主だけのものにできませんでした。ファイルの許可を確かめてください。\n"
             "dez4: the settings file %1 holds a secret and others can read it; it could not be made "
             "its owner's alone: check its permissions.\n")
      .arg(shown);
#else
  Q_UNUSED(path);
  return {};
#endif
}

}  // namespace dez4
