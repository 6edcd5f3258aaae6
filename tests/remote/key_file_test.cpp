/*
 * Checks where an access key is kept and how it survives from one start to the next. keepKey()
 * reads the key at a path or makes one, and reports whether it was made along with a note on
 * anything unusual; calling it again on the same path stands for the next start. The tests look at
 * the file itself as well as the returned key, including who may read it.
 */
#include "remote/key_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace dez4::test {
namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

class KeyFileTest : public ::testing::Test {
 protected:
  // The settings file named here is never created; only its path matters for deriving the key's.
  QString path() const {
    return keyFilePath(dir.filePath(QStringLiteral("dez4.in4")), QStringLiteral("operator"));
  }
  QByteArray contents() const {
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Qt reports the current user's rights in separate User flags besides the Owner ones, so both
  // are masked out. What is left are rights of group and others, or a right to execute, and should
  // be none.
  QFileDevice::Permissions otherThanOwner() const {
    return QFile::permissions(path()) & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser);
  }
  void write(const QByteArray &bytes) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  // Each test gets its own fixture and so its own empty folder, which is removed with its contents
  // afterwards.
  QTemporaryDir dir;
};

// The last ending of the settings file gives way to the key's name: dez4.in4 with "operator"
// becomes dez4.operator-key in the same folder.
TEST(KeyFilePath, liesBesideTheSettingsFileNamedAfterItAndTheKey) {
  EXPECT_EQ(keyFilePath(QStringLiteral("/opt/dez4/dez4.in4"), QStringLiteral("operator")),
            QStringLiteral("/opt/dez4/dez4.operator-key"));
  EXPECT_EQ(keyFilePath(QStringLiteral("/home/u/.config/dez4/731.in4"), QStringLiteral("passenger")),
            QStringLiteral("/home/u/.config/dez4/731.passenger-key"));
}

TEST_F(KeyFileTest, aNewKeyIsKeptForTheUserAloneAndReadBackAtTheNextStart) {
  const KeptKey first = keepKey(path(), false);
  EXPECT_TRUE(first.made);
  EXPECT_TRUE(first.note.isEmpty()) << first.note.toStdString();
  // The file holds the key as lower-case hex digits and a line feed, the only form the later tests
  // expect to be read back.
  EXPECT_EQ(contents(), first.key.hex() + '\n');
  EXPECT_EQ(otherThanOwner(), QFileDevice::Permissions());
  // Nothing is left of the writing but the file itself.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("dez4.operator-key")});

  const KeptKey again = keepKey(path(), false);
  EXPECT_FALSE(again.made);
  EXPECT_EQ(again.key.hex(), first.key.hex());

  // --new-key: another key, kept in its place.
  const KeptKey renewed = keepKey(path(), true);
  EXPECT_TRUE(renewed.made);
  EXPECT_NE(renewed.key.hex(), first.key.hex());
  EXPECT_EQ(keepKey(path(), false).key.hex(), renewed.key.hex());
  EXPECT_EQ(otherThanOwner(), QFileDevice::Permissions());
}

TEST_F(KeyFileTest, aFileThatHoldsNoKeyIsReplacedWithANote) {
  // In turn: empty, too short, the right length but not hex, 32 hex digits in upper case, and far
  // too long. Each round overwrites the key that the round before had made.
  for (const QByteArray &damaged : {QByteArray(), QByteArray("0123"), QByteArray(32, 'g'),
                                    QByteArray("0123456789ABCDEF0123456789ABCDEF"), QByteArray(1000, 'a')}) {
    write(damaged);
    const KeptKey kept = keepKey(path(), false);
    EXPECT_TRUE(kept.made) << damaged.left(40).toStdString();
    EXPECT_TRUE(kept.note.contains(QStringLiteral("a new key is made"))) << kept.note.toStdString();
    EXPECT_EQ(contents(), kept.key.hex() + '\n');
  }
}

TEST_F(KeyFileTest, aMissingFolderIsMadeForTheKey) {
  // Two folder levels are missing here, and both have to be made without a note.
  const QString inNewFolder = dir.filePath(QStringLiteral("config/dez4/dez4.operator-key"));
  const KeptKey kept = keepKey(inNewFolder, false);
  EXPECT_TRUE(kept.note.isEmpty()) << kept.note.toStdString();
  EXPECT_EQ(keepKey(inNewFolder, false).key.hex(), kept.key.hex());
}

TEST_F(KeyFileTest, aKeyFileOthersCouldReadIsMadeTheUsersAlone) {
  const QByteArray key = "00112233445566778899aabbccddeeff";
  write(key + "\n");
  // Opens the file to group and others first. keepKey() must then narrow the rights while keeping
  // the key, since a new one would lock out whoever uses the old.
  ASSERT_TRUE(QFile::setPermissions(path(), kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  const KeptKey kept = keepKey(path(), false);
  EXPECT_EQ(kept.key.hex(), key);
  EXPECT_EQ(otherThanOwner(), QFileDevice::Permissions());
}

TEST_F(KeyFileTest, aKeyThatCannotBeKeptStillWorksForThisRun) {
  // A file stands where the folder would have to be.
  QFile blocker(dir.filePath(QStringLiteral("folder")));
  // A plain file in the folder's place makes creating the folder fail for every user, even one
  // whom permission bits would not stop.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString nowhere = dir.filePath(QStringLiteral("folder/dez4.operator-key"));
  const KeptKey kept = keepKey(nowhere, false);
  EXPECT_TRUE(kept.made);
  // Sixteen bytes written as hex, the same length as a key that could be saved.
  EXPECT_EQ(kept.key.hex().size(), 32);
  // The caller learns from the note, in English and Japanese, that this key will not last beyond
  // the run.
  EXPECT_TRUE(kept.note.contains(QStringLiteral("it changes at the next start"))) << kept.note.toStdString();
  EXPECT_TRUE(kept.note.contains(QStringLiteral("次の起動では鍵が変わります")));
}

}  // namespace
}  // namespace dez4::test
