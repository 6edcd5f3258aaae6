// A file may hold more by the time it is read than its size said a moment
// before (a log being written, a file under /proc, whose size is always 0):
// the bound holds on what is read, so such a file is refused as too large,
// never handed over cut at the bound as if it were whole.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "platform/user_file.h"

namespace dez4 {
namespace {

TEST(UserFileGrowing, aFileHoldingMoreThanItsSizeSaidIsRefusedNotCut) {
  // The process's own memory map: a regular file whose size reads 0 and that
  // holds several kilobytes.
  const QString grown = QStringLiteral("/proc/self/maps");
  const QFileInfo info(grown);
  if (!info.isFile() || info.size() != 0) GTEST_SKIP() << "no /proc file of size 0 here";
  const struct {
    qint64 bound;
  } cases[] = {{0}, {1}, {100}};
  for (const auto &c : cases) {
    const UserFileBytes read = readUserFile(grown, c.bound);
    EXPECT_EQ(read.error, UserFileError::TooLarge) << c.bound;
    EXPECT_TRUE(read.bytes.isEmpty()) << c.bound;
    // Asked for a prefix only, the first bytes are what is wanted.
    const UserFileBytes prefix = readUserFilePrefix(grown, c.bound);
    EXPECT_TRUE(prefix.ok()) << c.bound;
    EXPECT_EQ(prefix.bytes.size(), c.bound);
  }
  // Bound well above what it holds: read whole.
  const UserFileBytes whole = readUserFile(grown, 64 << 20);
  EXPECT_TRUE(whole.ok());
  EXPECT_TRUE(whole.bytes.contains("[stack]"));
}

}  // namespace
}  // namespace dez4
