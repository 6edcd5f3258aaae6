/*
 * Checks reading files the user names: a bounded read, a prefix read and a plain open, each on
 * real files in a temporary folder. Problems come back as an error value rather than an exception,
 * and two of these values are also mapped to failure numbers.
 */
#include "platform/user_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/failure.h"

namespace dez4 {
namespace {

// The QFile is closed when the function returns, so the bytes are written out before a caller
// reads the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

TEST(UserFile, readsARegularFileUpToItsBound) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("a.txt"), "12345");
  EXPECT_EQ(readUserFile(path, 5).bytes, "12345");
  // The file has five bytes. A bound of 5 still fits; a bound of 4 refuses it whole and hands back
  // no partial data, whereas the prefix read cuts at its bound without an error.
  EXPECT_EQ(readUserFile(path, 4).error, UserFileError::TooLarge);
  EXPECT_TRUE(readUserFile(path, 4).bytes.isEmpty());
  const UserFileBytes prefix = readUserFilePrefix(path, 3);
  EXPECT_TRUE(prefix.ok());
  EXPECT_EQ(prefix.bytes, "123");
  EXPECT_EQ(readUserFile(writeFile(dir, QStringLiteral("empty"), {}), 10).error, UserFileError::None);
}

// A pipe with no writer, a device and a folder are refused at once, through a
// symbolic link too: none of them may hold the caller or fill its memory.
TEST(UserFile, onlyRegularFilesAreOpened) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath(QStringLiteral("fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // The ending looks like an ordinary data file, so the refusal has to come from what the link
  // leads to, not from its name.
  const QString zeroLink = dir.filePath(QStringLiteral("zero.hy3"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroLink));
  const QString fifoLink = dir.filePath(QStringLiteral("fifo.csv"));
  ASSERT_TRUE(QFile::link(fifo, fifoLink));
  for (const QString &path : {fifo, fifoLink, zeroLink, QStringLiteral("/dev/zero"), dir.path()}) {
    EXPECT_EQ(readUserFile(path, 1 << 20).error, UserFileError::NotRegularFile) << path.toStdString();
    EXPECT_EQ(readUserFilePrefix(path, 1 << 20).error, UserFileError::NotRegularFile) << path.toStdString();
    // Starts as None, so the check below shows that openUserFile itself set the error.
    UserFileError error = UserFileError::None;
    EXPECT_EQ(openUserFile(path, &error), nullptr);
    EXPECT_EQ(error, UserFileError::NotRegularFile);
  }
  EXPECT_EQ(userFileFailureNumber(UserFileError::NotRegularFile), FailureCode::PathFileAccessError);
}

TEST(UserFile, missingPathsAreToldApart) {
  QTemporaryDir dir;
  // A missing file, a missing folder, an empty path and a name with a NUL inside all count as
  // Missing. The explicit length 3 keeps the NUL from ending the string.
  for (const QString &path : {dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("no/dir")),
                              QString(), QString::fromLatin1("a\0b", 3)})
    EXPECT_EQ(readUserFile(path, 10).error, UserFileError::Missing) << path.toStdString();
  EXPECT_EQ(userFileFailureNumber(UserFileError::Missing), FailureCode::FileNotFound);
}

}  // namespace
}  // namespace dez4
