#include <gtest/gtest.h>

#include <cmath>

#include "ride/gps_ride.h"
#include "tests/ride/ride_source_fixture.h"

namespace dez4 {
namespace {

constexpr double kMetresPerDegree = 6371008.8 * 3.14159265358979323846 / 180.0;

GeoPoint north(double metres) { return {35.0 + metres / kMetresPerDegree, 139.0}; }

using GpsRideJumpTest = test::RideSourceTest;

// After a jump of more than 1 km the ride waits: the new place is believed
// at exactly the set number of fixes that agree on it, not one before, not
// one after, and the board then follows the bus from there.
TEST_F(GpsRideJumpTest, TheNewPlaceIsBelievedAtExactlyTheSetNumberOfAgreeingFixes) {
  GpsRide ride(driver, RouteLine({north(0), north(300), north(3000), north(3300)}));
  host.rows = 4;
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  for (double m = 0; m <= 100; m += 10) {
    now += 1000;
    ride.fix({true, north(m), now});
  }
  ASSERT_EQ(driver.state(), RideState::Running);
  // A tunnel, then fixes 2.4 km further on, a few metres apart.
  for (int i = 1; i <= GpsRide::kFixesAfterJump; ++i) {
    now += 1000;
    ride.fix({true, north(2500 + 10 * i), now});
    const bool believed = i == GpsRide::kFixesAfterJump;
    EXPECT_EQ(driver.state(), believed ? RideState::Running : RideState::Paused) << "fix " << i;
    // The bus left stop 1 before the tunnel; stop 2 (300 m) lies behind the
    // new place once it is believed.
    EXPECT_EQ(host.stop + 1, believed ? 3 : 2) << "fix " << i;
  }
  for (double m = 2600; m <= 3300; m += 10) {
    now += 1000;
    ride.fix({true, north(m), now});
  }
  EXPECT_EQ(driver.state(), RideState::Finished);
}

}  // namespace
}  // namespace dez4
