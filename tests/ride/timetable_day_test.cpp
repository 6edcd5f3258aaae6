/*
 * Checks which trips of a ride file start on a calendar day in the file's time zone, how that zone
 * is put into words, which trips are left to follow at a given moment, and what is said when none
 * is left. Each test starts from weekdayRoute(), changes the data where it needs to, and compares
 * whole results with expected ones. The day, the zone and the moment are passed in as arguments,
 * so no clock has to be set. Expected instants are built with QDateTime in the same zone as the
 * data.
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
  // Monday comes first, so the two false entries are Saturday and Sunday.
  wd.weekdays = {true, true, true, true, true, false, false};
  wd.start = QDate(2026, 1, 1);
  wd.end = QDate(2027, 12, 31);
  d.services = {wd};
  // A stop time is arrival, then departure, in seconds from the start of the service day, with -1
  // where there is none: the first stop has no arrival and the last no departure. Hours may pass
  // 24: 25 * 3600 + 10 * 60 = 90600 s is 01:10 on the day after.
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

// The same wall time gives another instant in another zone: 07:04 on 21 December is 22:04 UTC of
// the day before in Tokyo, but 15:04 UTC in Los Angeles.
qint64 msAt(const QDate &day, const QTime &time, const char *zone) {
  return QDateTime(day, time, QTimeZone(zone)).toMSecsSinceEpoch();
}

TEST(TimetableDayTest, TripsRunAtTheTimeOfTheZoneTheRideFileNames) {
  const RideData tokyo = weekdayRoute(QStringLiteral("Asia/Tokyo"));
  ASSERT_TRUE(rideTimeZone(tokyo).isValid());
  EXPECT_EQ(rideTimeZone(tokyo).id(), QByteArray("Asia/Tokyo"));
  struct Case {
    const char *zone;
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
    // A trip belongs to the calendar day on which it leaves, not to its service day, so the
    // service of the day before counts as well.
    const std::vector<ScheduledTrip> trips = tripsStartingOn(data, c.day, rideTimeZone(data));
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(trips.size(), c.trips.size()) << c.zone << " " << c.day.toString().toStdString();
    for (std::size_t i = 0; i < trips.size(); ++i) {
      EXPECT_EQ(trips[i].trip->id, c.trips[i]) << c.zone;
      EXPECT_EQ(trips[i].startMs, c.starts[i]) << c.zone;
      // Both trips take 20 minutes, 07:04 to 07:24 and 25:10 to 25:30, and crossing midnight must
      // not change that.
      EXPECT_EQ(trips[i].endMs - trips[i].startMs, 20 * 60'000) << c.zone;
    }
  }
}

// The offset is that of the moment passed in, not a fixed one: St John's stands at UTC-03:30 in
// winter and UTC-02:30 in July, so the summer case fails if daylight saving is left out.
TEST(TimetableDayTest, TheWindowNamesTheZoneOrSaysTheComputersIsUsed) {
  const QDateTime winter(QDate(2026, 12, 21), QTime(0, 0), QTimeZone::utc());
  const QDateTime summer(QDate(2026, 7, 1), QTime(0, 0), QTimeZone::utc());
  EXPECT_EQ(rideTimeZoneText(weekdayRoute(QStringLiteral("Asia/Tokyo")), winter),
            QStringLiteral("Asia/Tokyo（UTC+09:00）"));
  EXPECT_EQ(rideTimeZoneText(weekdayRoute(QStringLiteral("America/St_Johns")), summer),
            QStringLiteral("America/St_Johns（UTC-02:30）"));
  // Without a zone name only the beginning of the text is compared, as the rest depends on the
  // computer that runs the test.
  EXPECT_TRUE(
      rideTimeZoneText(weekdayRoute(QString()), winter).startsWith(QStringLiteral("このパソコンの時間帯")));
  // A name that is no known zone falls back to the computer's zone, and the text must still show
  // the name that was not understood.
  const RideData unknown = weekdayRoute(QStringLiteral("Mars/Olympus_Mons"));
  EXPECT_EQ(rideTimeZone(unknown), QTimeZone::systemTimeZone());
  EXPECT_TRUE(rideTimeZoneText(unknown, winter).contains(QStringLiteral("Mars/Olympus_Mons")));
  EXPECT_TRUE(rideTimeZoneText(unknown, winter).contains(QStringLiteral("分かりません")));
}

// Trips come in order of departure, and a trip is over at the very minute it arrives: at 07:24 the
// 07:04 trip is gone. Starts are taken up to the end of the given day only, so Monday's list
// leaves out the 25:10 trip, which starts on Tuesday. On Tuesday at 00:05 the 23:50 trip appears
// twice, once for Monday's service and once for Tuesday's.
TEST(TimetableDayTest, AFollowedDayHasTheTripsUnderWayThenThoseStillToStart) {
  RideData data = weekdayRoute(QStringLiteral("Asia/Tokyo"));
  // A last trip that leaves before midnight and arrives after it.
  data.trips.push_back(
      {QStringLiteral("終"), QStringLiteral("WD"), {}, {{-1, 23 * 3600 + 50 * 60}, {24 * 3600 + 10 * 60, -1}}, 0, {}});
  const QTimeZone zone = rideTimeZone(data);
  struct Case {
    QDate day;
    QTime at;
    std::vector<QString> trips;
  } cases[] = {
      {QDate(2026, 12, 21), QTime(6, 0), {QStringLiteral("朝"), QStringLiteral("終")}},
      // 07:10: the morning trip is under way (07:04 to 07:24) and is joined.
      {QDate(2026, 12, 21), QTime(7, 10), {QStringLiteral("朝"), QStringLiteral("終")}},
      {QDate(2026, 12, 21), QTime(7, 24), {QStringLiteral("終")}},
      // 00:05 on Tuesday: Monday's 23:50 trip is under way until 00:10.
      {QDate(2026, 12, 22),
       QTime(0, 5),
       {QStringLiteral("終"), QStringLiteral("深夜"), QStringLiteral("朝"), QStringLiteral("終")}},
      // 01:20: Monday's 25:10 is under way until 01:30.
      {QDate(2026, 12, 22), QTime(1, 20), {QStringLiteral("深夜"), QStringLiteral("朝"), QStringLiteral("終")}},
      {QDate(2026, 12, 22), QTime(1, 30), {QStringLiteral("朝"), QStringLiteral("終")}},
  };
  for (const Case &c : cases) {
    const qint64 now = QDateTime(c.day, c.at, zone).toMSecsSinceEpoch();
    std::vector<QString> ids;
    for (const ScheduledTrip &t : tripsToFollow(data, c.day, zone, now)) ids.push_back(t.trip->id);
    EXPECT_EQ(ids, c.trips) << c.day.toString(Qt::ISODate).toStdString() << " " << c.at.toString().toStdString();
  }
}

TEST(TimetableDayTest, AnEndedCalendarIsToldAsAnExpiredTimetableWithItsLastDay) {
  RideData data = weekdayRoute(QStringLiteral("Asia/Tokyo"));
  // The calendar ends on a Sunday, which the weekday service leaves out.
  data.services[0].end = QDate(2027, 1, 3);
  // 3 January 2027 is a Sunday, so the last day with service is Friday the 1st, not the calendar's
  // end.
  EXPECT_EQ(lastServiceDay(data), QDate(2027, 1, 1));
  const QString expired =
      QStringLiteral("時刻表の期限が切れています（最後の運行日 2027/01/01）。新しい運行データを取り込んでください。");
  // Past the last service day the flag makes no difference. On that day itself, true already gives
  // the expired text, as nothing runs afterwards, while false only says that today's service is
  // over.
  EXPECT_EQ(noTripLeftText(data, QDate(2027, 1, 4), false), expired);
  EXPECT_EQ(noTripLeftText(data, QDate(2027, 1, 4), true), expired);
  EXPECT_EQ(noTripLeftText(data, QDate(2027, 1, 1), true), expired);
  EXPECT_EQ(noTripLeftText(data, QDate(2027, 1, 1), false), QStringLiteral("本日の運行は終わりました。"));
  EXPECT_EQ(noTripLeftText(data, QDate(2026, 12, 21), false), QStringLiteral("本日の運行は終わりました。"));
  EXPECT_EQ(noTripLeftText(data, QDate(2026, 12, 21), true),
            QStringLiteral("この一週間に時刻表どおりに走れる便がありません。"));
  // Its last day taken away, and a day added after it.
  data.services[0].removed = {QDate(2027, 1, 1)};
  // With Friday the 1st removed, the last day moves back to Thursday.
  EXPECT_EQ(lastServiceDay(data), QDate(2026, 12, 31));
  data.services[0].added = {QDate(2027, 2, 11)};
  // An added day counts even though it lies after the service's end date.
  EXPECT_EQ(lastServiceDay(data), QDate(2027, 2, 11));
  // A service no trip uses does not keep the timetable alive.
  RideService other = data.services[0];
  other.id = QStringLiteral("OTHER");
  other.end = QDate(2030, 1, 1);
  data.services.push_back(other);
  EXPECT_EQ(lastServiceDay(data), QDate(2027, 2, 11));
  data.services.clear();
  // The trips still name a service that is gone, so there is no last day to tell, and the text
  // falls back to today's service being over.
  EXPECT_FALSE(lastServiceDay(data).isValid());
  EXPECT_EQ(noTripLeftText(data, QDate(2027, 1, 4), false), QStringLiteral("本日の運行は終わりました。"));
}

}  // namespace
}  // namespace dez4
