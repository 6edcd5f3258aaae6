/*
 * Turns the printed times of a trip into a plan of moments for playing it, and checks the reasons
 * given when that is impossible. planTimetable takes one arrival and departure pair per stop and
 * yields departures in milliseconds from the first one, plus the end at the last stop. Stops that
 * share a time or have none are spread out so that no two fall on the same moment.
 */
#include "ride/timetable_plan.h"

#include <gtest/gtest.h>

namespace dez4 {
namespace {

// Seconds from the midnight of the service day. Hours may pass 24: hm(25, 10) is 90,600.
int hm(int h, int m, int s = 0) { return h * 3600 + m * 60 + s; }

// Departure and arrival the same, as most timetables give them.
std::vector<RideTime> at(std::initializer_list<int> seconds) {
  std::vector<RideTime> times;
  for (const int s : seconds) times.push_back({s, s});
  return times;
}

TEST(TimetablePlanTest, DeparturesAreCountedFromTheFirstAndStopsSharingAMinuteSpreadToTheNextTime) {
  struct Case {
    const char *what;
    std::vector<RideTime> times;
    // One entry fewer than there are stops, because the last stop has an arrival, kept in end, and
    // no departure.
    std::vector<qint64> departures;
    // In milliseconds from the first departure. With three stops at 07:10 and the next at 07:12,
    // the 120 s are cut in three, giving 0, 40 and 80 s and an end at 120 s. When the final two
    // stops share 07:05 no later time follows, so the last one is put a minute on, at 360 s.
    qint64 end;
  } cases[] = {
      {"one stop a minute", at({hm(7, 4), hm(7, 5), hm(7, 6)}), {0, 60'000}, 120'000},
      {"three stops share 07:10, the next is 07:12",
       at({hm(7, 10), hm(7, 10), hm(7, 10), hm(7, 12)}),
       {0, 40'000, 80'000},
       120'000},
      {"the last stops share the arrival: the shared minute spreads them",
       at({hm(7, 0), hm(7, 5), hm(7, 5)}),
       {0, 300'000},
       360'000},
      {"a stop without times is spread like a shared one",
       {{hm(8, 0), hm(8, 0)}, {-1, -1}, {hm(8, 4), hm(8, 4)}},
       {0, 120'000},
       240'000},
      {"departure time over arrival time, arrival where departure is missing",
       {{hm(9, 0), hm(9, 2)}, {hm(9, 5), -1}, {hm(9, 9), hm(9, 9)}},
       {0, 180'000},
       420'000},
      {"a trip past midnight", at({hm(24, 50), hm(25, 5)}), {0}, 900'000},
  };
  for (const Case &c : cases) {
    const TimetablePlanResult r = planTimetable(c.times);
    ASSERT_TRUE(r.ok()) << c.what << ": " << r.problem.toStdString();
    EXPECT_EQ(r.plan.departureMs, c.departures) << c.what;
    EXPECT_EQ(r.plan.endMs, c.end) << c.what;
  }
  // The zero point is the departure of the first stop, 09:02, not its arrival at 09:00. It is kept
  // in seconds of the day, here 32,520.
  EXPECT_EQ(planTimetable({{hm(9, 0), hm(9, 2)}, {hm(9, 5), -1}}).plan.firstDeparture, hm(9, 2));
}

TEST(TimetablePlanTest, TripsThatCannotPlayAreRefusedWithAReason) {
  struct Case {
    const char *what;
    std::vector<RideTime> times;
    // A part of the message that tells this reason from the others; the rest of the wording is
    // free. A missing time is refused at the first and last stop, though a stop between them may
    // lack one.
    const char *says;
  } cases[] = {
      {"no times at all", {{-1, -1}, {-1, -1}, {-1, -1}}, "時刻がありません"},
      {"no time at the first stop", {{-1, -1}, {hm(7, 0), hm(7, 0)}}, "始発"},
      {"no time at the last stop", {{hm(7, 0), hm(7, 0)}, {-1, -1}}, "終点"},
      {"times out of order", at({hm(7, 10), hm(7, 5), hm(7, 20)}), "順序"},
      {"departure before arrival", {{hm(7, 10), hm(7, 5)}, {hm(7, 20), hm(7, 20)}}, "到着時刻"},
      {"a single stop", at({hm(7, 0)}), "2つ以上"},
  };
  for (const Case &c : cases) {
    const TimetablePlanResult r = planTimetable(c.times);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_TRUE(r.problem.contains(QString::fromUtf8(c.says))) << c.what << ": " << r.problem.toStdString();
  }
}

TEST(TimetablePlanTest, EveryStopOfALongTripGetsItsOwnMoment) {
  std::vector<RideTime> times;
  // The integer division gives stops 0 to 2 the time 06:00, stops 3 to 5 06:01, and the last three
  // 06:39, which has no later time to spread towards.
  for (int i = 0; i < 120; ++i) times.push_back({hm(6, i / 3), hm(6, i / 3)});  // three stops a minute
  const TimetablePlanResult r = planTimetable(times);
  ASSERT_TRUE(r.ok());
  // Equal neighbours would make two departures due at once, so each must be strictly later than
  // the one before.
  for (std::size_t i = 1; i < r.plan.departureMs.size(); ++i)
    EXPECT_GT(r.plan.departureMs[i], r.plan.departureMs[i - 1]) << i;
  EXPECT_GT(r.plan.endMs, r.plan.departureMs.back());
}

TEST(TimetablePlanTest, TimesAreShownAsTheTimetableWritesThem) {
  EXPECT_EQ(rideTimeText(hm(7, 4)), "07:04");
  // Hours are not wrapped at 24, and seconds appear when they are not zero.
  EXPECT_EQ(rideTimeText(hm(25, 10, 30)), "25:10:30");
}

}  // namespace
}  // namespace dez4
