// Real feeds have faults in single rows: each is worked round and listed with
// its file and line, and the rest of the feed is imported; --strict refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <functional>

#include "gtfs/ride_file.h"
#include "tests/gtfs/gtfs_fixture.h"
#include "tests/gtfs/gtfs_import_run.h"

namespace dez4 {
namespace {

using Feed = QMap<QString, QByteArray>;

// One way to damage the fixture feed, with the outcome expected of it. The single test below runs
// each case twice, strict and then ordinary, so a new fault needs only a new entry in the list.
struct FaultyRow {
  // Becomes the end of the test's name through the lambda that closes the list, so it must be
  // unique there and hold only letters and digits.
  const char *name;
  // Edits a fresh copy of the fixture in place, so no case sees another's damage.
  std::function<void(Feed &)> change;
  const char *warning;  // as listed; the fault alone (before "; ") is what --strict refuses with
  // The undamaged fixture makes 4. The cases that leave out trip T4 expect 3, because its route
  // goes with it.
  int routes;           // routes made when the fault is worked round
};

class GtfsFaultyRowTest : public GtfsImportTest, public testing::WithParamInterface<FaultyRow> {
 protected:
  // Counts line ends and takes one off for the header, so every line of routes.csv has to end in a
  // newline: a header and four routes give 5 - 1 = 4. An empty text gives -1, which matches no
  // case.
  int routesMade() const { return int(read(QStringLiteral("routes.csv")).count('\n')) - 1; }
};

TEST_P(GtfsFaultyRowTest, isListedAndWorkedRoundOrRefusedWhenStrict) {
  Feed feed = gtfsFixtureFeed();
  GetParam().change(feed);
  const QString warning = QString::fromUtf8(GetParam().warning);
  // Keeps what stands before the first "; ", even where the remedy holds another: "trips.txt:7:
  // trip_id "T1" appears twice; the first one is kept" becomes "trips.txt:7: trip_id "T1" appears
  // twice".
  const QString fault = warning.section(QStringLiteral("; "), 0, 0);

  // The strict run has to come first: the check below that no output folder exists would fail once
  // the ordinary run had written one.
  const ImportRun strict = importFixture(feed, {QStringLiteral("--strict")});
  EXPECT_EQ(strict.code, 1) << strict.err.toStdString();
  EXPECT_TRUE(strict.err.contains(fault)) << strict.err.toStdString();
  // A refusal works round nothing, so no remedy may follow the fault. This also means that no
  // message of a strict run may use "; " for anything else.
  EXPECT_FALSE(strict.err.contains(QStringLiteral("; "))) << strict.err.toStdString();
  EXPECT_TRUE(strict.err.contains(QStringLiteral("Nothing was written.")));
  EXPECT_FALSE(QDir(path("out")).exists());

  const ImportRun run = importFixture(feed);
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  // Equality, not contains: the one fault must not set off further warnings, for instance about
  // rows that refer to the one left out.
  EXPECT_EQ(run.err.trimmed(), warning) << run.err.toStdString();
  EXPECT_EQ(routesMade(), GetParam().routes) << read(QStringLiteral("routes.csv")).toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("rows of the feed with a fault, worked round: 1\n")))
      << run.out.toStdString();
  // The line end on both sides makes this match a whole indented line of the report.
  EXPECT_TRUE(report().contains(QStringLiteral("\n  ") + warning + QLatin1Char('\n'))) << report().toStdString();
}

// The fixture's stop_times.txt holds 21 rows (lines 2 to 22); trips.txt 5, stops.txt 7.
INSTANTIATE_TEST_SUITE_P(
    Rows, GtfsFaultyRowTest,
    testing::Values(
        FaultyRow{"repeatedTrip",
                  [](Feed &f) { f[QStringLiteral("trips.txt")] += "R10,WD,T1,駅前,1\n"; },
                  "trips.txt:7: trip_id \"T1\" appears twice; the first one is kept", 4},
        FaultyRow{"unknownStop",
                  [](Feed &f) { f[QStringLiteral("stop_times.txt")] += "T4,06:20:00,06:20:00,S7,40\n"; },
                  "stop_times.txt:23: stop_id \"S7\" is not in stops.txt; the trip is left out", 3},
        FaultyRow{"stationAsStop",
                  [](Feed &f) { f[QStringLiteral("stop_times.txt")] += "T4,06:20:00,06:20:00,ST1,40\n"; },
                  "stop_times.txt:23: stop_id \"ST1\" is a station (location_type 1), not a stop; "
                  "the trip is left out",
                  3},
        FaultyRow{"tripOfUnknownRoute",
                  [](Feed &f) {
                    f[QStringLiteral("trips.txt")] += "R7,WD,T9,x,0\n";
                    f[QStringLiteral("stop_times.txt")] += "T9,06:20:00,06:20:00,S1,1\n";
                  },
                  "trips.txt:7: route_id \"R7\" is not in routes.txt; the trip is left out", 4},
        FaultyRow{"stopTimeOfUnknownTrip",
                  [](Feed &f) {
                    f[QStringLiteral("stop_times.txt")] +=
                        "T9,06:20:00,06:20:00,S1,1\nT9,06:25:00,06:25:00,S2,2\n";
                  },
                  "stop_times.txt:23: trip_id \"T9\" is not in trips.txt; its stop times are left out", 4},
        FaultyRow{"badSequence",
                  [](Feed &f) { f[QStringLiteral("stop_times.txt")] += "T4,06:20:00,06:20:00,S4,x\n"; },
                  "stop_times.txt:23: stop_sequence is not a whole number; the trip is left out", 3},
        FaultyRow{"repeatedStop",
                  [](Feed &f) { f[QStringLiteral("stops.txt")] += "S2,別名,35.0,139.0,Z1,0,\r\n"; },
                  "stops.txt:9: stop_id \"S2\" appears twice; the first one is kept", 4},
        FaultyRow{"badPrice",
                  [](Feed &f) { f[QStringLiteral("fare_attributes.txt")].replace("F6,320,", "F6,abc,"); },
                  "fare_attributes.txt:7: price is not a whole number of yen from 0 to 32767; "
                  "the fare is left out",
                  4},
        FaultyRow{"ruleOfUnknownFare",
                  [](Feed &f) { f[QStringLiteral("fare_rules.txt")] += "F9,,Z1,Z1,\n"; },
                  "fare_rules.txt:16: fare_id \"F9\" is not in fare_attributes.txt; the row is left out", 4},
        FaultyRow{"timesGoingBack",
                  [](Feed &f) {
                    // A replace that finds nothing changes nothing, so this text must follow the
                    // fixture's row for T3 at S3, here and in the next test.
                    f[QStringLiteral("stop_times.txt")].replace("T3,07:15:00,07:15:00,S3", "T3,06:15:00,06:15:00,S3");
                  },
                  "stop_times.txt:14: the times of trip_id \"T3\" go backwards; "
                  "the board shows the trip; the ride file leaves it out",
                  4}),
    [](const testing::TestParamInfo<FaultyRow> &info) { return std::string(info.param.name); });

TEST_F(GtfsImportTest, aTripWhoseTimesGoBackStaysOnTheBoardButNotInTheRideFile) {
  Feed feed = gtfsFixtureFeed();
  feed[QStringLiteral("stop_times.txt")].replace("T3,07:15:00,07:15:00,S3", "T3,06:15:00,06:15:00,S3");
  ASSERT_EQ(importFixture(feed).code, 0);
  // Route 4 is route_id R10 the other way, T3 its only trip.
  EXPECT_TRUE(read(QStringLiteral("routes.csv")).contains("\n4,R10,1,駅前,5,緑町車庫,駅前,1\n"));
  // The board's table keeps all five stops, the one with the bad time included.
  EXPECT_EQ(rows(4).size(), 5u);
  const RideFileResult ride = readRideFile(path(QStringLiteral("out/") + rideFileName(4)));
  ASSERT_TRUE(ride.ok()) << ride.problem.toStdString();
  // The ride file is still written and readable, with its stops but no trips.
  EXPECT_EQ(ride.data.stops.size(), 5u);
  EXPECT_TRUE(ride.data.trips.empty());
  const RideFileResult other = readRideFile(path(QStringLiteral("out/") + rideFileName(3)));
  // T1 and T2 run on route 3, and the fault in T3 must not cost them their place.
  EXPECT_EQ(other.data.trips.size(), 2u);
}

TEST_F(GtfsImportTest, unknownColumnsAndFilesAreIgnoredWithoutAWord) {
  Feed feed = gtfsFixtureFeed();
  feed[QStringLiteral("routes.txt")].replace("route_type\n", "route_type,route_sort_key\n");
  // Gives each row a value for the added column, so that rows and header stay equally long and the
  // unknown column is the only difference.
  feed[QStringLiteral("routes.txt")].replace(",3\n", ",3,9\n");
  feed[QStringLiteral("office_jp.txt")] = "office_id,office_name\n1,営業所\n";
  // Under --strict a fault would end the import with 1, so code 0 shows that the extras do not
  // count as faults.
  const ImportRun run = importFixture(feed, {QStringLiteral("--strict")});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST_F(GtfsImportTest, aFeedOfOnlyFaultyTripsWritesNothingAndExitsOne) {
  Feed feed = gtfsFixtureFeed();
  // Only S1 is left, so trips fail on their other stops. Even without --strict, a feed that yields
  // no route ends with 1.
  feed[QStringLiteral("stops.txt")] = "stop_id,stop_name\nS1,駅前\n";
  const ImportRun run = importFixture(feed);
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("stop_times.txt:2: stop_id \"S5\" is not in stops.txt; "
                                              "the trip is left out")))
      << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("no route could be made from the feed")));
  EXPECT_FALSE(QDir(path("out")).exists());
}

// A feed that repeats half its trips: the screen gets the first ten, the report every one.
TEST_F(GtfsImportTest, manyFaultsShowTheFirstTenAndTheReportListsAll) {
  Feed feed = gtfsFixtureFeed();
  for (int i = 0; i < 15; ++i) feed[QStringLiteral("trips.txt")] += "R10,WD,T1,駅前,1\n";
  const ImportRun run = importFixture(feed);
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_EQ(run.err.count(QStringLiteral("appears twice")), 10) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("trips.txt:16: trip_id \"T1\" appears twice")));
  EXPECT_FALSE(run.err.contains(QStringLiteral("trips.txt:17:")));
  EXPECT_TRUE(run.err.contains(QStringLiteral("... and 5 more, listed in ") + path("out/import-report.txt")))
      << run.err.toStdString();
  EXPECT_EQ(report().count(QStringLiteral("appears twice; the first one is kept")), 15);
  EXPECT_TRUE(run.out.contains(QStringLiteral("rows of the feed with a fault, worked round: 15\n")));
}

TEST_F(GtfsImportTest, quietPrintsOnlyTheWarnings) {
  Feed feed = gtfsFixtureFeed();
  feed[QStringLiteral("trips.txt")] += "R10,WD,T1,駅前,1\n";
  // Silences standard output only: warnings still reach standard error, and the report is written
  // in full.
  const ImportRun run = importFixture(feed, {QStringLiteral("--quiet")});
  ASSERT_EQ(run.code, 0);
  EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("trips.txt:7: trip_id \"T1\" appears twice")));
  EXPECT_TRUE(report().contains(QStringLiteral("4 routes made")));
}

// Both files go together, since rules left without fare_attributes.txt are refused, as the last
// test shows.
Feed withoutFareFiles() {
  Feed feed = gtfsFixtureFeed();
  feed.remove(QStringLiteral("fare_attributes.txt"));
  feed.remove(QStringLiteral("fare_rules.txt"));
  return feed;
}

TEST_F(GtfsImportTest, aFeedWithoutFareFilesGetsBlankFaresSaidOnce) {
  const ImportRun run = importFixture(withoutFareFiles());
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out.count(QStringLiteral("no fare files")), 1) << run.out.toStdString();
  // With no fare files at all, pairs are not counted as lacking a rule; the single notice stands
  // for them.
  EXPECT_TRUE(run.out.contains(QStringLiteral("left blank on the board): 0\n"))) << run.out.toStdString();
  EXPECT_EQ(report().count(QStringLiteral("no fare files")), 1);
  const std::vector<FareRow> table = rows(3);
  ASSERT_EQ(table.size(), 5u);
  for (const FareRow &row : table)
    for (int t = 1; t <= 5; ++t) EXPECT_EQ(row.Fare(t), 0) << row.StopName.toStdString() << " " << t;
  EXPECT_EQ(importFixture(withoutFareFiles(), {QStringLiteral("--strict")}).code, 1);
}

TEST_F(GtfsImportTest, flatFareFillsEveryRide) {
  // The second feed has fares of its own, and the option must override them to give the same
  // table.
  for (const Feed &feed : {withoutFareFiles(), gtfsFixtureFeed()}) {
    const ImportRun run = importFixture(feed, {QStringLiteral("--flat-fare"), QStringLiteral("180")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("no fare files")));
    const std::vector<FareRow> table = rows(3);
    ASSERT_EQ(table.size(), 5u);
    // Row r counts from 0 and ticket t from 1, so a ticket pays only at rows after its own stop.
    // At r = 2, tickets 1 and 2 show 180, while ticket 3, issued there, shows 0.
    for (int r = 0; r < 5; ++r)
      for (int t = 1; t <= 5; ++t) EXPECT_EQ(table[std::size_t(r)].Fare(t), t <= r ? 180 : 0) << r << " " << t;
  }
  // Below zero, not a number, and above the highest fare of 32767. A bad option ends with 2, where
  // a bad feed ends with 1.
  for (const char *bad : {"-1", "abc", "40000"})
    EXPECT_EQ(importFixture(gtfsFixtureFeed(), {QStringLiteral("--flat-fare"), QString::fromLatin1(bad)}).code, 2)
        << bad;
}

TEST_F(GtfsImportTest, fareRulesWithoutTheirAttributesAreRefused) {
  Feed feed = gtfsFixtureFeed();
  // The rules stay but the prices they refer to are gone. Unlike a fault in one row, this is
  // refused without --strict.
  feed.remove(QStringLiteral("fare_attributes.txt"));
  const ImportRun run = importFixture(feed);
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("fare_attributes.txt: the feed has no such file")))
      << run.err.toStdString();
}

}  // namespace
}  // namespace dez4
