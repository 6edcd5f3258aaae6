#include <gtest/gtest.h>

#include "ride/timetable_plan.h"

namespace dez4 {
namespace {

int hm(int h, int m) { return h * 3600 + m * 60; }

std::vector<RideTime> at(std::initializer_list<int> seconds) {
  std::vector<RideTime> times;
  for (const int s : seconds) times.push_back({s, s});
  return times;
}

// Stops that share the trip's last minute have no later time to spread up
// to: the minute itself is shared out evenly, the last stop at its end.
TEST(TimetablePlanClosingRunTest, StopsSharingTheLastMinuteAreSpreadEvenlyOverIt) {
  struct Case {
    const char *what;
    std::vector<RideTime> times;
    std::vector<qint64> departures;
    qint64 end;
  } cases[] = {
      {"two share 07:05", at({hm(7, 0), hm(7, 5), hm(7, 5)}), {0, 300'000}, 360'000},
      {"three share 07:05", at({hm(7, 0), hm(7, 5), hm(7, 5), hm(7, 5)}), {0, 300'000, 330'000}, 360'000},
      {"four share 07:05",
       at({hm(7, 0), hm(7, 5), hm(7, 5), hm(7, 5), hm(7, 5)}),
       {0, 300'000, 320'000, 340'000},
       360'000},
      {"the whole trip in one minute", at({hm(7, 0), hm(7, 0), hm(7, 0)}), {0, 30'000}, 60'000},
  };
  for (const Case &c : cases) {
    const TimetablePlanResult r = planTimetable(c.times);
    ASSERT_TRUE(r.ok()) << c.what << ": " << r.problem.toStdString();
    EXPECT_EQ(r.plan.departureMs, c.departures) << c.what;
    EXPECT_EQ(r.plan.endMs, c.end) << c.what;
  }
}

}  // namespace
}  // namespace dez4
