/*
 * Checks the GTFS import from feed to finished files: a test writes the fixture feed, an altered
 * copy or a generated line, runs the command and compares its exit code, messages and output files
 * with values worked out by hand. The tests share only the fixture's helpers and text builders, as
 * each gets a temporary folder of its own. Within a test the order of imports matters, because a
 * later run meets the folder an earlier one left. Faulty feeds go through a table of parameters,
 * and the unpacking bounds are tested on readGtfsFeed directly.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "gtfs/feed.h"
#include "platform/cp932.h"
#include "route/data_io.h"
#include "tests/gtfs/gtfs_fixture.h"
#include "tests/gtfs/gtfs_import_run.h"
#include "tools/dez4_data_commands.h"

namespace dez4 {
namespace {

// A board route is one route_id, direction and sequence of stops. T1 and T2 agree in all three and
// share route 3 (trips 2), while the shorter T4 gets a number of its own.
TEST_F(GtfsImportTest, routesAreNumberedByRouteNameDirectionAndFirstDeparture) {
  const ImportRun run = importFixture(gtfsFixtureFeed());
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  // Route "2" sorts before "10"; route 10 outbound has two patterns, the 06:05 one first.
  EXPECT_EQ(QString::fromUtf8(read(QStringLiteral("routes.csv"))),
            QStringLiteral("route,route_id,direction_id,headsign,stops,first_stop,last_stop,trips\n"
                           "1,R2,0,県立病院,3,\"中央公園,東口\",県立病院,1\n"
                           "2,R10,0,中央公園,3,駅前,\"中央公園,東口\",1\n"
                           "3,R10,0,緑町車庫,5,駅前,緑町車庫,2\n"
                           "4,R10,1,駅前,5,緑町車庫,駅前,1\n"));
  EXPECT_TRUE(QFile::exists(path("out/4.hy3")));
  // Five trips make four routes, so numbering must stop at 4.
  EXPECT_FALSE(QFile::exists(path("out/5.hy3")));
  EXPECT_TRUE(run.out.contains(QStringLiteral("4 routes made"))) << run.out.toStdString();
}

// Fares by the fixture's rules: each expected value says which rule gives it.
TEST_F(GtfsImportTest, faresFollowTheFeedsRules) {
  ASSERT_EQ(importFixture(gtfsFixtureFeed()).code, 0);
  // A row can stand for the ticket number here because each stop of these routes has a number of
  // its own; on a line of more than forty stops, stops may share one.
  struct Ride {
    int route, from, to, yen;  // from and to are 1-based rows of the route
    const char *why;
  };
  // Ticket 1 at row 4 of route 3 rides Z1, Z1, Z2, Z3: F3 (300), F4 (240) and F6 (320) all apply
  // and the lowest, 240, is charged. A yen of 0 means that no rule covers the pair.
  const Ride rides[] = {
      {3, 1, 2, 200, "Z1→Z1: F1 (200) beats F6 (320)"},
      {3, 1, 3, 250, "Z1→Z2: F2; F4 (240) is not for a ride that misses Z3"},
      {3, 1, 4, 240, "Z1→Z3 passes Z1,Z2,Z3: F4 (240) beats F3 (300)"},
      {3, 1, 5, 240, "as above"},
      {3, 2, 3, 250, "Z1→Z2: F2"},
      {3, 2, 5, 240, "Z1→Z3 through all three zones: F4"},
      {3, 3, 4, 250, "Z2→Z3: F2; F5 is for route 2 only"},
      {3, 3, 5, 250, "Z2→Z3: F2"},
      {3, 4, 5, 200, "Z3→Z3: F1"},
      {4, 1, 5, 240, "Z3→Z1 on route 10 through all three zones: F4"},
      {4, 1, 3, 250, "Z3→Z2: F2"},
      {4, 4, 5, 200, "Z1→Z1: F1"},
      {1, 1, 3, 150, "Z2→Z3 on route 2: F5 (150) beats F2 (250)"},
      {1, 1, 2, 0, "Z2→Z9: no rule"},
      {1, 2, 3, 0, "Z9→Z3: no rule"},
  };
  for (const Ride &ride : rides) {
    const std::vector<FareRow> table = rows(ride.route);
    // ASSERT, because a shorter table would be indexed past its end on the next line.
    ASSERT_GE(int(table.size()), ride.to);
    // The row is where the bus stands and the slot is the ticket held: {3, 1, 4, 240} reads
    // table[3].Fare(1).
    EXPECT_EQ(table[std::size_t(ride.to - 1)].Fare(ride.from), ride.yen)
        << "route " << ride.route << " ticket " << ride.from << " at row " << ride.to << ": " << ride.why;
  }
}

TEST_F(GtfsImportTest, slotsOfStopsNotYetPassedShowZeroAndTicketsCountTheStops) {
  ASSERT_EQ(importFixture(gtfsFixtureFeed()).code, 0);
  // Every pair of stops on route 3 has a fare, so a zero in its table can only mean a stop not yet
  // passed.
  const std::vector<FareRow> table = rows(3);
  ASSERT_EQ(table.size(), 5u);
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(table[std::size_t(r - 1)].TicketNo, r);
    // At row 3, slots 1 and 2 hold fares and 3 to 150 are zero: the ticket given out at a stop has
    // nothing to pay there yet. Sweeping far beyond the five stops also catches a stray value in
    // slots no ticket uses.
    for (int k = 1; k <= 150; ++k) {
      if (k >= r)
        EXPECT_EQ(table[std::size_t(r - 1)].Fare(k), 0) << "row " << r << " slot " << k;
      else
        EXPECT_GT(table[std::size_t(r - 1)].Fare(k), 0) << "row " << r << " slot " << k;
    }
  }
  EXPECT_EQ(table[0].StopName, QStringLiteral("駅前"));
  // The board shows only full-width characters whole: the comma is written full-width.
  EXPECT_EQ(table[2].StopName, QStringLiteral("中央公園，東口"));
}

TEST_F(GtfsImportTest, summaryReportsPairsWithoutRuleAndNamesShiftJisCannotHold) {
  const ImportRun run = importFixture(gtfsFixtureFeed());
  ASSERT_EQ(run.code, 0);
  // Route 1 has three pairs of stops. S3→S4 has F5, while S3→S6 and S6→S4 touch Z9, which no rule
  // names, so 2 are counted.
  EXPECT_TRUE(run.out.contains(
      QStringLiteral("fare pairs without a rule (their slots are left blank on the board): 2")))
      << run.out.toStdString();
  // The 1 after "routes" is the number of the route concerned, not a count.
  EXPECT_TRUE(run.out.contains(QStringLiteral("left blank on the board): 2\n  routes 1\n")))
      << run.out.toStdString();
  // Every ride by the route number the user drives, with the rows of both ends.
  EXPECT_TRUE(report().contains(QStringLiteral("\n  route 1: 中央公園,東口 (row 1) → 𠮷野台 (row 2)\n")))
      << report().toStdString();
  // The name keeps its other characters; the one Shift-JIS lacks becomes "?".
  EXPECT_TRUE(report().contains(QStringLiteral("\n  stops.txt:8: 𠮷野台 → ?野台\n")))
      << report().toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("Shift-JIS cannot hold, written with ?: 1\n")));
  EXPECT_EQ(rows(1)[1].StopName, QStringLiteral("?野台"));
}

TEST_F(GtfsImportTest, namesHoldingPercentSignsArePrintedAsTheyAre) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  // QString::arg scans text put in by an earlier call again, so a name holding %1 would take up
  // the value meant for a later field. The signs have to come through unchanged in both the CSV
  // and the report.
  feed[QStringLiteral("stops.txt")].replace("緑町車庫", "緑町%1車庫%2");
  const ImportRun run = importFixture(feed);
  ASSERT_EQ(run.code, 0);
  // Only stops.txt was altered, so the headsign keeps the plain name while last_stop shows the
  // signs.
  EXPECT_TRUE(QString::fromUtf8(read(QStringLiteral("routes.csv")))
                  .contains(QStringLiteral("\n3,R10,0,緑町車庫,5,駅前,緑町%1車庫%2,2\n")))
      << read(QStringLiteral("routes.csv")).toStdString();
  EXPECT_TRUE(
      report().contains(QStringLiteral("  3: 駅前 → 緑町%1車庫%2, 5 stops, 5 ticket numbers, first 07:05")))
      << report().toStdString();
}

TEST_F(GtfsImportTest, faresTheBoardCannotShowAreCounted) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  // At 1250 yen F2 is still the only fare from Z2 to Z3 on route 10 (F6 undercuts it from Z1).
  feed[QStringLiteral("fare_attributes.txt")].replace("F2,250,", "F2,1250,");
  const ImportRun run = importFixture(feed);
  ASSERT_EQ(run.code, 0);
  // Row 4, slot 3 is the ride S3→S4, from Z2 to Z3. The fare file keeps 1250 whole; it is the
  // summary that warns about the board.
  EXPECT_EQ(rows(3)[3].Fare(3), 1250);
  EXPECT_TRUE(run.out.contains(QStringLiteral("fares above 999 yen"))) << run.out.toStdString();
  // The control: with F2 back at 250 the warning must go. This import needs no --replace, because
  // the folder was made by the one before.
  EXPECT_FALSE(importFixture(gtfsFixtureFeed()).out.contains(QStringLiteral("fares above 999 yen")));
}

TEST_F(GtfsImportTest, broadcastDataAnnouncesEveryNextStopAndEndsAtTheTerminus) {
  ASSERT_EQ(importFixture(gtfsFixtureFeed()).code, 0);
  // The file is Shift-JIS with CRLF line ends, so it is decoded before comparing. The two replaces
  // quote the announcements whose stop name holds a comma, which would otherwise split the field.
  // 市役所前 alone has a fourth field, its English text; the other lines end after the third.
  EXPECT_EQ(fromCp932(read(QStringLiteral("3tp.csv"))),
            QStringLiteral("ご乗車ありがとうございます。このバスは、緑町車庫行きです。,0,1\r\n"
                           "次は、市役所前です。,1,1,The next stop is City Hall.\r\n"
                           "まもなく、市役所前です。,2,0,We will soon arrive at City Hall.\r\n"
                           "次は、中央公園,東口です。,1,1\r\n"
                           "まもなく、中央公園,東口です。,2,0\r\n")
                    .replace(QStringLiteral("次は、中央公園,東口です。"),
                             QStringLiteral("\"次は、中央公園,東口です。\""))
                    .replace(QStringLiteral("まもなく、中央公園,東口です。"),
                             QStringLiteral("\"まもなく、中央公園,東口です。\"")) +
                QStringLiteral("次は、県立病院です。,1,1\r\n"
                               "まもなく、県立病院です。,2,0\r\n"
                               "次は、緑町車庫です。,1,1\r\n"
                               "まもなく、緑町車庫です。,2,0\r\n"
                               "終点、緑町車庫です。ご乗車ありがとうございました。,0,0\r\n"));
  // As many "次は" lines as the board has steps: every line but the last steps it once;
  // each has its approach line after it.
  EXPECT_EQ(fromCp932(read(QStringLiteral("1tp.csv"))).count(QStringLiteral(",1,1\r\n")), 2);
  // Route 1 has three stops and starts at the first, which leaves two to announce, each with one
  // next-stop line and one approach line.
  EXPECT_EQ(fromCp932(read(QStringLiteral("1tp.csv"))).count(QStringLiteral(",2,0\r\n")), 2);
}

TEST_F(GtfsImportTest, readingsComeFromEitherLayoutOfTranslations) {
  QMap<QString, QByteArray> older = gtfsFixtureFeed();
  older[QStringLiteral("translations.txt")] = gtfsFixtureOldTranslations();
  for (const auto &feed : {gtfsFixtureFeed(), older}) {
    // The second round must not find the readings the first layout produced, or a failure to read
    // the older layout could go unseen.
    QDir(path("out")).removeRecursively();
    ASSERT_EQ(importFixture(feed).code, 0);
    const QString readings = QString::fromUtf8(read(QStringLiteral("readings.csv")));
    // The leading # line also puts a newline before the first name, which the searches below rely
    // on to match whole lines.
    EXPECT_TRUE(readings.startsWith(QLatin1Char('#')));
    EXPECT_TRUE(readings.contains(QStringLiteral("\n駅前,えきまえ\n"))) << readings.toStdString();
    EXPECT_TRUE(readings.contains(QStringLiteral("\n市役所前,しやくしょまえ\n"))) << readings.toStdString();
    // The feed's English names come from the same translations and must not be taken for readings.
    EXPECT_FALSE(readings.contains(QStringLiteral("City Hall")));
    EXPECT_FALSE(readings.contains(QStringLiteral("えきまえせん")));
    // The readings file splits at the first comma: a name holding one cannot be listed.
    EXPECT_FALSE(readings.contains(QStringLiteral("ちゅうおうこうえん")));
  }
}

TEST_F(GtfsImportTest, zipArchiveGivesTheSameRoutesAsTheFolder) {
  ASSERT_EQ(importFixture(gtfsFixtureFeed()).code, 0);
  // The bytes are taken before the folder is removed; the removal then makes sure that the second
  // 3.hy3 can only come from the archive.
  const QByteArray fromFolder = read(QStringLiteral("3.hy3"));
  QDir(path("out")).removeRecursively();
  // Some feeds are zipped with their files inside a folder.
  ASSERT_TRUE(writeGtfsZip(path("feed.zip"), gtfsFixtureFeed(), QStringLiteral("gtfs")));
  const ImportRun run = import(path("feed.zip"));
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_EQ(read(QStringLiteral("3.hy3")), fromFolder);
  // read() gives empty bytes for a missing file, so two missing files would pass the comparison
  // above.
  EXPECT_FALSE(fromFolder.isEmpty());
}

TEST_F(GtfsImportTest, routeOptionPicksRoutes) {
  // The option takes the feed's route_id, not a board number. R2 has a single pattern, so one
  // route is made and there is no 2.hy3.
  const ImportRun run = importFixture(gtfsFixtureFeed(), {QStringLiteral("--route"), QStringLiteral("R2")});
  ASSERT_EQ(run.code, 0);
  EXPECT_TRUE(QFile::exists(path("out/1.hy3")));
  EXPECT_FALSE(QFile::exists(path("out/2.hy3")));
  const ImportRun unknown =
      importFixture(gtfsFixtureFeed(), {QStringLiteral("--route"), QStringLiteral("R99")});
  // An id the feed does not hold is an ordinary failure (1), not a usage mistake (2): the command
  // line itself is well formed.
  EXPECT_EQ(unknown.code, 1);
  EXPECT_TRUE(unknown.err.contains(QStringLiteral("R99")));
}

// A failed ASSERT leaves only this helper and the calling test goes on. ASSERT also needs the void
// return type.
void writeText(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A folder of the user's own is not written over without asking; one an
// earlier import made is.
TEST_F(GtfsImportTest, anExistingFolderIsReplacedOnlyWhereAnEarlierImportWrote) {
  ASSERT_TRUE(QDir().mkpath(path("out")));
  // The fixture gives routes 1 to 4, so 12.hy3 is never in the way: it must be neither named in
  // the refusal nor touched later. 1.hy3 and readings.csv are names the import does write, and
  // they clash.
  writeText(path("out/12.hy3"), "mine");
  writeText(path("out/1.hy3"), "old");
  writeText(path("out/readings.csv"), "駅前,えきまえ\n");
  const ImportRun refused = importFixture(gtfsFixtureFeed());
  EXPECT_EQ(refused.code, 1);
  EXPECT_TRUE(refused.err.contains(QStringLiteral("give --replace"))) << refused.err.toStdString();
  EXPECT_TRUE(refused.err.contains(QStringLiteral("\n  1.hy3\n"))) << refused.err.toStdString();
  EXPECT_TRUE(refused.err.contains(QStringLiteral("\n  readings.csv\n")));
  EXPECT_FALSE(refused.err.contains(QStringLiteral("12.hy3")));
  // A refusal comes before any writing: the old content stands, and route 2, which clashed with
  // nothing, was not written either.
  EXPECT_EQ(read(QStringLiteral("1.hy3")), QByteArray("old"));
  EXPECT_FALSE(QFile::exists(path("out/2.hy3")));
  // Hidden entries are listed too, so a working folder left beside out would show up here.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({QStringLiteral("feed"), QStringLiteral("out")}));

  const ImportRun replaced = importFixture(gtfsFixtureFeed(), {QStringLiteral("--replace")});
  ASSERT_EQ(replaced.code, 0) << replaced.err.toStdString();
  EXPECT_EQ(read(QStringLiteral("12.hy3")), QByteArray("mine"));
  EXPECT_EQ(read(QStringLiteral("1.hy3.bak")), QByteArray("old"));
  EXPECT_EQ(read(QStringLiteral("readings.csv.bak")), QByteArray("駅前,えきまえ\n"));
  // Three rows are the stops of the new route 1, so the file that held "old" was really replaced.
  EXPECT_EQ(rows(1).size(), 3u);
  // The two are 1.hy3 and readings.csv; 12.hy3 was not in the way and gets no copy.
  EXPECT_TRUE(replaced.out.contains(QStringLiteral("the old ones kept as .bak: 2\n")))
      << replaced.out.toStdString();
  EXPECT_TRUE(report().contains(QStringLiteral("\n  1.hy3\n"))) << report().toStdString();
  // The list names what the import wrote. The user's 12.hy3 must stay off it, because a later
  // import deletes files that are listed and not written again.
  const QString manifest = QString::fromUtf8(read(QStringLiteral("import-gtfs-files.txt")));
  EXPECT_TRUE(manifest.contains(QStringLiteral("\n4tp.csv\n"))) << manifest.toStdString();
  EXPECT_FALSE(manifest.contains(QStringLiteral("12.hy3")));

  // Into the folder it made, an import goes on without --replace and keeps no copies.
  QFile::remove(path("out/1.hy3.bak"));
  const ImportRun again = importFixture(gtfsFixtureFeed());
  ASSERT_EQ(again.code, 0) << again.err.toStdString();
  // The copy from the --replace run was deleted above, so one found here could only have been made
  // by this last run.
  EXPECT_FALSE(QFile::exists(path("out/1.hy3.bak")));
  EXPECT_EQ(read(QStringLiteral("12.hy3")), QByteArray("mine"));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({QStringLiteral("feed"), QStringLiteral("out")}));
}

// Four routes, then one into the same folder: what the first import wrote
// and the second does not write again goes, or routes 2 to 4 would stay
// drivable beside a routes.csv that no longer names them.
TEST_F(GtfsImportTest, aReimportRemovesTheFilesOfItsListThatItDoesNotWriteAgain) {
  ASSERT_EQ(importFixture(gtfsFixtureFeed()).code, 0);
  ASSERT_TRUE(QFile::exists(path("out/4.hy3")));
  // Put there after the first import, so it is on no list and has to survive the clearing, though
  // its name looks like a route's.
  writeText(path("out/12.hy3"), "mine");
  const ImportRun again = importFixture(gtfsFixtureFeed(), {QStringLiteral("--route"), QStringLiteral("R2")});
  ASSERT_EQ(again.code, 0) << again.err.toStdString();
  EXPECT_TRUE(again.out.contains(QStringLiteral("1 routes made"))) << again.out.toStdString();
  // Each route has three files of its own, and none of them may outlast its route.
  for (int route = 2; route <= 4; ++route)
    for (const QString &file :
         {QStringLiteral("%1.hy3"), QStringLiteral("%1tp.csv"), QStringLiteral("%1ride.csv")})
      EXPECT_FALSE(QFile::exists(path(QStringLiteral("out/") + file.arg(route))))
          << file.arg(route).toStdString();
  EXPECT_TRUE(QFile::exists(path("out/1.hy3")));
  EXPECT_EQ(read(QStringLiteral("12.hy3")), QByteArray("mine"));
  // Routes 2 to 4 with three files each make 9. The shared files such as routes.csv are written
  // again and do not count.
  EXPECT_TRUE(again.out.contains(QStringLiteral("not written this time, removed: 9\n")))
      << again.out.toStdString();
  EXPECT_TRUE(report().contains(QStringLiteral("\n  4ride.csv\n"))) << report().toStdString();
  const QString manifest = QString::fromUtf8(read(QStringLiteral("import-gtfs-files.txt")));
  // This text also occurs in 12.hy3, so the one check keeps both the dropped route and the user's
  // file off the list.
  EXPECT_FALSE(manifest.contains(QStringLiteral("2.hy3"))) << manifest.toStdString();
  EXPECT_TRUE(manifest.contains(QStringLiteral("\n1.hy3\n"))) << manifest.toStdString();
  // The report is on the list too, so it counts as the importer's own file at the next run.
  EXPECT_TRUE(manifest.contains(QStringLiteral("\nimport-report.txt\n"))) << manifest.toStdString();
  // Nothing left over, nothing removed.
  const ImportRun third = importFixture(gtfsFixtureFeed(), {QStringLiteral("--route"), QStringLiteral("R2")});
  ASSERT_EQ(third.code, 0) << third.err.toStdString();
  EXPECT_FALSE(third.out.contains(QStringLiteral("removed:"))) << third.out.toStdString();
  EXPECT_TRUE(QFile::exists(path("out/1.hy3")));
}

TEST_F(GtfsImportTest, aNewOrEmptyFolderNeedsNoReplace) {
  ASSERT_TRUE(QDir().mkpath(path("out")));
  const ImportRun intoEmpty = importFixture(gtfsFixtureFeed());
  EXPECT_EQ(intoEmpty.code, 0) << intoEmpty.err.toStdString();
  EXPECT_TRUE(QFile::exists(path("out/import-gtfs-files.txt")));
  // The second case: there is no folder at all, and the import has to create it.
  QDir(path("out")).removeRecursively();
  EXPECT_EQ(importFixture(gtfsFixtureFeed()).code, 0);
  EXPECT_TRUE(QFile::exists(path("out/import-gtfs-files.txt")));
}

// One faulty file and the message it must lead to. The test replaces that file in an otherwise
// sound feed, so the message can only come from this fault.
struct BadFeed {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char *name;
  QString file;
  QByteArray content;  // empty: the file is removed
  // Matched as a part of the error text, so it may stop short of the full sentence.
  const char *message;
  // A fault of one row is worked round unless --strict asks for refusal.
  bool strict = false;
};

// The parameter comes in through WithParamInterface because GtfsImportTest already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class GtfsBadFeedTest : public GtfsImportTest, public testing::WithParamInterface<BadFeed> {};

TEST_P(GtfsBadFeedTest, isReportedWithFileAndLineAndLeavesNothing) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  // Because empty content stands for removal, the table cannot express a file that is present but
  // empty.
  if (GetParam().content.isEmpty())
    feed.remove(GetParam().file);
  else
    feed[GetParam().file] = GetParam().content;
  const ImportRun run =
      importFixture(feed, GetParam().strict ? QStringList{QStringLiteral("--strict")} : QStringList{});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().message))) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("Nothing was written.")));
  // Neither an output folder nor a hidden working folder may remain, only the feed the test wrote.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("feed")});
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, GtfsBadFeedTest,
    testing::Values(
        BadFeed{"missingFile", QStringLiteral("stops.txt"), {}, "stops.txt: the feed has no such file"},
        BadFeed{"missingColumn", QStringLiteral("stop_times.txt"), "trip_id,stop_id\nT1,S1\n",
                "stop_times.txt:1: the column \"stop_sequence\" is missing"},
        BadFeed{"unknownStop", QStringLiteral("stop_times.txt"),
                "trip_id,departure_time,stop_id,stop_sequence\nT1,07:00:00,S1,1\nT1,07:05:00,S7,2\n",
                "stop_times.txt:3: stop_id \"S7\" is not in stops.txt", true},
        BadFeed{"stationAsStop", QStringLiteral("stop_times.txt"),
                "trip_id,departure_time,stop_id,stop_sequence\nT1,07:00:00,ST1,1\n",
                "stop_times.txt:2: stop_id \"ST1\" is a station (location_type 1), not a stop", true},
        BadFeed{"repeatedSequence", QStringLiteral("stop_times.txt"),
                "trip_id,departure_time,stop_id,stop_sequence\nT1,07:00:00,S1,1\nT1,07:05:00,S2,1\n",
                "stop_times.txt:3: trip_id \"T1\" has stop_sequence 1 twice"},
        BadFeed{"unclosedQuote", QStringLiteral("routes.txt"), "route_id,route_short_name\nR10,10\n\"R2,2\n",
                "routes.txt:3: a quoted field is not closed"},
        BadFeed{"notUtf8", QStringLiteral("stops.txt"), "stop_id,stop_name\nS1,\x89\x77\x91\x4F\n",
                "stops.txt:2: the text is not UTF-8"},
        BadFeed{"badPrice", QStringLiteral("fare_attributes.txt"), "fare_id,price\nF1,200\nF2,abc\n",
                "fare_attributes.txt:3: price is not a whole number", true},
        BadFeed{"unknownFare", QStringLiteral("fare_rules.txt"),
                "fare_id,origin_id,destination_id\nF9,Z1,Z1\n",
                "fare_rules.txt:2: fare_id \"F9\" is not in fare_attributes.txt", true},
        BadFeed{"unknownRoute", QStringLiteral("trips.txt"), "route_id,trip_id\nR7,T1\n",
                "trips.txt:2: route_id \"R7\" is not in routes.txt", true},
        BadFeed{"badTranslations", QStringLiteral("translations.txt"), "id,text\n1,a\n",
                "translations.txt:1: the columns are neither"}),
    [](const testing::TestParamInfo<BadFeed> &info) { return std::string(info.param.name); });

TEST_F(GtfsImportTest, usageMistakesExitWithTwoAndAFileInPlaceOfTheFolderWithOne) {
  // The feed is a good one, so the exit codes below come from the arguments and not from a fault
  // in the data.
  ASSERT_TRUE(writeGtfsFolder(path("feed"), gtfsFixtureFeed()));
  // Code 2 is for arguments that do not add up: no feed, no --out, an option without its value,
  // two feeds. In the last case the arguments are complete, but --out names a file of the feed,
  // which is found only on looking at the disk and gives 1.
  const struct {
    QStringList args;
    int code;
  } cases[] = {
      {{QStringLiteral("import-gtfs")}, 2},
      {{QStringLiteral("import-gtfs"), path("feed")}, 2},
      {{QStringLiteral("import-gtfs"), path("feed"), QStringLiteral("--out")}, 2},
      {{QStringLiteral("import-gtfs"), path("feed"), QStringLiteral("--out"), path("out"),
        QStringLiteral("--route")},
       2},
      {{QStringLiteral("import-gtfs"), path("feed"), path("other"), QStringLiteral("--out"), path("out")}, 2},
      {{QStringLiteral("import-gtfs"), path("feed"), QStringLiteral("--out"), path("feed/stops.txt")}, 1},
  };
  for (const auto &c : cases) {
    QString text, errors;
    QTextStream o(&text), e(&errors);
    EXPECT_EQ(runDez4Data(c.args, o, e), c.code) << c.args.join(u' ').toStdString();
    EXPECT_FALSE(QFile::exists(path("out")));
  }
}

TEST_F(GtfsImportTest, aDamagedZipIsReportedAndLeavesNothing) {
  QFile zip(path("feed.zip"));
  ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
  // The bytes open with the signature of a zip entry, so a look at the start alone would take this
  // for an archive. The directory that a zip keeps at its end is absent.
  zip.write("PK\x03\x04 this is no archive");
  // Closing writes out the buffered bytes; the import opens the file by its path and would
  // otherwise find it empty.
  zip.close();
  const ImportRun run = import(path("feed.zip"));
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.err.contains(path("feed.zip") + QStringLiteral(": ")));
  EXPECT_TRUE(run.err.contains(QStringLiteral("not a zip archive"))) << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("out")));
}

#ifdef Q_OS_UNIX
// A device or a pipe where a member of a feed folder should be: refused by
// name, never read without end nor waited on.
TEST_F(GtfsImportTest, aMemberThatIsNoRegularFileIsRefusedWithoutHanging) {
  ASSERT_TRUE(writeGtfsFolder(path("feed"), gtfsFixtureFeed()));
  const QString member = path("feed/stop_times.txt");
  // Reading /dev/zero never comes to an end, and opening a pipe for reading waits until someone
  // writes. Each make removes the member first, since neither link nor mkfifo replaces an existing
  // name; in the second round this removes the link, not the device it points to.
  const struct {
    const char *name;
    std::function<bool()> make;
  } cases[] = {
      {"device", [&] { return QFile::remove(member) && QFile::link(QStringLiteral("/dev/zero"), member); }},
      {"fifo",
       [&] { return QFile::remove(member) && ::mkfifo(QFile::encodeName(member).constData(), 0600) == 0; }},
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(c.make()) << c.name;
    // If the kind of file were not checked before reading, the test would not fail here but never
    // return.
    const ImportRun run = import(path("feed"));
    EXPECT_EQ(run.code, 1) << c.name;
    EXPECT_TRUE(run.err.contains(QStringLiteral("stop_times.txt: not a regular file")))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("out"))) << c.name;
  }
}
#endif

// Bounds scaled down so the test stays small: four members of 300 KB pass
// one by one but not together; one member over its own bound is refused as
// the archive states it, before it is unpacked.
TEST_F(GtfsImportTest, aZipThatUnpacksToMoreThanTheBoundsIsRefused) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  const QByteArray padding(300 * 1024, '\n');  // blank lines, which readers skip
  for (const char *name : {"stops.txt", "routes.txt", "trips.txt", "stop_times.txt"})
    feed[QString::fromLatin1(name)] += "\n" + padding + "\n";
  ASSERT_TRUE(writeGtfsZip(path("feed.zip"), feed));
  EXPECT_GT(QFileInfo(path("feed.zip")).size(), 0);
  // The first limit is for one member, the second for the whole feed, in bytes. The four padded
  // members come to at least 1200 KiB: under 4 MiB in the first case, over 1 MiB in the second. In
  // the third, 300 KiB is over the 200 KiB for one member, which the message rounds to 0.2 MiB.
  const struct {
    GtfsReadLimits limits;
    const char *message;  // empty: the feed is read
  } cases[] = {
      {{qint64(1) << 20, qint64(4) << 20}, ""},
      {{qint64(1) << 20, qint64(1) << 20}, "the feed unpacks to more than 1.0 MiB"},
      {{qint64(200) << 10, qint64(4) << 20}, "stops.txt: unpacks to more than 0.2 MiB"},
  };
  for (const auto &c : cases) {
    // The limits are an argument of the reader, so the test calls it without going through the
    // command.
    const GtfsFeedResult read = readGtfsFeed(path("feed.zip"), c.limits);
    // Every text contains the empty string, so for the first case this line proves nothing and the
    // check of ok() below decides.
    EXPECT_TRUE(read.problem.describe().contains(QString::fromUtf8(c.message)))
        << read.problem.describe().toStdString();
    EXPECT_EQ(read.ok(), *c.message == 0) << c.message;
  }
}

// A line of n stops in zones of `perZone` stops each; the fare is 100 yen plus
// 10 yen for every zone between boarding and alighting.
QMap<QString, QByteArray> longLine(int n, int perZone) {
  // The feed has one route, L, with one trip, T1. Stop i lies in zone i / perZone, so with
  // longLine(45, 3) stop 31 is in Z10 and stop 9 in Z3. perZone must be above zero.
  QMap<QString, QByteArray> feed;
  QByteArray stops = "stop_id,stop_name,zone_id\n", times = "trip_id,stop_id,stop_sequence,departure_time\n";
  for (int i = 0; i < n; ++i) {
    stops += "S" + QByteArray::number(i) + ",停留所" + QByteArray::number(i) + ",Z" +
             QByteArray::number(i / perZone) + '\n';
    // Every stop has the same time, so the order of the line rests on stop_sequence alone, which
    // counts from 1.
    times += "T1,S" + QByteArray::number(i) + ',' + QByteArray::number(i + 1) + ",07:00:00\n";
  }
  // Rounded up, so that a last zone with fewer stops still counts: 45 stops by 3 give 15 zones,
  // and 46 would give 16.
  const int zones = (n + perZone - 1) / perZone;
  QByteArray rules = "fare_id,origin_id,destination_id\n", attributes = "fare_id,price\n";
  // Fare Fd is the price for a distance of d zones: F0 costs 100, F7 costs 170.
  for (int d = 0; d < zones; ++d)
    attributes += "F" + QByteArray::number(d) + ',' + QByteArray::number(100 + 10 * d) + '\n';
  // Every ordered pair of zones gets a rule, 225 of them for 15 zones, so no ride on the line
  // lacks a fare.
  for (int a = 0; a < zones; ++a)
    for (int b = 0; b < zones; ++b)
      rules += "F" + QByteArray::number(std::abs(a - b)) + ",Z" + QByteArray::number(a) + ",Z" +
               QByteArray::number(b) + '\n';
  feed[QStringLiteral("stops.txt")] = stops;
  feed[QStringLiteral("stop_times.txt")] = times;
  feed[QStringLiteral("routes.txt")] = "route_id\nL\n";
  feed[QStringLiteral("trips.txt")] = "route_id,trip_id\nL,T1\n";
  feed[QStringLiteral("fare_attributes.txt")] = attributes;
  feed[QStringLiteral("fare_rules.txt")] = rules;
  return feed;
}

TEST_F(GtfsImportTest, aLineOfMoreThanFortyStopsSharesNumbersBetweenStopsOfEqualFares) {
  // 45 stops, three to a zone: stops of one zone pay alike to every later stop.
  const ImportRun run = importFixture(longLine(45, 3));
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  const std::vector<FareRow> table = rows(1);
  ASSERT_EQ(table.size(), 45u);
  // The 45 stops need only 15 numbers, one for each zone: stops 0 to 2 give ticket 1 and stops 42
  // to 44 give ticket 15.
  for (int i = 0; i < 45; ++i) EXPECT_EQ(table[std::size_t(i)].TicketNo, i / 3 + 1) << "stop " << i;
  // At stop 31 (zone 10), ticket 4 (boarded in zone 3) pays 100 + 10 × 7.
  EXPECT_EQ(table[31].Fare(4), 170);
  // Ticket 11 was issued at stops 30 to 32; the bus at stop 31 has passed 30: same zone, 100.
  EXPECT_EQ(table[31].Fare(11), 100);
  // Ticket 12 is given out at stops 33 to 35, still ahead of the bus, so its slot is zero.
  EXPECT_EQ(table[31].Fare(12), 0);
  // At the last stop, ticket 15 has a fare because stops 42 and 43, which give it too, are behind
  // the bus. Number 16 is given out nowhere.
  EXPECT_EQ(table[44].Fare(15), 100);
  EXPECT_EQ(table[44].Fare(16), 0);
}

TEST_F(GtfsImportTest, aLineOfExactlyFortyStopsGetsTicketNumbersOneToForty) {
  // Forty is the longest line on which every stop can have a number of its own. The terminus gets
  // one as well, 40, though no ride starts there.
  ASSERT_EQ(importFixture(longLine(40, 1)).code, 0);
  const std::vector<FareRow> table = rows(1);
  ASSERT_EQ(table.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(table[std::size_t(i)].TicketNo, i + 1) << "stop " << i;
  // The bus is at stop 39 in zone 39. Ticket 39 boarded one zone back and pays 110, ticket 1
  // boarded in zone 0 and pays 490.
  EXPECT_EQ(table[39].Fare(39), 110);
  EXPECT_EQ(table[39].Fare(1), 100 + 10 * 39);
}

// A real feed gave hundreds of lines: the screen gets one line per kind with
// the route numbers, and the report in the folder every ride, none cut off.
TEST_F(GtfsImportTest, theSummaryFitsOneScreenAndTheReportListsEveryRideByRouteAndRow) {
  // Thirty stops make 30 × 29 / 2 = 435 rides.
  QMap<QString, QByteArray> feed = longLine(30, 1);
  // Only rides within zone 0, which holds one stop: none of the 435 rides has a fare.
  feed[QStringLiteral("fare_rules.txt")] = "fare_id,origin_id,destination_id\nF0,Z0,Z0\n";
  const ImportRun run = importFixture(feed);
  // Missing fares are reported but are no failure: the route is made even though all its slots are
  // blank.
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_LE(run.out.count(QLatin1Char('\n')), 8) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("left blank on the board): 435\n  routes 1\n")))
      << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(path("out/import-report.txt"))) << run.out.toStdString();
  const QString listed = report();
  // The pattern stops at the arrow, leaving the newline that ends the line free to begin the next
  // match; otherwise every second ride would be missed.
  EXPECT_EQ(listed.count(QRegularExpression(QStringLiteral("\n  route 1: 停留所\\d+ \\(row \\d+\\) → "))),
            435)
      << listed.toStdString();
  EXPECT_TRUE(listed.contains(QStringLiteral("\n  route 1: 停留所0 (row 1) → 停留所29 (row 30)\n")));
  EXPECT_TRUE(listed.contains(QStringLiteral("\n  route 1: 停留所28 (row 29) → 停留所29 (row 30)\n")));
  // Dots mark a list cut short, as on the screen; the report must have none.
  EXPECT_FALSE(listed.contains(QStringLiteral("...")));
  EXPECT_TRUE(listed.contains(QStringLiteral("\n  1: 停留所0 → 停留所29, 30 stops, 30 ticket numbers")))
      << listed.toStdString();
}

// The screen says why a pattern was skipped, for the first five; the report lists all.
TEST_F(GtfsImportTest, theSummaryShowsWhyTheFirstPatternsWereSkipped) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  // The rows are added as plain text, so their fields must follow the column order of the
  // fixture's headers, and the fixture's files must end in a newline. Each new trip has a single
  // stop and so offers no ride. Seven is two more than the screen shows.
  for (int i = 0; i < 7; ++i) {
    const QByteArray id = "X" + QByteArray::number(i);
    feed[QStringLiteral("routes.txt")] += "R" + id + ",A," + id + ",x,3\n";
    feed[QStringLiteral("trips.txt")] += "R" + id + ",WD," + id + ",x,0\n";
    feed[QStringLiteral("stop_times.txt")] += id + ",06:00:00,06:00:00,S1,1\n";
  }
  const ImportRun run = importFixture(feed);
  // The fixture's own four routes are still made, so skipped patterns alone do not fail the run.
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("patterns skipped: 7\n"
                                              "  route_id RX0 direction 0 (1 trips): its trips have a single stop\n")))
      << run.out.toStdString();
  // RX0 to RX4 are the five shown; RX5 and RX6 are the "2 more", to be found in the report.
  EXPECT_TRUE(run.out.contains(QStringLiteral("route_id RX4 direction 0")));
  EXPECT_FALSE(run.out.contains(QStringLiteral("route_id RX5 direction 0")));
  EXPECT_TRUE(run.out.contains(QStringLiteral("  ... and 2 more\n"))) << run.out.toStdString();
  EXPECT_TRUE(report().contains(QStringLiteral("route_id RX6 direction 0")));
}

TEST_F(GtfsImportTest, aLineThatStillNeedsMoreThanFortyNumbersIsSkipped) {
  // 45 stops, each a zone of its own: 44 boarding stops, each with fares of its own.
  const ImportRun run = importFixture(longLine(45, 1));
  // The only pattern of the feed is skipped and no route is left to make, so here a skipped
  // pattern does fail the run.
  EXPECT_EQ(run.code, 1);
  // The count is 44, not 45, because nobody boards at the terminus. No two boarding stops pay
  // alike at every later stop, so sharing saves nothing.
  EXPECT_TRUE(run.err.contains(QStringLiteral("45 stops need 44 ticket numbers, more than the board's 40")))
      << run.err.toStdString();
}

}  // namespace
}  // namespace dez4
