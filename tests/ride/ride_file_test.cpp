/*
 * Pins down the line-based text form that holds a route's stops, service days and trips, mostly on
 * byte arrays in memory, with one test that goes to the disk. Round trips parse what was written,
 * then write it again and compare the bytes. Refusals start from a small valid file and add one
 * damaged line, or damage the beginning, and expect a line number and no data. Parsed stops and
 * trips are indexed only after success has been asserted, because a refused file leaves both lists
 * empty.
 */
#include "gtfs/ride_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace dez4 {
namespace {

RideData sample() {
  RideData d;
  // The names are chosen to need quoting: the second holds a comma, the third double quotes. The
  // third stop has no position, so its two zeros are fillers and not coordinates.
  d.stops = {{QStringLiteral("S1"), QStringLiteral("みどり町駅"), true, 35.0, 139.0},
             {QStringLiteral("S2"), QStringLiteral("役場前, 北口"), true, 35.004, 139.002},
             {QStringLiteral("S3"), QStringLiteral("\"体育館\""), false, 0, 0}};
  RideService weekdays;
  weekdays.id = QStringLiteral("WD");
  // Monday comes first, so this is Monday to Friday, written as 1111100 in the file.
  weekdays.weekdays = {true, true, true, true, true, false, false};
  weekdays.start = QDate(2026, 1, 1);
  weekdays.end = QDate(2027, 12, 31);
  weekdays.removed = {QDate(2026, 12, 31)};
  RideService special;
  special.id = QStringLiteral("祭");
  // With no weekdays and no date range set, the added date is the one day this service runs.
  special.added = {QDate(2026, 8, 15)};
  d.services = {weekdays, special};
  // Each trip has one arrival and departure pair per stop, in seconds from midnight, with -1 for
  // an unknown time. 25200 is 07:00:00 and 25440 is 07:04:00. The second trip has no known time at
  // all, and the comma in its id forces quoting there too.
  d.trips = {
      {QStringLiteral("平日-0700"),
       QStringLiteral("WD"),
       QStringLiteral("山手台"),
       {{25200, 25200}, {-1, 25440}, {25680, -1}},
       0,
       {}},
      {QStringLiteral("M1,0900"), QStringLiteral("祭"), QString(), {{-1, -1}, {-1, -1}, {-1, -1}}, 0, {}}};
  return d;
}

TEST(RideFileTest, WrittenDataReadsBackTheSame) {
  const RideData d = sample();
  const QByteArray bytes = writeRideFile(d);
  EXPECT_TRUE(bytes.startsWith("dez4-ride,1\n"));
  const RideFileResult r = parseRideFile(bytes);
  ASSERT_TRUE(r.ok()) << r.line << ": " << r.problem.toStdString();
  ASSERT_EQ(r.data.stops.size(), 3u);
  EXPECT_EQ(r.data.stops[1].name, d.stops[1].name);
  EXPECT_EQ(r.data.stops[2].name, d.stops[2].name);
  EXPECT_FALSE(r.data.stops[2].hasPosition);
  EXPECT_DOUBLE_EQ(r.data.stops[1].latitude, 35.004);
  ASSERT_EQ(r.data.trips.size(), 2u);
  EXPECT_EQ(r.data.trips[0].id, d.trips[0].id);
  EXPECT_EQ(r.data.trips[1].id, d.trips[1].id);
  EXPECT_EQ(r.data.trips[0].times[1].arrival, -1);
  EXPECT_EQ(r.data.trips[0].times[1].departure, 25440);
  EXPECT_EQ(r.data.trips[0].times[2].arrival, 25680);
  // Comparing the bytes also covers what the checks above leave out, such as the services and the
  // headsigns.
  EXPECT_EQ(writeRideFile(r.data), bytes);
  EXPECT_EQ(r.data.trip(QStringLiteral("M1,0900"))->service, QStringLiteral("祭"));
}

TEST(RideFileTest, StopSequencesAndTheTimeZoneReadBack) {
  RideData d = sample();
  d.timeZone = QStringLiteral("Asia/Tokyo");
  d.stops[0].sequence = 10;
  d.stops[1].sequence = 20;
  d.stops[2].sequence = 30;
  d.trips[1].sequences = {0, 1, -1};  // numbered otherwise, one number unknown
  const QByteArray bytes = writeRideFile(d);
  EXPECT_TRUE(bytes.contains("\ntimezone,Asia/Tokyo\n")) << bytes.toStdString();
  // After the service come seven commas: one before the empty headsign and six before the unknown
  // times of three stops. The trip's own numbers follow on the next line, where the unknown third
  // one is an empty field.
  EXPECT_TRUE(bytes.contains("\"M1,0900\",祭,,,,,,,\ntrip_sequence,\"M1,0900\",0,1,\n"))
      << bytes.toStdString();
  const RideFileResult r = parseRideFile(bytes);
  ASSERT_TRUE(r.ok()) << r.line << ": " << r.problem.toStdString();
  EXPECT_EQ(r.data.timeZone, QStringLiteral("Asia/Tokyo"));
  const RideTrip &first = r.data.trips[0], &second = r.data.trips[1];
  // One row per trip. The first has no numbers of its own and takes those of the stops; the second
  // uses its own, and its unknown third number stays -1 instead of falling back to the stop's 30.
  const int expected[2][3] = {{10, 20, 30}, {0, 1, -1}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.data.stopSequence(first, i), expected[0][i]) << i;
    EXPECT_EQ(r.data.stopSequence(second, i), expected[1][i]) << i;
  }
  EXPECT_EQ(writeRideFile(r.data), bytes);
}

TEST(RideFileTest, AFileOfTheEarlierFormReadsWithoutSequencesOrZone) {
  const QByteArray earlier =
      "dez4-ride,1\n"
      "stop,S1,35.000000,139.000000,みどり町駅\n"
      "stop,S2,35.004000,139.002000,役場前\n"
      "service,WD,1111100,20260101,20271231\n"
      "trip,M1-0700,WD,山手台,07:04:00,07:04:00,07:08:00,07:08:00\n";
  const RideFileResult r = parseRideFile(earlier);
  ASSERT_TRUE(r.ok()) << r.line << ": " << r.problem.toStdString();
  EXPECT_TRUE(r.data.timeZone.isEmpty());
  ASSERT_EQ(r.data.trips.size(), 1u);
  EXPECT_EQ(r.data.stopSequence(r.data.trips[0], 0), -1);
  EXPECT_EQ(r.data.stopSequence(r.data.trips[0], 1), -1);
  // Unknown numbers and an unset zone must add nothing when written, neither an empty field on the
  // stop lines nor a timezone line, or older files would change on rewriting.
  EXPECT_EQ(writeRideFile(r.data), earlier);
}

TEST(RideFileTest, ServiceDaysFollowTheWeekAndTheExceptions) {
  // Goes through the written form first, so the weekdays, the range and the exceptions must
  // survive the file as well.
  const RideData d = parseRideFile(writeRideFile(sample())).data;
  const RideService *wd = d.service(QStringLiteral("WD"));
  const RideService *fest = d.service(QStringLiteral("祭"));
  ASSERT_TRUE(wd && fest);
  EXPECT_TRUE(wd->runsOn(QDate(2026, 12, 21)));   // a Monday
  EXPECT_FALSE(wd->runsOn(QDate(2026, 12, 20)));  // a Sunday
  // This is a Thursday inside the range, so only the removed date keeps the service from running.
  EXPECT_FALSE(wd->runsOn(QDate(2026, 12, 31)));  // taken out
  // This is a Monday, so the weekday alone would allow it and the end date has to rule it out.
  EXPECT_FALSE(wd->runsOn(QDate(2028, 1, 3)));    // after the end
  EXPECT_TRUE(fest->runsOn(QDate(2026, 8, 15)));
  EXPECT_FALSE(fest->runsOn(QDate(2026, 8, 16)));
}

TEST(RideFileTest, DamagedFilesAreRefusedWithTheLineAtFault) {
  const QByteArray good = "dez4-ride,1\nstop,A,35,139,a\nstop,B,35.1,139,b\n";
  struct Case {
    const char *what;
    QByteArray bytes;
    // Counted from 1; 0 means the fault belongs to the file as a whole, as when it is empty or has
    // fewer than two stops.
    int line;
  } cases[] = {
      {"empty", "", 0},
      {"no header", "stop,A,35,139,a\n", 1},
      {"a later version", "dez4-ride,2\n", 1},
      {"one stop only", "dez4-ride,1\nstop,A,35,139,a\n", 0},
      {"a latitude out of range", "dez4-ride,1\nstop,A,95,139,a\n", 2},
      {"a coordinate that is no number", "dez4-ride,1\nstop,A,nan,139,a\n", 2},
      {"a quote left open", good + "trip,\"T1,WD,,07:00:00,07:00:00,07:05:00,07:05:00\n", 4},
      {"too few times", good + "trip,T1,WD,,07:00:00,07:00:00\n", 4},
      {"a time that is no time", good + "trip,T1,WD,,07:00:00,07:00:00,7:65:00,\n", 4},
      {"a time with one digit of minutes", good + "trip,T1,WD,,7:5:00,,,\n", 4},
      {"a time of three digits of hours", good + "trip,T1,WD,,107:00:00,,,\n", 4},
      {"a time with a letter", good + "trip,T1,WD,,07:00:0a,,,\n", 4},
      {"a time with a dash", good + "trip,T1,WD,,07-00:00,,,\n", 4},
      {"a sixtieth second", good + "trip,T1,WD,,07:00:60,,,\n", 4},
      {"text after a closing quote", good + "trip,\"T1\"x,WD,,,,,\n", 4},
      {"a repeated trip id", good + "trip,T,WD,,,,,\ntrip,T,WD,,,,,\n", 5},
      {"a stop after the trips", good + "trip,T,WD,,,,,\nstop,C,35,139,c\n", 5},
      {"weekdays not seven", good + "service,WD,11111,20260101,20261231\n", 4},
      {"an end before the start", good + "service,WD,1111100,20261231,20260101\n", 4},
      {"an unknown exception", good + "service_date,WD,20260101,maybe\n", 4},
      {"an unknown line", good + "bus,1\n", 4},
      {"a stop_sequence that is no number", "dez4-ride,1\nstop,A,35,139,a,x1\n", 2},
      {"a negative stop_sequence", "dez4-ride,1\nstop,A,35,139,a,-1\n", 2},
      {"a stop with too many fields", "dez4-ride,1\nstop,A,35,139,a,1,2\n", 2},
      {"a zone name with a space", good + "timezone,Asia/Tokyo Japan\n", 4},
      {"an empty zone", good + "timezone,\n", 4},
      {"two zones", good + "timezone,Asia/Tokyo\ntimezone,UTC\n", 5},
      {"trip_sequence before any trip", good + "trip_sequence,T,1,2\n", 4},
      {"trip_sequence of another trip", good + "trip,T,WD,,,,,\ntrip_sequence,U,1,2\n", 5},
      {"trip_sequence too short", good + "trip,T,WD,,,,,\ntrip_sequence,T,1\n", 5},
      {"trip_sequence not a number", good + "trip,T,WD,,,,,\ntrip_sequence,T,1,b\n", 5},
      {"trip_sequence twice", good + "trip,T,WD,,,,,\ntrip_sequence,T,1,2\ntrip_sequence,T,1,2\n", 6},
  };
  for (const Case &c : cases) {
    const RideFileResult r = parseRideFile(c.bytes);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.line, c.line) << c.what << ": " << r.problem.toStdString();
    // Stops read correctly before the fault are not handed over either, so a caller never gets
    // half a route.
    EXPECT_TRUE(r.data.stops.empty() && r.data.trips.empty()) << c.what;
  }
  // Comment lines, blank lines and CRLF line ends are accepted between the records.
  EXPECT_TRUE(parseRideFile(good + "# a comment\r\n\r\ntrip,T,WD,,,,,\n").ok());
  // A doubled quote inside a quoted field stands for one quote. Hours may have one digit and may
  // run past 24: 9:05:00 gives 32700 and 99:59:59 gives 359999.
  const RideFileResult quoted =
      parseRideFile(good + "trip,\"T \"\"1\"\", east\",WD,\"\",9:05:00,99:59:59,,\n");
  ASSERT_TRUE(quoted.ok()) << quoted.problem.toStdString();
  EXPECT_EQ(quoted.data.trips[0].id, QStringLiteral("T \"1\", east"));
  EXPECT_EQ(quoted.data.trips[0].times[0].arrival, 9 * 3600 + 300);
  EXPECT_EQ(quoted.data.trips[0].times[0].departure, 99 * 3600 + 59 * 60 + 59);
  // A trip_sequence line must name the trip before it, but a comment may stand between the two.
  // The zone name shows that two slashes and underscores are allowed.
  EXPECT_TRUE(parseRideFile(good + "timezone,America/Argentina/Buenos_Aires\ntrip,T,WD,,,,,\n"
                                   "# its own numbers\ntrip_sequence,T,0,\n")
                  .ok());
}

TEST(RideFileTest, AFolderOrAMissingFileIsAClearMessage) {
  // The folder is new and empty, so the file asked for cannot exist. Its own path then stands in
  // for a name that opens no regular file.
  QTemporaryDir dir;
  const RideFileResult missing = readRideFile(dir.filePath(QStringLiteral("1ride.csv")));
  EXPECT_FALSE(missing.ok());
  EXPECT_TRUE(missing.problem.contains(QStringLiteral("ありません")));
  const RideFileResult folder = readRideFile(dir.path());
  EXPECT_FALSE(folder.ok());
  // Leading zeros of the route number are left out of the file name.
  EXPECT_EQ(rideFileName(QStringLiteral("00012")), QStringLiteral("12ride.csv"));
}

}  // namespace
}  // namespace dez4
