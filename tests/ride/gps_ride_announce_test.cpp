// Where along the road a GPS ride speaks: 「次は」 a set distance past the
// stop left, the approach line a set distance before the stop ahead.

#include <gtest/gtest.h>

#include <cmath>

#include "ride/gps_ride.h"
#include "tests/ride/ride_source_fixture.h"

namespace dez4 {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegree = 6371008.8 * kPi / 180.0;

GeoPoint north(double metres) { return {35.0 + metres / kMetresPerDegree, 139.0}; }

class GpsRideAnnounceTest : public test::RideSourceTest {
 protected:
  // Each press the ride made, with the metres north where the bus was when
  // the fix that caused it came.
  struct Press {
    QString call;
    double at;
  };
  std::vector<Press> presses;

  // A fix every `step` metres, from `from` to `to`. The rides here start at
  // 2 m, so that no fix lies on a point where rounding would decide.
  void drive(GpsRide &ride, double from, double to, double step = 5) {
    for (double m = from; m <= to; m += step) {
      now += 1000;
      const qsizetype before = host.calls.size();
      ride.fix({true, north(m), now});
      for (qsizetype i = before; i < host.calls.size(); ++i) presses.push_back({host.calls[i], m});
    }
  }
  double whereFirst(const QString &prefix) const {
    for (const Press &p : presses)
      if (p.call.startsWith(prefix)) return p.at;
    return -1;
  }
  bool pressed(const QString &prefix) const { return whereFirst(prefix) >= 0; }
};

struct NextLineCase {
  double radius;
  double nextLineAfter;
  double expectedAt;  // the first fix (5 m apart, from 2 m) past the point
};

class GpsRideNextLineTest : public GpsRideAnnounceTest, public ::testing::WithParamInterface<NextLineCase> {};

TEST_P(GpsRideNextLineTest, TheBoardStepsAtTheSetDistancePastTheStopOrOnLeavingItsRadiusIfThatComesFirst) {
  const NextLineCase c = GetParam();
  GpsRide ride(driver, RouteLine({north(0), north(500), north(1000)}), c.radius);
  ride.setAnnouncePoints({c.nextLineAfter, false, 200});
  host.rows = 3;
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  drive(ride, 2, 1002);
  EXPECT_DOUBLE_EQ(whereFirst(QStringLiteral("データ送り -> row 2")), c.expectedAt);
  EXPECT_DOUBLE_EQ(whereFirst(QStringLiteral("データ送り -> row 3")), 500 + c.expectedAt);
}

INSTANTIATE_TEST_SUITE_P(Points, GpsRideNextLineTest,
                         ::testing::Values(NextLineCase{40, 30, 32},  // the default: 30 m past
                                           NextLineCase{40, 0, 42},   // off: on leaving the radius
                                           NextLineCase{20, 30, 22},  // a small radius is left first
                                           NextLineCase{100, 60, 62}));

TEST_F(GpsRideAnnounceTest, ABusStandingAtTheStopDoesNotStepBeforeItHasGoneTheDistance) {
  GpsRide ride(driver, RouteLine({north(0), north(500), north(1000)}));
  host.rows = 3;
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  for (const double jitter : {10.0, -20.0, 25.0, -35.0, 28.0, 0.0}) {
    now += 1000;
    ride.fix({true, north(jitter), now});
  }
  EXPECT_EQ(host.stop, 0);
}

class GpsRideApproachTest : public GpsRideAnnounceTest {
 protected:
  void SetUp() override {
    GpsRideAnnounceTest::SetUp();
    host.speech = true;
    host.rows = 3;
    // The opening, 「次は」 and the approach line of stops 2 and 3, the ending.
    host.linked = {false, true, false, true, false, false};
    host.approach = {false, false, true, false, true, false};
  }
};

TEST_F(GpsRideApproachTest, TheApproachLineIsSpokenTheSetDistanceBeforeEachStopAndTheEndingAtTheLast) {
  GpsRide ride(driver, RouteLine({north(0), north(500), north(1000)}));
  ride.setAnnouncePoints({30, true, 200});
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  drive(ride, 2, 1002);
  EXPECT_DOUBLE_EQ(whereFirst(QStringLiteral("送り 2 ")), 32);
  EXPECT_DOUBLE_EQ(whereFirst(QStringLiteral("送り 3 ")), 302);
  EXPECT_DOUBLE_EQ(whereFirst(QStringLiteral("送り 4 ")), 532);
  EXPECT_DOUBLE_EQ(whereFirst(QStringLiteral("送り 5 ")), 802);
  EXPECT_TRUE(pressed(QStringLiteral("送り 6 "))) << host.calls.join('\n').toStdString();
  EXPECT_FALSE(pressed(QStringLiteral("skip")));
  EXPECT_EQ(driver.state(), RideState::Finished);
}

TEST_F(GpsRideApproachTest, TurnedOffTheApproachLinesArePassedSilentlyAndTheEndingStillPlays) {
  GpsRide ride(driver, RouteLine({north(0), north(500), north(1000)}));
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  drive(ride, 2, 1002);
  EXPECT_DOUBLE_EQ(whereFirst(QStringLiteral("skip 3 ")), 532);
  EXPECT_DOUBLE_EQ(whereFirst(QStringLiteral("送り 4 ")), 532);
  EXPECT_TRUE(pressed(QStringLiteral("skip 5 ")));
  EXPECT_TRUE(pressed(QStringLiteral("送り 6 "))) << host.calls.join('\n').toStdString();
  EXPECT_FALSE(pressed(QStringLiteral("送り 3 ")));
  EXPECT_FALSE(pressed(QStringLiteral("送り 5 ")));
}

TEST_F(GpsRideApproachTest, AnApproachLineStillWaitingWhenTheBusLeavesIsPassed) {
  // 「次は」 of stop 2 sounds on until the bus has left stop 2: the approach
  // line waiting behind it is out of date and never heard.
  host.announcementsLast = true;
  GpsRide ride(driver, RouteLine({north(0), north(500), north(1000)}));
  ride.setAnnouncePoints({30, true, 200});
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  host.endAnnouncement();  // the opening
  drive(ride, 2, 602);
  EXPECT_TRUE(pressed(QStringLiteral("skip 3 "))) << host.calls.join('\n').toStdString();
  EXPECT_FALSE(pressed(QStringLiteral("送り 3 ")));
  EXPECT_EQ(host.stop, 2);
  host.endAnnouncement();  // 「次は」 of stop 3 ends, 400 m before stop 3
  EXPECT_TRUE(host.calls.filter(QStringLiteral("送り 5 ")).isEmpty()) << host.calls.join('\n').toStdString();
}

TEST_F(GpsRideApproachTest, AnApproachLineAskedBeforeTheBoardHasComeToItsStopWaitsForIt) {
  // Stop 2 lies 150 m on: its approach point is passed as the bus leaves
  // stop 1, while the opening still sounds and holds the step.
  host.announcementsLast = true;
  GpsRide ride(driver, RouteLine({north(0), north(150), north(600)}));
  ride.setAnnouncePoints({30, true, 200});
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  drive(ride, 2, 42);
  EXPECT_EQ(host.stop, 0) << "the opening is heard to its end";
  host.endAnnouncement();  // the opening: 「次は」 of stop 2 follows
  EXPECT_EQ(host.calls.last(), QStringLiteral("送り 2 -> row 2"));
  host.endAnnouncement();  // then its approach line
  EXPECT_EQ(host.calls.last(), QStringLiteral("送り 3 -> row 2")) << host.calls.join('\n').toStdString();
}

}  // namespace
}  // namespace dez4
