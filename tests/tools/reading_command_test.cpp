// dez4-data reading, run as the real program.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/cp932.h"
#include "tests/tools/tool_run.h"

namespace dez4 {
namespace {

using test::ToolRun;

// Puts the subcommand name in front, so each test lists just the options and texts. The UTF-8
// locale is for the child process, which takes Japanese arguments here.
ToolRun run(const QStringList &arguments) {
  return test::runProgram(QStringLiteral(DEZ4_DATA_PROGRAM),
                          QStringList{QStringLiteral("reading")} + arguments, QStringLiteral("C.UTF-8"));
}

TEST(ReadingCommandTest, printsOneReadingPerText) {
  const ToolRun r =
      run({QStringLiteral("次は市役所前です"), QStringLiteral("銀行"), QStringLiteral("3丁目")});
  // Each text gives its own line in argument order. The particle は comes out as わ, and the digit
  // in 3丁目 is read as さん.
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("つぎわしやくしょまえです\nぎんこう\nさんちょうめ\n"));
}

// With --spoken, さんちょうめ becomes さんちょーめ and ぎんこう becomes ぎんこー. The わ for the particle is the same
// in both forms.
TEST(ReadingCommandTest, spokenPrintsTheLongVowelsTheVoiceIsGiven) {
  const ToolRun r =
      run({QStringLiteral("--spoken"), QStringLiteral("次は三丁目です"), QStringLiteral("銀行")});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("つぎわさんちょーめです\nぎんこー\n"));
}

TEST(ReadingCommandTest, readingsFileComesBeforeTheDictionary) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath(QStringLiteral("readings.csv")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The file is CP932 with CRLF line ends, so the expected reading also shows that neither the
  // encoding nor the carriage return leaks into it.
  file.write(toCp932(QStringLiteral("連雀町,れんじゃくちょう\r\n")));
  file.close();
  // The run without the file pins the dictionary's まち, so ちょう below can only come from
  // readings.csv.
  const ToolRun plain = run({QStringLiteral("連雀町")});
  const ToolRun fixed = run({QStringLiteral("--readings"), file.fileName(), QStringLiteral("連雀町")});
  EXPECT_EQ(plain.out, QStringLiteral("れんじゃくまち\n"));
  EXPECT_EQ(fixed.exitCode, 0);
  EXPECT_EQ(fixed.out, QStringLiteral("れんじゃくちょう\n"));
}

// No text, or --readings without its value, is a usage mistake with exit 2. Well-formed arguments
// that name a file that cannot be opened give exit 1, with the path on stderr and nothing on
// stdout.
TEST(ReadingCommandTest, usageMistakesAndMissingFiles) {
  EXPECT_EQ(run({}).exitCode, 2);
  EXPECT_EQ(run({QStringLiteral("--readings")}).exitCode, 2);
  const ToolRun missing = run(
      {QStringLiteral("--readings"), QStringLiteral("/nonexistent/readings.csv"), QStringLiteral("駅前")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("/nonexistent/readings.csv")));
  EXPECT_TRUE(missing.out.isEmpty());
}

}  // namespace
}  // namespace dez4
