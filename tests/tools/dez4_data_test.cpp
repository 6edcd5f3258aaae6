/*
 * Runs the dez4-data program on small files in a temporary directory and checks its exit code, its
 * two output streams and the files it leaves behind. A test writes its input there, calls run()
 * with a subcommand (build, dump or check), and then reads the result back, often through
 * readFareFile, the route code's own loader. Exit code 0 means done, even with warnings, 1 means
 * that the data was refused, and 2 means a wrong command line. A refused build must leave no new
 * output file, so many tests look for its absence too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "route/board_width_name.h"
#include "route/data_io.h"
#include "route/fare_csv.h"
#include "route/fare_table.h"
#include "tests/tools/tool_run.h"

namespace dez4 {
namespace {

using test::ToolRun;

// Each test gets its own directory, which is also handed to the program. That is why the arguments
// and the expected messages use bare file names, while the test's own file access goes through
// path().
class Dez4DataTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  // The language defaults to C, which gives English messages. Tests that compare whole messages
  // depend on that, and those for Japanese texts pass ja_JP.UTF-8.
  ToolRun run(const QStringList &arguments, const QString &lang = QStringLiteral("C")) {
    return test::runProgram(QStringLiteral(DEZ4_DATA_PROGRAM), arguments, lang, dir_.path());
  }

  QString path(const char *name) const { return dir_.filePath(QString::fromUtf8(name)); }

  // The file is closed when f goes out of scope, so the bytes are on disk before the program is
  // started.
  void write(const char *name, const QByteArray &bytes) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  // A file that cannot be opened reads as empty, so a check for absence has to use QFile::exists
  // instead.
  QByteArray read(const char *name) {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
};

// Builds a line in the very form that dump prints: row number, name, ticket number and all 150
// fares. Fare 1 is the caller's, fares 2 to 40 are 20 to 400, and the rest are 0. The name goes in
// as it is, so a name with a comma must arrive already quoted.
QByteArray fullLine(int row, const QByteArray &name, int ticket, int firstFare) {
  QByteArray line = QByteArray::number(row) + ',' + name + ',' + QByteArray::number(ticket);
  for (int k = 1; k <= 150; ++k)
    line += ',' + QByteArray::number(k == 1 ? firstFare : (k <= 40 ? k * 10 : 0));
  return line + '\n';
}

// The input has all fields filled in, so the dump can be compared with it byte for byte. The rows
// cover the edges: a quoted comma, an empty name, a fare of -1, and 32767 and -32768, the limits
// of a 16-bit number.
TEST_F(Dez4DataTest, buildThenDump_roundTripsTheTable) {
  const QByteArray csv = fullLine(1, "駅前", 1, 150) + fullLine(2, "\"市役所前,北口\"", 2, -1) +
                         fullLine(3, "", 3, 32767) + fullLine(4, "桜ヶ丘「団地」", -32768, 420);
  write("in.csv", csv);
  // The half-width comma is kept, so the quoting is tried both ways.
  const ToolRun built = run({QStringLiteral("build"), QStringLiteral("in.csv"), QStringLiteral("-o"),
                             QStringLiteral("40.hy3"), QStringLiteral("--keep-half-width")});
  ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();

  const FareFileData data = readFareFile(path("40.hy3"), 1);
  ASSERT_TRUE(data.result.ok());
  ASSERT_EQ(data.rows.size(), 4u);
  EXPECT_EQ(data.rows[1].StopName, QStringLiteral("市役所前,北口"));
  EXPECT_EQ(data.rows[1].Fare(1), -1);
  EXPECT_EQ(data.rows[3].StopName, QStringLiteral("桜ヶ丘「団地」"));
  EXPECT_EQ(data.rows[3].TicketNo, -32768);
  // Looks at the raw bytes because readFareFile would give back the same name whatever the
  // encoding, as long as writer and reader agreed. The four bytes are 駅前.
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
  // The two files are bad.csv and old.hy3; a third would be a leftover from the refused builds.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2) << "a temporary file was left behind";

  // The first character of this name has no Shift-JIS code and takes two UTF-16 units, so the
  // message must quote both units together to show it whole.
  write("kanji.csv", "駅前,1\n𠮷野家前,2\n");
  const ToolRun r =
      run({QStringLiteral("build"), QStringLiteral("kanji.csv")}, QStringLiteral("ja_JP.UTF-8"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.startsWith(QStringLiteral("kanji.csv:2:1: 停留所名「𠮷野家前」の「𠮷」は")))
      << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("kanji.hy3")));
}

// The file starts with a 16-bit row count, low byte first: 2E 01 is 302, which is refused as out
// of range, and two zero bytes are a count of 0. The first case has a good count of 2 but loses
// the last 10 bytes. The message goes to the error stream and nothing to the output, so a
// redirected dump stays empty.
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

// With three rows the sections run from 1 to 2, so 2 passes and 3 is refused although there is a
// third row. A refusal by section still reports the row count, since the file itself could be
// read.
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

  // A section that is not a number is an error in the command line, hence 2 and not 1.
  EXPECT_EQ(run({QStringLiteral("check"), QStringLiteral("12.hy3"), QStringLiteral("--section"),
                 QStringLiteral("x")})
                .exitCode,
            2);
}

// Field 4 is the second fare, after name, ticket number and fare 1. A warning alone still writes
// the file, here under the input's name with the ending changed to .hy3; with --strict the same
// warning makes the build fail and no file appears.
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

// No option names the encoding, so the program has to recognise it from the bytes. The lines end
// in CR LF, and the CR must not end up in the last fare.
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

// Each subcommand given the other's kind of file must name the command that would work, with the
// file name filled in.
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
    // Read as a row count, the first two bytes of 駅 in UTF-8, E9 A7, would come out as -22551; no
    // such number may be shown for a text file.
    EXPECT_FALSE(r.out.contains(QStringLiteral("rows:"))) << command << ": no row count read from text";
  }

  const ToolRun built =
      run({QStringLiteral("build"), QStringLiteral("12.hy3"), QStringLiteral("-o"), QStringLiteral("x.hy3")});
  EXPECT_EQ(built.exitCode, 1);
  EXPECT_TRUE(built.err.contains(QStringLiteral("dez4-data dump 12.hy3"))) << built.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("x.hy3")));

  // Tab-separated text gets a message of its own, which names the tabs and not just the missing
  // comma.
  const ToolRun tabs = run({QStringLiteral("build"), QStringLiteral("tabs.csv")});
  EXPECT_EQ(tabs.exitCode, 1);
  EXPECT_TRUE(tabs.err.startsWith(QStringLiteral("tabs.csv:1:1: the line has tabs but no comma")))
      << tabs.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("tabs.hy3")));
}

TEST_F(Dez4DataTest, checkSaysHowTheSizeMissesTheRows) {
  const QByteArray good = encodeFareFile(std::vector<FareRow>(3));
  // Taking off the last 10 bytes leaves the count at 3 and the first two rows whole, so the
  // message must name row 3.
  write("cut.hy3", good.left(good.size() - 10));
  const ToolRun cut = run({QStringLiteral("check"), QStringLiteral("cut.hy3")});
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_TRUE(cut.out.contains(QStringLiteral("ends inside row 3 of 3: at least 10 bytes are missing")))
      << cut.out.toStdString();

  // The bytes 01 80 are 0x8001, which is -32767 as a signed 16-bit number. The message gives that
  // value, but no line of the form "rows: -" may present it as a real count.
  write("neg.hy3", QByteArray("\x01\x80", 2) + QByteArray(400, '\0'));
  const ToolRun negative = run({QStringLiteral("check"), QStringLiteral("neg.hy3")});
  EXPECT_EQ(negative.exitCode, 1);
  EXPECT_TRUE(negative.out.contains(QStringLiteral("negative row count (-32767)")))
      << negative.out.toStdString();
  EXPECT_FALSE(negative.out.contains(QStringLiteral("rows: -")));

  // Bytes after the last row are reported but do no harm to the rows, so the exit code stays 0.
  write("long.hy3", good + "spare");
  const ToolRun leftover = run({QStringLiteral("check"), QStringLiteral("long.hy3")});
  EXPECT_EQ(leftover.exitCode, 0);
  EXPECT_TRUE(leftover.out.contains(QStringLiteral("5 bytes after the last row")))
      << leftover.out.toStdString();
}

// A pipe with no writer or an endless device where a file belongs: every
// subcommand answers at once with the reason and exit 1, never hangs or aborts.
TEST_F(Dez4DataTest, pipesAndDevices_areRefusedWithAReason) {
  // Opening a pipe for reading normally waits until a writer comes, and /dev/zero never reaches an
  // end, so the kind of file has to be found out without an ordinary open and read to the end.
  // Mode 0600 lets the test's own user read the pipe, so the refusal cannot come from missing
  // rights.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.csv")).constData(), 0600), 0);
  const QString places[] = {QStringLiteral("pipe.csv"), QStringLiteral("/dev/zero")};
  for (const QString &place : places) {
    for (const char *command : {"build", "dump", "check"}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(command), place).toStdString());
      const ToolRun r = run({QString::fromUtf8(command), place});
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_TRUE(r.err.contains(place + QStringLiteral(": not a regular file"))) << r.err.toStdString();
    }
  }
  EXPECT_FALSE(QFile::exists(path("pipe.hy3")));
}

// These lines start with a row number, which makes the name field 2, as in 1:2. Names already in
// full width, such as 駅前, pass without a note. With --keep-half-width the notes turn into
// warnings, again one for each different name, so three lines give two; adding --strict then
// refuses the build.
TEST_F(Dez4DataTest, buildWritesHalfWidthNamesFullWidth_unlessKept) {
  write("hw.csv", "1,高砂5丁目,1,150\n2,NHK前,2,160\n3,駅前,3,170\n4,NHK前,4,180\n");
  const ToolRun wide = run({QStringLiteral("build"), QStringLiteral("hw.csv")});
  ASSERT_EQ(wide.exitCode, 0) << wide.err.toStdString();
  EXPECT_EQ(wide.err,
            QStringLiteral("hw.csv:1:2: note: the stop name \"高砂5丁目\" is written as \"高砂５丁目\": "
                           "the board shows only full-width characters whole\n"
                           "hw.csv:2:2: note: the stop name \"NHK前\" is written as \"ＮＨＫ前\": "
                           "the board shows only full-width characters whole\n"))
      << "once per name, though NHK前 is passed twice";
  const FareFileData data = readFareFile(path("hw.hy3"), 1);
  ASSERT_TRUE(data.result.ok());
  EXPECT_EQ(data.rows[0].StopName, QStringLiteral("高砂５丁目"));
  EXPECT_EQ(data.rows[3].StopName, QStringLiteral("ＮＨＫ前"));
  EXPECT_EQ(data.rows[2].StopName, QStringLiteral("駅前"));

  const ToolRun kept = run({QStringLiteral("build"), QStringLiteral("hw.csv"), QStringLiteral("-o"),
                            QStringLiteral("kept.hy3"), QStringLiteral("--keep-half-width")});
  ASSERT_EQ(kept.exitCode, 0);
  EXPECT_EQ(kept.err.count(QStringLiteral("warning: ")), 2) << kept.err.toStdString();
  EXPECT_TRUE(kept.err.contains(QStringLiteral("the board will garble it")));
  EXPECT_EQ(readFareFile(path("kept.hy3"), 1).rows[1].StopName, QStringLiteral("NHK前"));

  const ToolRun strict =
      run({QStringLiteral("build"), QStringLiteral("hw.csv"), QStringLiteral("-o"),
           QStringLiteral("strict.hy3"), QStringLiteral("--keep-half-width"), QStringLiteral("--strict")});
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_FALSE(QFile::exists(path("strict.hy3")));
}

TEST_F(Dez4DataTest, everyHalfWidthFormComesBackFromTheFileAsItsFullWidthForm) {
  QString ascii;
  // Covers the 94 visible ASCII characters. The comma and the double quote are among them, so the
  // names must go through csvField, or the line would split in the wrong places.
  for (char16_t c = u'!'; c <= u'~'; ++c) ascii += QChar(c);
  // The second name has half-width katakana whose sound marks are separate characters, as in ｶﾞ,
  // and both it and the third contain a space.
  const QString names[] = {ascii, QStringLiteral("ｶﾞｽﾄ ﾊﾟﾙ前"), QStringLiteral("高砂5丁目 北")};
  QByteArray csv;
  for (const QString &name : names) csv += csvField(name).toUtf8() + ",1,150\n";
  write("forms.csv", csv);
  const ToolRun r = run({QStringLiteral("build"), QStringLiteral("forms.csv")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(QStringLiteral("warning"))) << r.err.toStdString();
  const FareFileData data = readFareFile(path("forms.hy3"), 1);
  ASSERT_EQ(data.rows.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(data.rows[i].StopName, toBoardWidth(names[i])) << names[i].toStdString();
    // Widening must leave nothing that would still need it, so a name read from the file can be
    // passed on as it is.
    EXPECT_FALSE(needsBoardWidth(data.rows[i].StopName)) << names[i].toStdString();
  }

  // 40000 letters fit in 65535 bytes; their full-width forms do not.
  write("long.csv", "駅前,1\n" + QByteArray(40000, 'A') + ",2\n");
  // A full-width letter takes two bytes in Shift-JIS, so the 40000 letters become 80000 bytes. The
  // length must therefore be checked after widening, not on the name as typed.
  const ToolRun longName = run({QStringLiteral("build"), QStringLiteral("long.csv")});
  EXPECT_EQ(longName.exitCode, 1);
  EXPECT_TRUE(longName.err.contains(QStringLiteral("long.csv:2:1: the stop name is longer than 65535 bytes")))
      << longName.err.left(300).toStdString();
  EXPECT_FALSE(QFile::exists(path("long.hy3")));
}

// The build does not stop at the first error: notes, warnings and errors come out together, sorted
// by line, and the last line says that no file was written. Field 0 stands for the whole line, as
// for the header. The warning at 3:3 doubles 660 to 1320, of which the board's three digits show
// 320.
TEST_F(Dez4DataTest, buildListsEveryErrorInFileOrder) {
  write("many.csv", "停留所,整理券,運賃\n駅前,x,150\n本町,2,660\n港町\n岬,4,99999\n");
  const ToolRun r = run({QStringLiteral("build"), QStringLiteral("many.csv")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, QStringLiteral(
                       "many.csv:1:0: note: line 1 holds no numbers: it is taken as a header and skipped\n"
                       "many.csv:2:2: \"x\" is not a whole number (ticket number)\n"
                       "many.csv:3:3: warning: fare 1 is 660: with the late-night tariff (深夜料金) it "
                       "is 1320 yen, shown as 320\n"
                       "many.csv:4:1: the line has no comma: each line is stop name,ticket "
                       "number,fares...\n"
                       "many.csv:5:3: 99999 is outside -32768 to 32767 (fare 1)\n"
                       "No file was written.\n"));
  // An empty file has no line to point at, so its message carries the file name alone.
  write("empty.csv", "");
  const ToolRun empty = run({QStringLiteral("build"), QStringLiteral("empty.csv")});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_TRUE(empty.err.startsWith(QStringLiteral("empty.csv: the file is empty\n")))
      << empty.err.toStdString();
  const ToolRun ja =
      run({QStringLiteral("build"), QStringLiteral("many.csv")}, QStringLiteral("ja_JP.UTF-8"));
  EXPECT_TRUE(ja.err.contains(QStringLiteral("運賃1 の 660 は深夜料金では 1320 円となり、表示は 320")))
      << ja.err.toStdString();
}

// Control characters are written out as their code points. Printed raw, ESC ]0; up to BEL would
// change a terminal's title, and a CR would break the line inside a name. The rows are still
// dumped with exit code 0, and the error stream names each row concerned.
TEST_F(Dez4DataTest, dumpEscapesControlCharactersInNames) {
  std::vector<FareRow> rows(2);
  rows[0].StopName = QStringLiteral("駅前\x1B]0;owned\x07");
  rows[0].TicketNo = 1;
  rows[1].StopName = QStringLiteral("本町\r通り");
  rows[1].TicketNo = 2;
  write("ctl.hy3", encodeFareFile(rows));
  const ToolRun r = run({QStringLiteral("dump"), QStringLiteral("ctl.hy3")});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("1,駅前<U+001B>]0;owned<U+0007>,1,"))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("\n2,本町<U+000D>通り,2,"))) << r.out.toStdString();
  // Checks the whole output, fares included: the line feed that ends a row is the one character
  // below 0x20 allowed.
  for (const QChar c : r.out) EXPECT_FALSE(c.unicode() < 0x20 && c != u'\n') << int(c.unicode());
  EXPECT_TRUE(r.err.contains(QStringLiteral("row 1: the stop name holds control characters")));
  EXPECT_TRUE(r.err.contains(QStringLiteral("row 2: the stop name holds control characters")));
}

// The same file and arguments are run twice, so the language setting is the only thing that can
// change the message.
TEST_F(Dez4DataTest, messagesFollowTheUsersLanguage) {
  write("tabs.csv", "港町\t1\t170\n");
  const QStringList args{QStringLiteral("build"), QStringLiteral("tabs.csv")};
  EXPECT_TRUE(run(args, QStringLiteral("ja_JP.UTF-8")).err.contains(QStringLiteral("カンマがありません")));
  EXPECT_TRUE(run(args, QStringLiteral("en_US.UTF-8")).err.contains(QStringLiteral("no comma")));
}

// Asking for help counts as success and gives both languages whatever the setting, here C. Running
// without any argument counts as a wrong command line and ends with 2.
TEST_F(Dez4DataTest, helpIsInJapaneseAndEnglish) {
  const ToolRun r = run({QStringLiteral("--help")});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out.contains(QStringLiteral("使い方")));
  EXPECT_TRUE(r.out.contains(QStringLiteral("Usage")));
  EXPECT_EQ(run({}).exitCode, 2);
}

}  // namespace
}  // namespace dez4
