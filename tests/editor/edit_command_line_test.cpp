// dez4-edit run as a program: --help in both languages, the exit codes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/tools/tool_run.h"

namespace dez4 {
namespace {

// Each test starts the editor executable, whose path comes from a build macro, through
// test::runProgram and judges the run by its exit code and its captured output and error text. The
// damaged-file test also looks at what is left in the folder. The codes expected are 0 for help, 1
// for a file that cannot be read and 2 for a wrong command line.
const QString kProgram = QStringLiteral(DEZ4_EDIT_PROGRAM);

TEST(EditCommandLine, help_inJapaneseAndEnglish_exitsZero) {
  const test::ToolRun run = test::runProgram(kProgram, {QStringLiteral("--help")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.contains(QStringLiteral("使い方: dez4-edit")));
  EXPECT_TRUE(run.out.contains(QStringLiteral("Usage: dez4-edit")));
  EXPECT_TRUE(run.out.contains(QStringLiteral("終了コード")));
}

struct UsageCase {
  const char *what;
  QStringList arguments;
};

TEST(EditCommandLine, usageMistakes_exitTwo) {
  const UsageCase cases[] = {
      {"unknown option", {QStringLiteral("--bogus")}},
      {"two files", {QStringLiteral("a.hy3"), QStringLiteral("b.hy3")}},
  };
  for (const UsageCase &c : cases) {
    SCOPED_TRACE(c.what);
    const test::ToolRun run = test::runProgram(kProgram, c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Usage: dez4-edit")));
  }
}

TEST(EditCommandLine, damagedFile_exitsOneSayingWhatIsWrongWithIt_andWritesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("5.hy3"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The size is given because QByteArray would otherwise stop at the first NUL and the file would
  // be empty.
  file.write(QByteArray("\0\0", 2));
  file.close();
  const test::ToolRun run = test::runProgram(kProgram, {path}, QStringLiteral("C"), dir.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(
      run.err.contains(path + QStringLiteral("\n停留所が1つもありません（ファイルが空か、行数が 0 です）。")))
      << run.err.toStdString();
  EXPECT_FALSE(run.err.contains(QStringLiteral("指定した系統"))) << run.err.toStdString();
  // Comparing the whole listing also catches a backup or temporary file left beside the route.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("5.hy3")});
}

}  // namespace
}  // namespace dez4
