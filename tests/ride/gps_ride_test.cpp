#include "ride/gps_ride.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/ride/ride_source_fixture.h"

namespace dez4 {
namespace {

constexpr double kMetresPerDegree = 6371008.8 * 3.14159265358979323846 / 180.0;

GeoPoint north(double metres, double east = 0) {
  return {35.0 + metres / kMetresPerDegree,
          139.0 + east / (kMetresPerDegree * std::cos(35.0 * 3.14159265358979323846 / 180.0))};
}

class GpsRideTest : public test::RideSourceTest {
 protected:
  // Drives the bus north along x = east metres, a fix every `step` metres a
  // second, from `from` to `to`, writing down each new row of the board.
  void drive(GpsRide &ride, double from, double to, double east = 0, double step = 10) {
    for (double m = from; step > 0 ? m <= to : m >= to; m += step) {
      now += 1000;
      ride.fix({true, north(m, east), now});
      if (rowsSeen.empty() || rowsSeen.back() != host.stop + 1) rowsSeen.push_back(host.stop + 1);
    }
  }
  std::vector<int> everyRow(int rows) {
    std::vector<int> all;
    for (int r = 1; r <= rows; ++r) all.push_back(r);
    return all;
  }
};

TEST_F(GpsRideTest, TheBoardStepsThroughEveryStopOnceInOrder) {
  // Stops every 300 m; stop 3 lies 80 m off the road (passed without coming
  // close); stops 4 and 5 are 30 m apart; the bus waits at stop 2 with its
  // position wandering in and out of the radius.
  GpsRide ride(driver,
               RouteLine({north(0), north(300), north(600, 80), north(900), north(930), north(1200)}));
  host.rows = 6;
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  drive(ride, 0, 290);
  for (const double jitter : {35.0, -38.0, 45.0, -20.0, 41.0, 30.0}) {
    now += 1000;
    ride.fix({true, north(300 + jitter), now});
  }
  drive(ride, 300, 1200);
  EXPECT_EQ(rowsSeen, everyRow(6));
  EXPECT_EQ(driver.state(), RideState::Finished);
}

TEST_F(GpsRideTest, AnOutAndBackBranchStepsToItsEndBeforeTheWayBack) {
  // Stop 3 on the main road, stop 4 at the end of a 500 m branch to the
  // east, stop 5 (the same place for the way back) 29 m from stop 3, then on
  // north. The bus keeps to its side of the branch road, 12 m from the
  // line of stop 3 to stop 4 and as close to the line of the way back.
  GpsRide ride(driver,
               RouteLine({north(0), north(300), north(600), north(600, 500), north(629), north(900)}));
  host.rows = 6;
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  drive(ride, 0, 600);
  const auto driveEast = [&](double from, double to, double northMetres, double step) {
    for (double m = from; step > 0 ? m <= to : m >= to; m += step) {
      now += 1000;
      ride.fix({true, north(northMetres, m), now});
      if (rowsSeen.back() != host.stop + 1) rowsSeen.push_back(host.stop + 1);
    }
  };
  driveEast(10, 440, 612, 10);
  EXPECT_EQ(host.stop + 1, 4) << "the branch's end is next until the bus has been there";
  driveEast(450, 500, 612, 10);
  driveEast(500, 0, 624, -10);
  EXPECT_EQ(host.stop + 1, 5);
  drive(ride, 630, 900);
  EXPECT_EQ(rowsSeen, everyRow(6));
  EXPECT_EQ(driver.state(), RideState::Finished);
}

TEST_F(GpsRideTest, AGapInTheFixesPausesTheRideAndGoodFixesResumeIt) {
  GpsRide ride(driver, RouteLine({north(0), north(300), north(600), north(900)}));
  host.rows = 4;
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  drive(ride, 0, 200);
  // 20 s without a fix, during which the bus passes stop 2 (300 m).
  now += 5000;
  ride.poll(now);
  EXPECT_EQ(driver.state(), RideState::Paused);
  EXPECT_EQ(driver.pauseReason(), RidePause::Source);
  EXPECT_TRUE(driver.message().contains(QStringLiteral("GPS"))) << driver.message().toStdString();
  now += 5000;
  ride.fix({false, {}, now});  // no fix reported
  EXPECT_EQ(driver.state(), RideState::Paused);
  now += 10'000;
  drive(ride, 400, 900);
  EXPECT_EQ(rowsSeen, everyRow(4));
}

TEST_F(GpsRideTest, AJumpOfMoreThanAKilometrePausesUntilFixesAgree) {
  GpsRide ride(driver, RouteLine({north(0), north(300), north(600), north(900)}));
  host.rows = 4;
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  drive(ride, 0, 100);
  now += 1000;
  ride.fix({true, north(5000), now});
  EXPECT_EQ(driver.state(), RideState::Paused);
  EXPECT_TRUE(driver.message().contains(QStringLiteral("1 km"))) << driver.message().toStdString();
  EXPECT_EQ(host.stop, 1);
  drive(ride, 110, 250);  // back where the bus is: the wild fix is forgotten
  EXPECT_EQ(driver.state(), RideState::Running);
  drive(ride, 260, 900);
  EXPECT_EQ(rowsSeen, everyRow(4));
}

TEST_F(GpsRideTest, WhileTheOperatorDrivesTheRideFollowsAndCatchesUpOnResume) {
  GpsRide ride(driver, RouteLine({north(0), north(300), north(600), north(900), north(1200)}));
  host.rows = 5;
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  drive(ride, 0, 50);
  EXPECT_EQ(host.stop, 1);
  driver.operatorTookOver();
  drive(ride, 60, 700);
  EXPECT_EQ(host.stop, 1);
  driver.resume();
  EXPECT_EQ(host.stop, 3);
}

TEST_F(GpsRideTest, ALostReceiverPausesWithItsReason) {
  GpsRide ride(driver, RouteLine({north(0), north(300)}));
  host.rows = 2;
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  ride.receiverLost(QStringLiteral("gpsd との接続が切れました"));
  EXPECT_EQ(driver.state(), RideState::Paused);
  EXPECT_EQ(driver.message(), QStringLiteral("gpsd との接続が切れました"));
  ride.receiverFound();
  drive(ride, 0, 300);
  EXPECT_EQ(driver.state(), RideState::Finished);
}

}  // namespace
}  // namespace dez4
