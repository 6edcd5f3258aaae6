#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace dez4 {

// Every path a user gives (a setting, a command-line argument, a member of a
// feed folder) is opened here and nowhere else. Only a regular file is
// opened: the open itself never waits (a FIFO with no writer, a device), and
// the kind of file is checked on the opened file, so a path swapped after a
// look at it cannot slip a pipe in. Reads stop at the caller's bound, so
// /dev/zero behind a symbolic link costs no more than the bound.
enum class UserFileError {
  None,
  Missing,           // nothing at the path, or a folder on the way is missing
  NotRegularFile,    // a folder, a pipe, a socket or a device
  PermissionDenied,  // the file is there and may not be read
  TooLarge,          // more than the caller's bound
  ReadError,         // the open or a read failed otherwise
};

// The failure number the program shows for each error: 53, 75, 70, 7 (no
// room for it), 57.
int userFileFailureNumber(UserFileError error);

// An English phrase for tools and logs ("not a regular file").
QString userFileErrorText(UserFileError error);

struct UserFileBytes {
  QByteArray bytes;
  UserFileError error = UserFileError::None;
  bool ok() const { return error == UserFileError::None; }
};

// The whole file when it holds at most maxBytes; TooLarge otherwise (at most
// maxBytes + 1 bytes are ever read, whatever the file grows to meanwhile).
UserFileBytes readUserFile(const QString &path, qint64 maxBytes);

// The first maxBytes bytes of the file, without telling whether more follow:
// for formats that read a known length and ignore the rest.
UserFileBytes readUserFilePrefix(const QString &path, qint64 maxBytes);

// An open, blocking, read-only regular file for readers that stream; null
// with *error set otherwise.
std::unique_ptr<QFile> openUserFile(const QString &path, UserFileError *error);

}  // namespace dez4
