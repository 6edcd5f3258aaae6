#include "ride/gps_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dez4 {
namespace {

constexpr double kMetresPerDegree = 6371008.8 * 3.14159265358979323846 / 180.0;

GeoPoint north(double metres, double east = 0) {
  const double lat = 35.0 + metres / kMetresPerDegree;
  return {lat, 139.0 + east / (kMetresPerDegree * std::cos(35.0 * 3.14159265358979323846 / 180.0))};
}

TEST(GpsGeometryTest, DistancesMatchKnownOnes) {
  EXPECT_NEAR(distanceMetres(north(0), north(1000)), 1000, 0.5);
  EXPECT_NEAR(distanceMetres(north(0), north(0, 300)), 300, 0.5);
  // Tokyo station to Osaka station, about 403 km.
  EXPECT_NEAR(distanceMetres({35.6812, 139.7671}, {34.7025, 135.4959}) / 1000, 403.5, 1.0);
  EXPECT_DOUBLE_EQ(distanceMetres(north(5), north(5)), 0);
}

TEST(GpsGeometryTest, APositionIsPlacedAlongTheStretchAroundTheBus) {
  // North 500 m, then east 500 m.
  const RouteLine line({north(0), north(500), north(500, 500)});
  EXPECT_NEAR(line.stopAlong(2), 1000, 1);
  const RouteLine::Projection side = line.project(north(200, 30), 0, 2);
  EXPECT_NEAR(side.along, 200, 1);
  EXPECT_NEAR(side.offLine, 30, 1);
  const RouteLine::Projection turned = line.project(north(520, 250), 0, 2);
  EXPECT_NEAR(turned.along, 750, 1);
  EXPECT_NEAR(turned.offLine, 20, 1);
  // Beyond the end of the stretch searched, the position stays at its end.
  EXPECT_NEAR(line.project(north(500, 400), 0, 1).along, 500, 1);
}

TEST(GpsGeometryTest, ALoopRoutePassingItsStartAgainIsSearchedOnlyAroundTheBus) {
  // A square loop back to the first stop's place.
  const RouteLine loop({north(0), north(400), north(400, 400), north(0, 400), north(0, 10)});
  const GeoPoint nearStart = north(5, 5);
  EXPECT_LT(loop.project(nearStart, 0, 1).along, 10);
  EXPECT_GT(loop.project(nearStart, 3, 4).along, 1190);
}

}  // namespace
}  // namespace dez4
