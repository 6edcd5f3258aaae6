/*
 * Works out which trips start on a calendar day and at what instant, using the time zone named in
 * the ride file. Each test builds the same small weekday route and varies its zone; rideTimeZone
 * turns the name into a zone, which tripsStartingOn then needs to place the times. The label test
 * checks the text shown for that zone, including the fallback to the computer's own zone when the
 * name is empty or unknown.
 */
#include "ride/timetable_day.h"

#include <gtest/gtest.h>

namespace dez4 {
namespace {

// A weekday service with a morning trip and one running past midnight
// (25:10), in the zone the file names.
RideData weekdayRoute(const QString &zone) {
  RideData d;
  d.timeZone = zone;
  d.stops = {{QStringLiteral("A"), QStringLiteral("駅前"), false, 0, 0},
             {QStringLiteral("B"), QStringLiteral("車庫"), false, 0, 0}};
  RideService wd;
  wd.id = QStringLiteral("WD");
  wd.weekdays = {true, true, true, true, true, false, false};
  wd.start = QDate(2026, 1, 1);
  wd.end = QDate(2027, 12, 31);
  d.services = {wd};
  // Both trips last 20 minutes, and both belong to the same service. Times of 24 hours or more
  // count on from the midnight of the service day, so 25:10 falls on the next calendar day.
  d.trips = {{QStringLiteral("朝"),
              QStringLiteral("WD"),
              {},
              {{-1, 7 * 3600 + 4 * 60}, {7 * 3600 + 24 * 60, -1}},
              0,
              {}},
             {QStringLiteral("深夜"),
              QStringLiteral("WD"),
              {},
              {{-1, 25 * 3600 + 10 * 60}, {25 * 3600 + 30 * 60, -1}},
              0,
              {}}};
  return d;
}

// Gives the expected instant independently of the code under test. For 07:04 on 21 December, Tokyo
// gives 22:04 UTC on the 20th and Los Angeles 15:04 UTC on the 21st, so a wrong zone shows as a
// difference of hours.
qint64 msAt(const QDate &day, const QTime &time, const char *zone) {
  return QDateTime(day, time, QTimeZone(zone)).toMSecsSinceEpoch();
}

TEST(TimetableDayTest, TripsRunAtTheTimeOfTheZoneTheRideFileNames) {
  const RideData tokyo = weekdayRoute(QStringLiteral("Asia/Tokyo"));
  ASSERT_TRUE(rideTimeZone(tokyo).isValid());
  EXPECT_EQ(rideTimeZone(tokyo).id(), QByteArray("Asia/Tokyo"));
  struct Case {
    const char *zone;
    // The calendar day on which trips must start, which need not be their service day. Monday's
    // own 25:10 trip is therefore not expected on Monday, as it starts on Tuesday.
    QDate day;
    std::vector<QString> trips;
    std::vector<qint64> starts;
  } cases[] = {
      // Monday in Tokyo: the morning trip; Sunday's service runs no 25:10 trip.
      {"Asia/Tokyo",
       QDate(2026, 12, 21),
       {QStringLiteral("朝")},
       {msAt(QDate(2026, 12, 21), QTime(7, 4), "Asia/Tokyo")}},
      // Saturday: Friday's 25:10 is 01:10 on Saturday.
      {"Asia/Tokyo",
       QDate(2026, 12, 26),
       {QStringLiteral("深夜")},
       {msAt(QDate(2026, 12, 26), QTime(1, 10), "Asia/Tokyo")}},
      // The same file named as Los Angeles runs the same times there.
      {"America/Los_Angeles",
       QDate(2026, 12, 21),
       {QStringLiteral("朝")},
       {msAt(QDate(2026, 12, 21), QTime(7, 4), "America/Los_Angeles")}},
  };
  for (const Case &c : cases) {
    const RideData data = weekdayRoute(QString::fromLatin1(c.zone));
    const std::vector<ScheduledTrip> trips = tripsStartingOn(data, c.day, rideTimeZone(data));
    // A trip too many or too few ends the test here, before the loop indexes the expected lists
    // with the same i.
    ASSERT_EQ(trips.size(), c.trips.size()) << c.zone << " " << c.day.toString().toStdString();
    for (std::size_t i = 0; i < trips.size(); ++i) {
      EXPECT_EQ(trips[i].trip->id, c.trips[i]) << c.zone;
      EXPECT_EQ(trips[i].startMs, c.starts[i]) << c.zone;
      // Both ends must be moved by the same day and zone, so the length stays 1,200,000 ms even
      // for the trip after midnight.
      EXPECT_EQ(trips[i].endMs - trips[i].startMs, 20 * 60'000) << c.zone;
    }
  }
}

TEST(TimetableDayTest, TheWindowNamesTheZoneOrSaysTheComputersIsUsed) {
  const QDateTime winter(QDate(2026, 12, 21), QTime(0, 0), QTimeZone::utc());
  // The offset in the text depends on the moment asked about: St. John's is at -03:30 in winter
  // and -02:30 in July. The half hour also shows that minutes of the offset are not dropped.
  const QDateTime summer(QDate(2026, 7, 1), QTime(0, 0), QTimeZone::utc());
  EXPECT_EQ(rideTimeZoneText(weekdayRoute(QStringLiteral("Asia/Tokyo")), winter),
            QStringLiteral("Asia/Tokyo（UTC+09:00）"));
  EXPECT_EQ(rideTimeZoneText(weekdayRoute(QStringLiteral("America/St_Johns")), summer),
            QStringLiteral("America/St_Johns（UTC-02:30）"));
  EXPECT_TRUE(
      rideTimeZoneText(weekdayRoute(QString()), winter).startsWith(QStringLiteral("このパソコンの時間帯")));
  // A name the system does not know must not yield an invalid zone. The system's zone is used
  // instead, and the text still shows the unknown name so the user can see why.
  const RideData unknown = weekdayRoute(QStringLiteral("Mars/Olympus_Mons"));
  EXPECT_EQ(rideTimeZone(unknown), QTimeZone::systemTimeZone());
  EXPECT_TRUE(rideTimeZoneText(unknown, winter).contains(QStringLiteral("Mars/Olympus_Mons")));
  EXPECT_TRUE(rideTimeZoneText(unknown, winter).contains(QStringLiteral("分かりません")));
}

}  // namespace
}  // namespace dez4
