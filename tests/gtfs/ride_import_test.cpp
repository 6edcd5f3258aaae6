/*
 * Feeds GTFS files held as a map of name to bytes through the import and checks the ride data that
 * comes out. The fixture's tests write the feed to a temporary folder, run the import-gtfs command
 * on it and read back the ride file of one route, so writing and reading are checked together. The
 * remaining test stays in memory: it reads the feed first and then the ride tables, which are
 * built on that feed. Times are compared in seconds counted from 00:00:00 and may pass 24 hours.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

#include "gtfs/feed_archive.h"
#include "gtfs/ride_file.h"
#include "gtfs/ride_tables.h"
#include "tests/gtfs/gtfs_fixture.h"
#include "tools/dez4_data_commands.h"

namespace dez4 {
namespace {

class RideImportTest : public testing::Test {
 protected:
  // Holds both the feed folder and the out folder. GoogleTest builds a new fixture object for each
  // test, so no test sees another's files.
  QTemporaryDir dir;

  // ASSERT cannot be used in a method that returns a value, so a failed import is recorded and the
  // read still goes on; callers must check ok() before they use the data.
  RideFileResult importAndRead(const QMap<QString, QByteArray> &feed, int route) {
    EXPECT_TRUE(writeGtfsFolder(dir.filePath(QStringLiteral("feed")), feed));
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = runDez4Data({QStringLiteral("import-gtfs"), dir.filePath(QStringLiteral("feed")),
                                  QStringLiteral("--out"), dir.filePath(QStringLiteral("out"))},
                                 o, e);
    // Whatever the stream still holds goes into err before the failure message below reads it.
    e.flush();
    EXPECT_EQ(code, 0) << err.toStdString();
    return readRideFile(dir.filePath(QStringLiteral("out/") + rideFileName(route)));
  }
};

TEST_F(RideImportTest, EachRouteGetsItsStopsTripsAndServiceDays) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  feed[QStringLiteral("calendar.txt")] =
      "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
      "WD,1,1,1,1,1,0,0,20260101,20271231\n";
  // Type 1 adds a date and type 2 takes one away, so both rows go against the weekly pattern
  // above.
  feed[QStringLiteral("calendar_dates.txt")] =
      "service_id,date,exception_type\n"
      "WD,20261226,1\n"
      "WD,20261231,2\n";
  // Route 3 is route_id R10 outbound, S1 to S5, with the trips T1 and T2.
  const RideFileResult r = importAndRead(feed, 3);
  ASSERT_TRUE(r.ok()) << r.line << ": " << r.problem.toStdString();
  // Asserted, since the indexed reads below would run past the end of a shorter list.
  ASSERT_EQ(r.data.stops.size(), 5u);
  EXPECT_EQ(r.data.stops[0].id, "S1");
  // The comma belongs to the name and must survive both the comma-separated feed and the ride
  // file.
  EXPECT_EQ(r.data.stops[2].name, QStringLiteral("中央公園,東口"));
  EXPECT_TRUE(r.data.stops[4].hasPosition);
  EXPECT_DOUBLE_EQ(r.data.stops[4].latitude, 35.04);
  ASSERT_EQ(r.data.trips.size(), 2u);
  EXPECT_EQ(r.data.trips[0].id, "T1");
  // T2 is listed backwards in stop_times.txt: its times follow stop_sequence.
  const RideTrip *t2 = r.data.trip(QStringLiteral("T2"));
  ASSERT_TRUE(t2);
  EXPECT_EQ(t2->times.front().departure, 8 * 3600 + 5 * 60);
  EXPECT_EQ(t2->times.back().arrival, 8 * 3600 + 25 * 60);
  const RideService *wd = r.data.service(QStringLiteral("WD"));
  ASSERT_TRUE(wd);
  // A Monday without an exception, so the answer rests on calendar.txt alone.
  EXPECT_TRUE(wd->runsOn(QDate(2026, 12, 21)));
  EXPECT_TRUE(wd->runsOn(QDate(2026, 12, 26)));   // a Saturday added
  EXPECT_FALSE(wd->runsOn(QDate(2026, 12, 31)));  // a Thursday taken out
}

TEST_F(RideImportTest, StopSequencesAndTheAgencyZoneAreKept) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  // The zone has a space on each side here and is expected back without them.
  feed[QStringLiteral("agency.txt")] =
      "agency_id,agency_name,agency_url,agency_timezone\n"
      "A,駅前交通,https://example.invalid/, Asia/Tokyo \n";
  // T2 is numbered 11, 21, ... where T1 (and so the stops) count 10, 20, ...
  QByteArrayList lines = feed[QStringLiteral("stop_times.txt")].split('\n');
  for (QByteArray &line : lines) {
    // The comma in the prefix keeps a longer id that begins with T2 from matching.
    if (!line.startsWith("T2,")) continue;
    const qsizetype comma = line.lastIndexOf(',');
    // stop_sequence is the last column, so the number after the last comma goes up by one: 10
    // becomes 11.
    line = line.left(comma + 1) + QByteArray::number(line.mid(comma + 1).toInt() + 1);
  }
  feed[QStringLiteral("stop_times.txt")] = lines.join('\n');
  const RideFileResult r = importAndRead(feed, 3);
  ASSERT_TRUE(r.ok()) << r.line << ": " << r.problem.toStdString();
  EXPECT_EQ(r.data.timeZone, QStringLiteral("Asia/Tokyo"));
  const RideTrip *t1 = r.data.trip(QStringLiteral("T1")), *t2 = r.data.trip(QStringLiteral("T2"));
  ASSERT_TRUE(t1 && t2);
  // T1 counts as the stops do, so it carries no numbers of its own and stopSequence() gives the
  // stop's. For i = 2 that is 30 for T1, while T2 answers 31 from its own list.
  EXPECT_TRUE(t1->sequences.empty());
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(r.data.stops[i].sequence, int(i + 1) * 10) << i;
    EXPECT_EQ(r.data.stopSequence(*t1, i), int(i + 1) * 10) << i;
    EXPECT_EQ(r.data.stopSequence(*t2, i), int(i + 1) * 10 + 1) << i;
  }
  EXPECT_EQ(t2->times.front().departure, 8 * 3600 + 5 * 60);
}

TEST(RideTablesTest, StopTimesComeFromTheFeedAlreadyReadWithTheirTimesAsGiven) {
  QMap<QString, QByteArray> files = gtfsFixtureFeed();
  QByteArray &times = files[QStringLiteral("stop_times.txt")];
  // T1 loses its arrival at S2 here and its departure at S3 below. replace() changes nothing when
  // the text is not found, so both edits depend on the fixture's exact rows.
  times.replace("T1,07:10:00,07:10:00,S2,20", "T1,,07:10:00,S2,20");
  times.replace("T1,07:15:00,07:15:00,S3,30", "T1,07:15:00,,S3,30");
  const auto inMemory = [](const QMap<QString, QByteArray> &map) {
    QHash<QString, QByteArray> hash;
    for (auto it = map.begin(); it != map.end(); ++it) hash.insert(it.key(), it.value());
    return gtfsArchiveInMemory(hash);
  };
  const GtfsFeedResult feed = readGtfsFeed(*inMemory(files));
  ASSERT_TRUE(feed.ok());
  // stop_times.txt is not read a second time: the ride tables do without it.
  files.remove(QStringLiteral("stop_times.txt"));
  // This second archive has no stop times, so the five calls of T1 checked below can only come
  // from feed.feed.
  const GtfsRideTables tables = readGtfsRideTables(*inMemory(files), feed.feed);
  const auto t1 = std::find_if(tables.trips.begin(), tables.trips.end(),
                               [](const GtfsRideTrip &t) { return t.id == "T1"; });
  ASSERT_NE(t1, tables.trips.end());
  ASSERT_EQ(t1->stopTimes.size(), 5u);
  EXPECT_EQ(t1->stopTimes[0].time.arrival, 7 * 3600 + 5 * 60);
  // A time left out is -1: it is not filled in from the other time of the call, and 0 would mean
  // midnight.
  EXPECT_EQ(t1->stopTimes[1].time.arrival, -1);
  EXPECT_EQ(t1->stopTimes[1].time.departure, 7 * 3600 + 10 * 60);
  EXPECT_EQ(t1->stopTimes[2].time.arrival, 7 * 3600 + 15 * 60);
  EXPECT_EQ(t1->stopTimes[2].time.departure, -1);
  EXPECT_EQ(t1->stopTimes[4].sequence, 50);
  // stop is an index into the stops of the feed, not an id, so the tables must be used with the
  // same feed they were read with.
  EXPECT_EQ(feed.feed.stops[std::size_t(t1->stopTimes[4].stop)].id, "S5");
}

TEST_F(RideImportTest, AFeedWithoutCalendarsStillGetsItsRideFile) {
  const RideFileResult r = importAndRead(gtfsFixtureFeed(), 2);
  ASSERT_TRUE(r.ok()) << r.problem.toStdString();
  EXPECT_TRUE(r.data.timeZone.isEmpty());  // no agency.txt
  ASSERT_EQ(r.data.trips.size(), 1u);
  EXPECT_EQ(r.data.trips[0].id, "T4");
  // Missing calendars are no import error: the trip is kept and the list of services stays empty.
  EXPECT_TRUE(r.data.services.empty());
}

// T1 (07:05 to 07:25) stands for the trips of frequencies.txt; T2 keeps its own times.
TEST_F(RideImportTest, HeadwayTripsGetOneTripPerDeparture) {
  for (const char *exact : {"1", "0"}) {
    QMap<QString, QByteArray> feed = gtfsFixtureFeed();
    const QByteArray e(exact);
    // 1200 s from 07:00 gives 07:00, 07:20 and 07:40; 08:00 is the end and starts no trip. 1800 s
    // from 25:00 to 25:30 gives 25:00 alone. Both values of exact_times must give the same trips.
    feed[QStringLiteral("frequencies.txt")] = "trip_id,start_time,end_time,headway_secs,exact_times\n"
                                              "T1,07:00:00,08:00:00,1200," + e + "\n" +
                                              "T1,25:00:00,25:30:00,1800," + e + "\n" +
                                              // ends before it starts, and no headway: both left out
                                              "T1,09:00:00,08:00:00,600," + e + "\n" +
                                              "T1,09:00:00,10:00:00,0," + e + "\n";
    // Both passes write to the same folder, so the old ride file has to go, or it could stand in
    // for one that the second import failed to write.
    QDir(dir.filePath(QStringLiteral("out"))).removeRecursively();
    const RideFileResult r = importAndRead(feed, 3);
    ASSERT_TRUE(r.ok()) << r.problem.toStdString();
    std::vector<QString> ids;
    for (const RideTrip &t : r.data.trips) ids.push_back(t.id);
    // In the template's place in trips.txt, before T2.
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("T1@07:00:00"), QStringLiteral("T1@07:20:00"),
                                         QStringLiteral("T1@07:40:00"), QStringLiteral("T1@25:00:00"),
                                         QStringLiteral("T2")}))
        << exact;
    ASSERT_EQ(r.data.trips.size(), 5u);
    const RideTrip &second = r.data.trips[1];
    ASSERT_EQ(second.times.size(), 5u);
    // The whole template moves: its first departure, 07:05, becomes 07:20, and its last arrival,
    // 07:25, becomes 07:40, so the 20 minutes of travel stay.
    EXPECT_EQ(second.times[0].departure, 7 * 3600 + 20 * 60);
    EXPECT_EQ(second.times[4].arrival, 7 * 3600 + 40 * 60);
    // 25:00 plus 20 minutes is 25:20, which is not wrapped round to 01:20.
    EXPECT_EQ(r.data.trips[3].times[4].arrival, 25 * 3600 + 20 * 60);
    EXPECT_EQ(r.data.trips[4].times[0].departure, 8 * 3600 + 5 * 60);
    EXPECT_EQ(second.service, QStringLiteral("WD"));
  }
}

}  // namespace
}  // namespace dez4
