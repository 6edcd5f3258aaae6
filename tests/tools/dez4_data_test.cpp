#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "route/data_io.h"
#include "tests/tools/tool_run.h"

namespace dez4 {
namespace {

using test::ToolRun;

class Dez4DataTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  ToolRun run(const QStringList &arguments, const QString &lang = QStringLiteral("C")) {
    return test::runProgram(QStringLiteral(DEZ4_DATA_PROGRAM), arguments, lang, dir_.path());
  }

  QString path(const char *name) const { return dir_.filePath(QString::fromUtf8(name)); }

  void write(const char *name, const QByteArray &bytes) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QByteArray read(const char *name) {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
};

QByteArray fullLine(int row, const QByteArray &name, int ticket, int firstFare) {
  QByteArray line = QByteArray::number(row) + ',' + name + ',' + QByteArray::number(ticket);
  for (int k = 1; k <= 150; ++k)
    line += ',' + QByteArray::number(k == 1 ? firstFare : (k <= 40 ? k * 10 : 0));
  return line + '\n';
}

TEST_F(Dez4DataTest, buildThenDump_roundTripsTheTable) {
  const QByteArray csv = fullLine(1, "駅前", 1, 150) + fullLine(2, "\"市役所前,北口\"", 2, -1) +
                         fullLine(3, "", 3, 32767) + fullLine(4, "桜ヶ丘「団地」", -32768, 420);
  write("in.csv", csv);
  const ToolRun built = run(
      {QStringLiteral("build"), QStringLiteral("in.csv"), QStringLiteral("-o"), QStringLiteral("40.hy3")});
  ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();

  const FareFileData data = readFareFile(path("40.hy3"), 1);
  ASSERT_TRUE(data.result.ok());
  ASSERT_EQ(data.rows.size(), 4u);
  EXPECT_EQ(data.rows[1].StopName, QStringLiteral("市役所前,北口"));
  EXPECT_EQ(data.rows[1].Fare(1), -1);
  EXPECT_EQ(data.rows[3].StopName, QStringLiteral("桜ヶ丘「団地」"));
  EXPECT_EQ(data.rows[3].TicketNo, -32768);
  EXPECT_TRUE(read("40.hy3").contains(QByteArray("\x89\x77\x91\x4F", 4))) << "name not in Shift-JIS";

  const ToolRun dumped = run({QStringLiteral("dump"), QStringLiteral("40.hy3")});
  EXPECT_EQ(dumped.exitCode, 0);
  EXPECT_EQ(dumped.out.toUtf8(), csv);
}

TEST_F(Dez4DataTest, refusedBuild_namesLineAndColumnAndWritesNothing) {
  write("bad.csv", "駅前,1,150\n市役所前,2,150,99999\n");
  write("old.hy3", "previous contents");
  for (const char *output : {"new.hy3", "old.hy3"}) {
    const ToolRun r = run({QStringLiteral("build"), QStringLiteral("bad.csv"), QStringLiteral("-o"),
                           QString::fromUtf8(output)});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("bad.csv:2:4: 99999 is outside -32768 to 32767")))
        << r.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(path("new.hy3")));
  EXPECT_EQ(read("old.hy3"), QByteArray("previous contents"));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2) << "a temporary file was left behind";

  write("kanji.csv", "駅前,1\n𠮷野家前,2\n");
  const ToolRun r =
      run({QStringLiteral("build"), QStringLiteral("kanji.csv")}, QStringLiteral("ja_JP.UTF-8"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.startsWith(QStringLiteral("kanji.csv:2:1: 停留所名「𠮷野家前」の「𠮷」は")))
      << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("kanji.hy3")));
}

TEST_F(Dez4DataTest, damagedFile_dumpPrintsTheLoaderMessage) {
  const QByteArray good = encodeFareFile(std::vector<FareRow>(2));
  const struct {
    const char *name;
    QByteArray bytes;
    QString message;
  } cases[] = {
      {"cut.hy3", good.left(good.size() - 10), QStringLiteral("ファイルにこれ以上データがありません。")},
      {"zero.hy3", QByteArray(2, 0),
       QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...")},
      {"many.hy3", QByteArray("\x2E\x01", 2), QStringLiteral("インデックスが有効範囲にありません。")},
  };
  for (const auto &c : cases) {
    write(c.name, c.bytes);
    const ToolRun r = run({QStringLiteral("dump"), QString::fromUtf8(c.name)});
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_TRUE(r.out.isEmpty()) << c.name;
    EXPECT_EQ(r.err, QString::fromUtf8(c.name) + QStringLiteral(": ") + c.message + QLatin1Char('\n'));
  }
}

TEST_F(Dez4DataTest, checkSaysWhatTheSimulatorWouldSay) {
  write("12.hy3", encodeFareFile(std::vector<FareRow>(3)));
  const ToolRun ok = run(
      {QStringLiteral("check"), QStringLiteral("12.hy3"), QStringLiteral("--section"), QStringLiteral("2")});
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_TRUE(ok.out.contains(QStringLiteral("rows: 3\n"))) << ok.out.toStdString();
  EXPECT_TRUE(ok.out.contains(QStringLiteral("1 to 2"))) << ok.out.toStdString();

  const ToolRun refused = run(
      {QStringLiteral("check"), QStringLiteral("12.hy3"), QStringLiteral("--section"), QStringLiteral("3")});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.out.contains(QStringLiteral("指定した区間はデータの数よりも多いです...")));
  EXPECT_TRUE(refused.out.contains(QStringLiteral("解決法：正しい区間を入力して下さい.")));
  EXPECT_TRUE(refused.out.contains(QStringLiteral("rows: 3\n")));

  const ToolRun missing = run({QStringLiteral("check"), QStringLiteral("13.hy3")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.out.contains(QStringLiteral("指定した系統のデータがありません...")));

  EXPECT_EQ(run({QStringLiteral("check"), QStringLiteral("12.hy3"), QStringLiteral("--section"),
                 QStringLiteral("x")})
                .exitCode,
            2);
}

TEST_F(Dez4DataTest, buildWarnsOfWhatTheBoardCannotShow_strictRefuses) {
  write("w.csv", "駅前,1,150,1000\n市役所前,2,150\n");
  const ToolRun warned = run({QStringLiteral("build"), QStringLiteral("w.csv")});
  EXPECT_EQ(warned.exitCode, 0);
  EXPECT_EQ(warned.err, QStringLiteral("w.csv:1:4: warning: fare 2 is 1000: the board's three digits show "
                                       "only -1 to 999\n"));
  EXPECT_TRUE(QFile::exists(path("w.hy3")));

  const ToolRun strict = run({QStringLiteral("build"), QStringLiteral("w.csv"), QStringLiteral("-o"),
                              QStringLiteral("s.hy3"), QStringLiteral("--strict")});
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_TRUE(strict.err.contains(QStringLiteral("w.csv:1:4: warning:")));
  EXPECT_FALSE(QFile::exists(path("s.hy3")));
}

TEST_F(Dez4DataTest, shiftJisCsvIsBuiltAndVerboseSaysSo) {
  write("sj.csv", "\x8A\x77\x8D\x5A\x91\x4F,1,150\r\n\x89\x77\x91\x4F,2,160\r\n");
  const ToolRun r = run({QStringLiteral("build"), QStringLiteral("sj.csv"), QStringLiteral("--verbose")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("sj.csv: read as Shift-JIS"))) << r.out.toStdString();
  const FareFileData data = readFareFile(path("sj.hy3"), 1);
  ASSERT_TRUE(data.result.ok());
  EXPECT_EQ(data.rows[0].StopName, QStringLiteral("学校前"));
  EXPECT_EQ(data.rows[1].StopName, QStringLiteral("駅前"));
}

TEST_F(Dez4DataTest, wrongKindOfFile_pointsAtTheSubcommandThatFits) {
  write("route.csv", "駅前,1,150\n市役所前,2,150\n");
  write("12.hy3", encodeFareFile(std::vector<FareRow>(3)));
  write("tabs.csv", "港町\t1\t170\n");

  for (const char *command : {"check", "dump"}) {
    const ToolRun r = run({QString::fromUtf8(command), QStringLiteral("route.csv")});
    EXPECT_EQ(r.exitCode, 1) << command;
    EXPECT_TRUE(r.err.contains(QStringLiteral("route.csv looks like CSV text")) &&
                r.err.contains(QStringLiteral("dez4-data build route.csv")))
        << command << ": " << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("rows:"))) << command << ": no row count read from text";
  }

  const ToolRun built = run({QStringLiteral("build"), QStringLiteral("12.hy3"), QStringLiteral("-o"),
                             QStringLiteral("x.hy3")});
  EXPECT_EQ(built.exitCode, 1);
  EXPECT_TRUE(built.err.contains(QStringLiteral("dez4-data dump 12.hy3"))) << built.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("x.hy3")));

  const ToolRun tabs = run({QStringLiteral("build"), QStringLiteral("tabs.csv")});
  EXPECT_EQ(tabs.exitCode, 1);
  EXPECT_TRUE(tabs.err.startsWith(QStringLiteral("tabs.csv:1:1: the line has tabs but no comma")))
      << tabs.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("tabs.hy3")));
}

TEST_F(Dez4DataTest, checkSaysHowTheSizeMissesTheRows) {
  const QByteArray good = encodeFareFile(std::vector<FareRow>(3));
  write("cut.hy3", good.left(good.size() - 10));
  const ToolRun cut = run({QStringLiteral("check"), QStringLiteral("cut.hy3")});
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_TRUE(cut.out.contains(QStringLiteral("ends inside row 3 of 3: at least 10 bytes are missing")))
      << cut.out.toStdString();

  write("neg.hy3", QByteArray("\x01\x80", 2) + QByteArray(400, '\0'));
  const ToolRun negative = run({QStringLiteral("check"), QStringLiteral("neg.hy3")});
  EXPECT_EQ(negative.exitCode, 1);
  EXPECT_TRUE(negative.out.contains(QStringLiteral("negative row count (-32767)"))) << negative.out.toStdString();
  EXPECT_FALSE(negative.out.contains(QStringLiteral("rows: -")));

  write("long.hy3", good + "spare");
  const ToolRun leftover = run({QStringLiteral("check"), QStringLiteral("long.hy3")});
  EXPECT_EQ(leftover.exitCode, 0);
  EXPECT_TRUE(leftover.out.contains(QStringLiteral("5 bytes after the last row"))) << leftover.out.toStdString();
}

TEST_F(Dez4DataTest, messagesFollowTheUsersLanguage) {
  write("tabs.csv", "港町\t1\t170\n");
  const QStringList args{QStringLiteral("build"), QStringLiteral("tabs.csv")};
  EXPECT_TRUE(run(args, QStringLiteral("ja_JP.UTF-8")).err.contains(QStringLiteral("カンマがありません")));
  EXPECT_TRUE(run(args, QStringLiteral("en_US.UTF-8")).err.contains(QStringLiteral("no comma")));
}

TEST_F(Dez4DataTest, helpIsInJapaneseAndEnglish) {
  const ToolRun r = run({QStringLiteral("--help")});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out.contains(QStringLiteral("使い方")));
  EXPECT_TRUE(r.out.contains(QStringLiteral("Usage")));
  EXPECT_EQ(run({}).exitCode, 2);
}

}  // namespace
}  // namespace dez4
