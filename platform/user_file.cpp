/*
 * Opens a path, settles that it names a regular file, and reads it up to a bound. openUserFile has
 * one form for Unix and one for other systems, both reporting through the same error values;
 * readOpened builds on it for the whole-file and the prefix read. A failure travels as a
 * UserFileError, which the two switch functions turn into a number or a phrase.
 */
#include "platform/user_file.h"

#include <QFileInfo>

#include "platform/failure.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace dez4 {

int userFileFailureNumber(UserFileError error) {
  switch (error) {
    case UserFileError::None:
      return 0;
    case UserFileError::Missing:
      return FailureCode::FileNotFound;
    case UserFileError::NotRegularFile:
      return FailureCode::PathFileAccessError;
    case UserFileError::PermissionDenied:
      return FailureCode::PermissionDenied;
    case UserFileError::TooLarge:
      return FailureCode::OutOfMemory;
    case UserFileError::ReadError:
      return FailureCode::DeviceIoError;
  }
  // Reached only by a value outside the enumeration; without a default case, a compiler can warn
  // when a new enumerator is not handled.
  return FailureCode::DeviceIoError;
}

QString userFileErrorText(UserFileError error) {
  switch (error) {
    case UserFileError::None:
      return {};
    case UserFileError::Missing:
      return QStringLiteral("no such file");
    case UserFileError::NotRegularFile:
      return QStringLiteral("not a regular file");
    case UserFileError::PermissionDenied:
      return QStringLiteral("permission denied");
    case UserFileError::TooLarge:
      return QStringLiteral("file too large");
    case UserFileError::ReadError:
      return QStringLiteral("read error");
  }
  return QStringLiteral("read error");
}

#ifdef Q_OS_UNIX
std::unique_ptr<QFile> openUserFile(const QString &path, UserFileError *error) {
  *error = UserFileError::None;
  const QByteArray native = QFile::encodeName(path);
  // An embedded NUL would end the C string early, and open would then see a shorter path than the
  // one given.
  if (path.isEmpty() || native.contains('\0')) {
    *error = UserFileError::Missing;
    return nullptr;
  }
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the file is
  // made blocking again once fstat has shown it is a regular file.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *error = errno == ENOENT || errno == ENOTDIR ? UserFileError::Missing
             : errno == EACCES || errno == EPERM ? UserFileError::PermissionDenied
             : errno == ENXIO || errno == ENODEV ? UserFileError::NotRegularFile
                                                 : UserFileError::ReadError;
    return nullptr;
  }
  struct stat st {};
  // A folder opens read-only without an error on Unix, so it is this check that turns it away.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = UserFileError::NotRegularFile;
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  auto file = std::make_unique<QFile>();
  // AutoCloseHandle makes the QFile the descriptor's owner, so destroying the returned object
  // closes it.
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    *error = UserFileError::ReadError;
    return nullptr;
  }
  return file;
}
#else
std::unique_ptr<QFile> openUserFile(const QString &path, UserFileError *error) {
  *error = UserFileError::None;
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) {
    *error = UserFileError::Missing;
    return nullptr;
  }
  if (!info.isFile()) {
    *error = UserFileError::NotRegularFile;
    return nullptr;
  }
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) {
    *error = file->error() == QFileDevice::PermissionsError ? UserFileError::PermissionDenied
                                                            : UserFileError::ReadError;
    return nullptr;
  }
  return file;
}
#endif

namespace {

// Reads at most readBytes bytes; with a bound, a file known to be larger is
// refused before a byte of it is read.
UserFileBytes readOpened(const QString &path, qint64 readBytes, bool refuseLarger) {
  UserFileBytes result;
  std::unique_ptr<QFile> file = openUserFile(path, &result.error);
  if (!file) return result;
  // Some files, such as those under /proc, report a size of 0, and a file can grow after this
  // line; the check after the read therefore decides.
  if (refuseLarger && file->size() > readBytes) return {{}, UserFileError::TooLarge};
  // The extra byte tells a file that just fits from a larger one: with a bound of 100, 101 bytes
  // are asked for, and receiving all 101 means TooLarge.
  result.bytes = file->read(refuseLarger ? readBytes + 1 : readBytes);
  // Bytes read before the failure are dropped, so a caller never takes part of a file for the
  // whole.
  if (file->error() != QFileDevice::NoError) return {{}, UserFileError::ReadError};
  if (refuseLarger && result.bytes.size() > readBytes) return {{}, UserFileError::TooLarge};
  return result;
}

}  // namespace

UserFileBytes readUserFile(const QString &path, qint64 maxBytes) { return readOpened(path, maxBytes, true); }

UserFileBytes readUserFilePrefix(const QString &path, qint64 maxBytes) {
  return readOpened(path, maxBytes, false);
}

}  // namespace dez4
