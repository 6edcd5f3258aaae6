// dez4-data names, run as the real program.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/tools/tool_run.h"

namespace dez4 {
namespace {

using test::ToolRun;

// Puts the names subcommand before the arguments and runs the program in a UTF-8 locale, as both
// the arguments and the expected output contain Japanese.
ToolRun run(const QStringList &arguments) {
  return test::runProgram(QStringLiteral(DEZ4_DATA_PROGRAM), QStringList{QStringLiteral("names")} + arguments,
                          QStringLiteral("C.UTF-8"));
}

// Gives each test its own folder with a names file of one comment line and two English names.
class NamesCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The file object goes out of scope at the end of SetUp, which closes it, so the program finds
    // the complete text.
    QFile file(names());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# comment\n市役所前,en,City Hall\nカフェ前,en,Café\n");
  }
  QString names() const { return dir_.filePath(QStringLiteral("names.csv")); }
  QTemporaryDir dir_;
};

// A name missing from the file is no error: 本町1 is shown in Japanese only, with a full-width
// digit. The board drops the accent of Café, while the voice text keeps it.
TEST_F(NamesCommandTest, printsTheBoardAndTheVoiceOfEachName) {
  const ToolRun r = run({QStringLiteral("--names"), names(), QStringLiteral("市役所前"),
                         QStringLiteral("本町1"), QStringLiteral("カフェ前")});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("市役所前\n"
                                  "  board: 次は 市役所前 / Next City Hall\n"
                                  "  voice: The next stop is City Hall.\n"
                                  "本町1\n"
                                  "  board: 次は 本町１\n"
                                  "  no English name: shown and spoken in Japanese only\n"
                                  "カフェ前\n"
                                  "  board: 次は カフェ前 / Next Cafe\n"
                                  "  voice: The next stop is Café.\n"));
}

// Wrong usage, such as no name to look up or no file after --names, ends with 2. A names file that
// cannot be used, here a folder, a missing file or one too large, ends with 1.
TEST_F(NamesCommandTest, badFilesAndUsageHaveTheirExitCodes) {
  EXPECT_EQ(run({QStringLiteral("--names"), names()}).exitCode, 2);
  EXPECT_EQ(run({QStringLiteral("--names")}).exitCode, 2);
  EXPECT_EQ(run({QStringLiteral("--names"), dir_.path(), QStringLiteral("本町")}).exitCode, 1);
  EXPECT_EQ(run({QStringLiteral("--names"), dir_.filePath("none.csv"), QStringLiteral("本町")}).exitCode, 1);
  QFile file(names());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // One byte over 1 MiB. It is all one comment line, so the size is the only reason to refuse it.
  file.write(QByteArray(1024 * 1024 + 1, '#'));
  // Closing writes out what is still buffered, so that the program sees the full size.
  file.close();
  const ToolRun big = run({QStringLiteral("--names"), names(), QStringLiteral("本町")});
  EXPECT_EQ(big.exitCode, 1);
  EXPECT_TRUE(big.err.contains(QStringLiteral("1 MiB"))) << big.err.toStdString();
}

}  // namespace
}  // namespace dez4
