// The program's command line as a user meets it in a terminal: the version,
// the usage, and the addresses "--serve" prints. Each run is a copy of the
// program in a folder of its own, so that it reads and writes the settings
// file given here.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "platform/app_info.h"
#include "tests/support/in4_fixture.h"

namespace dez4::test {
namespace {

class CommandLineProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(DEZ4_EXECUTABLE), program()));
  }
  QString program() const { return folder.filePath(QStringLiteral("dez4")); }
  // Runs to its end; the program's standard output.
  QString run(const QStringList &arguments, int *exitCode) {
    QProcess process;
    process.start(program(), arguments);
    EXPECT_TRUE(process.waitForFinished(20000));
    *exitCode = process.exitCode();
    errors = QString::fromLocal8Bit(process.readAllStandardError());
    return QString::fromLocal8Bit(process.readAllStandardOutput());
  }

  QTemporaryDir folder;
  QString errors;
};

TEST_F(CommandLineProgramTest, versionPrintsTheVersionAndEnds) {
  int code = -1;
  const QString out = run({QStringLiteral("--version")}, &code);
  EXPECT_EQ(code, 0);
  const ProgramVersion v = programVersion();
  EXPECT_EQ(out, QStringLiteral("dez4 %1.%2.%3\n").arg(v.major).arg(v.minor).arg(v.revision));
  EXPECT_EQ(errors, QString());
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("dez4.in4")))) << "nothing started";
}

TEST_F(CommandLineProgramTest, helpNamesTheVersionAndThePassengersStopPage) {
  int code = -1;
  const QString out = run({QStringLiteral("--help")}, &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(out.contains(QStringLiteral("--version"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("(stop:)"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("降車ボタン"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("passengers' stop page"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("dez4.stop-key"))) << out.toStdString();
}

// "--serve" prints one line per page: the board's, the operator's and, while
// the stop request is on, the passengers' page. Read through a pipe, as a
// session log does, the addresses come without their keys.
TEST_F(CommandLineProgramTest, servePrintsTheAddressOfEveryPage) {
  const struct {
    const char *what;
    bool stopRequestOn;
  } cases[] = {{"stop request off", false}, {"stop request on", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray own = ownBlockBytes({{"stopRequest.on", c.stopRequestOn ? "1" : "0"}});
    ASSERT_TRUE(writeFileBytes(folder.filePath(QStringLiteral("dez4.in4")), typicalIn4().bytes() + own));
    QProcess process;
    process.start(program(), {QStringLiteral("--serve"), QStringLiteral("127.0.0.1:0")});
    // The lines come in one write: once the panel's has come, all have.
    QByteArray output;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          output += process.readAllStandardOutput();
          return output.contains("panel: ") && output.endsWith('\n');
        },
        20000))
        << output.toStdString();
    process.kill();
    process.waitForFinished(5000);
    QString expected = QStringLiteral(
        "^board: (http://127\\.0\\.0\\.1:\\d+/)\\n"
        "panel: \\1panel\\n");
    if (c.stopRequestOn) expected += QStringLiteral("stop: \\1stop\\n");
    expected += u'$';
    EXPECT_TRUE(QRegularExpression(expected).match(QString::fromUtf8(output)).hasMatch())
        << output.toStdString();
  }
}

}  // namespace
}  // namespace dez4::test
