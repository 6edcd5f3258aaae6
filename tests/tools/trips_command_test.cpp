// dez4-data trips, run as the real program on the sample feed imported and
// on ride files written by hand: the trips by first departure, whether they
// run on the day, and every kind of bad input with its exit code.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimeZone>

#include "tests/support/fake_system.h"
#include "tests/tools/tool_run.h"
#include "tools/dez4_data_commands.h"

namespace dez4 {
namespace {

// Each test starts from its own import of the sample feed, and may add ride files to the folder
// without disturbing the others.
class TripsCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The import writes the ride files, such as 1ride.csv, that the trips command reads. If it
    // fails, the assertion ends SetUp and the test body does not run.
    const test::ToolRun imported =
        run({QStringLiteral("import-gtfs"), QStringLiteral(DEZ4_SAMPLES "/gtfs"), QStringLiteral("--out"),
             dir_.path()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
  }

  test::ToolRun run(const QStringList &arguments, const QString &lang = QStringLiteral("C")) {
    // The temporary folder is also the working directory, so a test can pass "." or a relative
    // folder name.
    return test::runProgram(QStringLiteral(DEZ4_DATA_PROGRAM), arguments, lang, dir_.path());
  }
  test::ToolRun trips(const QStringList &arguments, const QString &lang = QStringLiteral("C")) {
    return run(QStringList{QStringLiteral("trips")} + arguments, lang);
  }

  // The file is closed when f goes out of scope, so its bytes are written before the next run
  // reads them.
  void write(const QString &name, const QByteArray &bytes) {
    QFile f(dir_.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QTemporaryDir dir_;
};

TEST_F(TripsCommandTest, ListsTheTripsByFirstDepartureWithWhetherTheyRunOnTheDay) {
  // The day is a Monday, so the weekday service runs both trips. The date is always given here, as
  // the result would otherwise depend on the day of the test.
  const test::ToolRun monday = trips({dir_.path(), QStringLiteral("1"), QStringLiteral("--date"), "2026-12-21"});
  ASSERT_EQ(monday.exitCode, 0) << monday.err.toStdString();
  EXPECT_EQ(monday.out.toStdString(),
            "route 1 (1ride.csv), 2026-12-21 (Mon): 2 trips, 2 running on the day\n"
            "07:04 - 07:24  M1-0700  to 山手台  WD weekdays  runs\n"
            "09:04 - 09:24  M1-0900  to 山手台  WD weekdays  runs\n");
  EXPECT_TRUE(monday.err.isEmpty()) << monday.err.toStdString();
  // The other direction is a route of its own with a single trip, which also covers the singular
  // "1 trip".
  const test::ToolRun back = trips({dir_.path(), QStringLiteral("2"), QStringLiteral("--date"), "2026-12-21"});
  EXPECT_EQ(back.out.toStdString(),
            "route 2 (2ride.csv), 2026-12-21 (Mon): 1 trip, 1 running on the day\n"
            "07:34 - 07:54  M1-0730  to みどり町駅  WD weekdays  runs\n");

  // Three variations in one run: a route number with leading zeros that still finds 1ride.csv, the
  // --date=VALUE form, and Japanese output. On a Sunday the trips are still listed, but marked as
  // not running.
  const test::ToolRun sunday =
      trips({dir_.path(), QStringLiteral("00001"), QStringLiteral("--date=2026-12-20")}, "ja_JP.UTF-8");
  ASSERT_EQ(sunday.exitCode, 0) << sunday.err.toStdString();
  EXPECT_EQ(sunday.out.toStdString(),
            "系統 1（1ride.csv）2026-12-20（日）: 便 2 本、この日に走る便 0 本\n"
            "07:04 - 07:24  M1-0700  山手台行  WD 平日  運休\n"
            "09:04 - 09:24  M1-0900  山手台行  WD 平日  運休\n");
}

TEST_F(TripsCommandTest, ATripThatCannotPlayAndAServiceOfExceptionsAreShown) {
  // The sixth digit of SA's mask is set, which is Saturday. 2026-12-26 is a Saturday, but the
  // exception removes it, and XMAS exists just on the 25th, so nothing runs. The last trip reaches
  // the second stop at 08:00 after leaving the first at 09:00.
  write(QStringLiteral("7ride.csv"),
        "dez4-ride,1\n"
        "stop,A,,,駅前\nstop,B,,,車庫\n"
        "service,SA,0000010,20260101,20261231\n"
        "service_date,SA,20261226,removed\n"
        "service_date,XMAS,20261225,added\n"
        "trip,遅,SA,車庫,,10:00:00,10:20:00,\n"
        "trip,早,XMAS,,,06:30:00,06:50:00,\n"
        "trip,逆,SA,,,09:00:00,08:00:00,\n");
  const test::ToolRun run = trips({dir_.path(), QStringLiteral("7"), QStringLiteral("--date"), "2026-12-26"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The file has the trips as 遅, 早, 逆. Sorting by departure puts 早 at 06:30 before 遅 at 10:00. 逆
  // has no usable times, so it shows dashes and goes last, although its 09:00 would sort between
  // the two. It still counts among the three trips.
  EXPECT_EQ(run.out.toStdString(),
            "route 7 (7ride.csv), 2026-12-26 (Sat): 3 trips, 0 running on the day\n"
            "06:30 - 06:50  早  XMAS 12/25  does not run\n"
            "10:00 - 10:20  遅  to 車庫  SA Sat (1 exceptions)  does not run\n"
            "--:-- - --:--  逆  SA Sat (1 exceptions)  cannot play: 時刻の順序が逆です: 停留所 2 の 08:00 が前の停留所の "
            "09:00 より前です。\n");
}

TEST_F(TripsCommandTest, BadInputIsAUsageMistakeOrADataProblemWithItsExitCode) {
  // An x stands where a time belongs, in the fourth line of the file. The last case expects the
  // message to name that line and the first stop.
  write(QStringLiteral("8ride.csv"), "dez4-ride,1\nstop,A,,,a\nstop,B,,,b\ntrip,T,WD,,x,,,\n");
  // The message is the ending of the first line on stderr, not the whole of it, so the expected
  // texts need not repeat what may come before them, such as a folder.
  struct Case {
    QStringList arguments;
    int exitCode;
    const char *message;
  } cases[] = {
      {{}, 2, "dez4-data: trips needs a FOLDER and a ROUTE"},
      {{"."}, 2, "dez4-data: trips needs a FOLDER and a ROUTE"},
      {{".", "1", "2"}, 2, "dez4-data: trips needs a FOLDER and a ROUTE"},
      {{".", "123456"}, 2, "dez4-data: trips: the ROUTE \"123456\" is not a number of up to five digits"},
      {{".", "-1"}, 2, "dez4-data: trips: the ROUTE \"-1\" is not a number of up to five digits"},
      {{".", "1", "--date"}, 2, "dez4-data: --date needs a date (YYYY-MM-DD)"},
      {{".", "1", "--date", "2026-02-30"}, 2, "dez4-data: --date \"2026-02-30\" is not a date YYYY-MM-DD"},
      {{".", "1", "--date", "21.12.2026"}, 2, "dez4-data: --date \"21.12.2026\" is not a date YYYY-MM-DD"},
      {{".", "1", "--date", "2026-12-21", "--date", "2026-12-22"}, 2, "dez4-data: --date given twice"},
      {{".", "1", "--all"}, 2, "dez4-data: trips: unknown option \"--all\""},
      {{".", "9"}, 1, "9ride.csv: no ride file (dez4-data import-gtfs writes one)"},
      {{"no-such-folder", "1"}, 1, "no-such-folder/1ride.csv: no ride file (dez4-data import-gtfs writes one)"},
      {{".", "8"}, 1, "8ride.csv:4: 停留所 1 の時刻が読めません"},
  };
  // Exit 2 is for arguments that are wrong in themselves, such as a date of the right shape for a
  // day that does not exist. Exit 1 is for sound arguments whose ride file is absent or cannot be
  // read. Neither prints anything on stdout.
  for (const Case &c : cases) {
    const test::ToolRun r = trips(c.arguments);
    const std::string what = c.arguments.join(u' ').toStdString();
    EXPECT_EQ(r.exitCode, c.exitCode) << what;
    EXPECT_TRUE(r.err.section(u'\n', 0, 0).endsWith(QString::fromUtf8(c.message))) << what << ": " << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << what;
  }
}

// Without --date, the day is today in the ride file's zone (the clock seam's
// time): 23:30 on Sunday in Los Angeles is Monday in Tokyo, where the sample runs.
TEST_F(TripsCommandTest, WithoutADateTheDayIsTodayInTheTimetablesZone) {
  // The command is called inside this process, because a faked clock would not reach a child
  // process.
  test::FakeSystem system;
  // 23:30 in Los Angeles in December is 07:30 UTC on the 21st and 16:30 in Tokyo. The zone of the
  // clock and that of the ride file thus give different dates.
  system.setNow(QDateTime(QDate(2026, 12, 20), QTime(23, 30), QTimeZone("America/Los_Angeles")));
  QString out, err;
  QTextStream o(&out), e(&err);
  EXPECT_EQ(runDez4Data({QStringLiteral("trips"), dir_.path(), QStringLiteral("1")}, o, e), 0);
  o.flush();
  e.flush();
  // Taking the clock's own date would give Sunday the 20th, with no trip running.
  EXPECT_TRUE(out.contains(QStringLiteral("2026-12-21 (Mon): 2 trips, 2 running on the day")))
      << out.toStdString() << err.toStdString();
}

TEST_F(TripsCommandTest, TheHelpTellsOfTripsInBothLanguages) {
  // Asking for help is not a usage mistake, though folder and route are absent: it exits 0. Both
  // languages are printed whatever the locale, here "C".
  const test::ToolRun help = trips({QStringLiteral("--help")});
  ASSERT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains(QStringLiteral("dez4-data trips フォルダー 系統 [--date YYYY-MM-DD]")));
  EXPECT_TRUE(help.out.contains(QStringLiteral("dez4-data trips FOLDER ROUTE [--date YYYY-MM-DD]")));
}

}  // namespace
}  // namespace dez4
