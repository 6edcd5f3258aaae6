/*
 * Plays planned trips on a ride driver over a recording control panel and checks at which moment
 * each departure is made. A test hands the ride to the driver before starting it, then calls
 * poll() with the moments it chooses, so no real time passes. What happened is read from the
 * panel's stop number, the ride's next due time and the driver's state. Pausing and resuming take
 * no moment as an argument, so the fake clock has to be set before them.
 */
#include "ride/timetable_ride.h"

#include <gtest/gtest.h>

#include "tests/ride/recording_ride_host.h"
#include "tests/support/fake_system.h"

namespace dez4 {
namespace {

// Moments in the tests are real milliseconds from start, which ms() turns into epoch time.
class TimetableRideTest : public ::testing::Test {
 protected:
  // Members are built in this order: the fake clock needs start, and the driver needs the host.
  const QDateTime start{QDate(2026, 12, 21), QTime(10, 0)};
  test::FakeSystem system{start};
  test::RecordingRideHost host;
  RideDriver driver{host};

  // Departures and end are milliseconds of trip time from the first departure, which itself is in
  // seconds of the day. The last stop has no departure, so host.rows is one more than the
  // departures given.
  TimetablePlan plan(std::vector<qint64> departures, qint64 end) {
    TimetablePlan p;
    p.firstDeparture = 7 * 3600;
    p.departureMs = std::move(departures);
    p.endMs = end;
    return p;
  }
  qint64 ms(qint64 fromStart) const { return start.toMSecsSinceEpoch() + fromStart; }
  void setClock(qint64 fromStart) { system.setNow(QDateTime::fromMSecsSinceEpoch(ms(fromStart))); }
};

TEST_F(TimetableRideTest, At60xEachDepartureFallsOnItsScaledTimeAndTheLastStopEndsTheRide) {
  host.rows = 4;
  host.speech = false;
  TimetableRide ride(driver, plan({0, 60'000, 180'000}, 240'000), 60);
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  // The first departure is the moment the lamp test ended.
  EXPECT_EQ(host.stop, 1);
  EXPECT_EQ(ride.nextDueMs(), ms(1000));
  setClock(999);
  ride.poll(ms(999));
  EXPECT_EQ(host.stop, 1);
  setClock(1000);
  ride.poll(ms(1000));
  EXPECT_EQ(host.stop, 2);
  EXPECT_EQ(ride.nextDueMs(), ms(3000));
  // Two real seconds at 60x are 120'000 ms of trip time, so the trip clock shows 07:02.
  EXPECT_EQ(ride.tripClockMs(ms(2000)), 7 * 3600'000 + 120'000);
  ride.poll(ms(3000));
  EXPECT_EQ(host.stop, 3);
  EXPECT_EQ(ride.nextDueMs(), ms(4000));
  ride.poll(ms(4000));
  EXPECT_EQ(driver.state(), RideState::Finished);
  EXPECT_EQ(ride.nextDueMs(), -1);
}

// Four stops sharing the trip's first half-minute, played at 60x, would each
// be shown a sixth of a second: each is shown half a second, and the ride is
// back on its time at the next longer wait.
TEST_F(TimetableRideTest, StopsDueTooCloseTogetherAreEachShownHalfASecond) {
  host.rows = 7;
  host.speech = false;
  TimetableRide ride(driver, plan({0, 10'000, 20'000, 30'000, 40'000, 120'000}, 180'000), 60);
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  // The first departure is made inside driver.start(), before the loop, so it is entered by hand.
  std::vector<qint64> steppedAt{0};
  for (qint64 t = 0; t <= 4000 && driver.state() != RideState::Finished; t += 10) {
    setClock(t);
    const int before = host.stop;
    ride.poll(ms(t));
    if (host.stop != before) steppedAt.push_back(t);
  }
  // By the plan the departures fall at 0, 167, 333, 500, 667 and 2000 ms. Half a second for each
  // puts the fifth at 2000, so the sixth has to wait until 2500; the end, due at 3000, can be
  // kept.
  EXPECT_EQ(steppedAt, (std::vector<qint64>{0, 500, 1000, 1500, 2000, 2500}));
  EXPECT_EQ(host.stop, 6);
  EXPECT_EQ(driver.state(), RideState::Finished);
}

TEST_F(TimetableRideTest, APauseHoldsTheTripClockAndResumeGoesOnFromThere) {
  host.rows = 3;
  host.speech = false;
  TimetableRide ride(driver, plan({0, 600'000}, 1'200'000), 10);
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  setClock(30'000);  // 300 s of trip time
  driver.pause();
  EXPECT_EQ(ride.nextDueMs(), -1);
  setClock(500'000);
  // This is long after the second departure's time, yet a paused ride must not step.
  ride.poll(ms(500'000));
  EXPECT_EQ(host.stop, 1);
  EXPECT_EQ(ride.tripClockMs(ms(500'000)), 7 * 3600'000 + 300'000);
  driver.resume();
  // 300'000 ms of trip time were left at the pause, which take 30'000 ms at 10x, counted from the
  // resume at 500'000.
  EXPECT_EQ(ride.nextDueMs(), ms(530'000));
}

TEST_F(TimetableRideTest, AChangeOfSpeedKeepsTheTripTime) {
  host.rows = 3;
  host.speech = false;
  TimetableRide ride(driver, plan({0, 600'000}, 1'200'000), 1);
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  ride.setSpeed(60, ms(60'000));  // one minute in at 1x
  EXPECT_EQ(ride.speed(), 60);
  // One minute of the trip is done, and the other 540'000 ms before the next departure take 9'000
  // ms at 60x.
  EXPECT_EQ(ride.nextDueMs(), ms(60'000 + 9'000));
  // A speed that is not offered is turned into one that is.
  EXPECT_EQ(TimetableRide::validSpeed(7), 5);
  EXPECT_EQ(TimetableRide::validSpeed(1000), 60);
}

TEST_F(TimetableRideTest, ATwoHourTripAt60xDoesNotDrift) {
  const int stops = 121;
  std::vector<qint64> departures;
  for (int i = 0; i < stops - 1; ++i) departures.push_back(qint64(i) * 60'000);  // one stop a minute
  host.rows = stops;
  host.speech = false;
  TimetableRide ride(driver, plan(departures, qint64(stops - 1) * 60'000), 60);
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  // Each wake comes a little late, as a real timer's does; the lateness
  // must not pile up.
  int steps = 1;
  while (ride.nextDueMs() >= 0) {
    const qint64 due = ride.nextDueMs();
    const qint64 late = 7;
    // If each wait were counted from the late wake, 7 ms a stop would add up to more than 800 ms
    // by the last departure.
    ride.poll(due + late);
    // The last wake ends the ride and is no departure, so it is not counted as a step.
    if (driver.state() == RideState::Finished) break;
    ++steps;
    EXPECT_EQ(due - ms(0), qint64(steps - 1) * 1000) << steps;
  }
  EXPECT_EQ(host.stop, stops - 1);
  EXPECT_EQ(driver.state(), RideState::Finished);
}

TEST_F(TimetableRideTest, ARideFollowingTheWallClockWaitsForItsFirstDeparture) {
  host.rows = 3;
  host.speech = false;
  TimetableRide ride(driver, plan({0, 60'000}, 120'000), 1);
  // The start time is set before the driver starts; otherwise the first departure would be made at
  // once.
  ride.setStartAt(ms(20'000));
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  EXPECT_EQ(host.stop, 0);
  EXPECT_EQ(ride.nextDueMs(), ms(20'000));
  // Until the first departure the trip clock stands at its time, 07:00.
  EXPECT_EQ(ride.tripClockMs(ms(0)), 7 * 3600'000);
  ride.poll(ms(20'000));
  EXPECT_EQ(host.stop, 1);
}

}  // namespace
}  // namespace dez4
