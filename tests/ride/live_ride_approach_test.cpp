// A live ride's approach lines: INCOMING_AT for the stop ahead speaks the
// stop's approach line (link flag 2) when approach lines are on; otherwise,
// and for a stop the bus passed unseen, the line is passed silently.

#include <gtest/gtest.h>

#include "ride/live_ride.h"
#include "tests/ride/realtime_feed_builder.h"
#include "tests/ride/ride_source_fixture.h"

namespace dez4 {
namespace {

using test::FeedBuilder;
using V = realtime::VehiclePosition;

struct Case {
  bool approachLine;
  QStringList calls;
};

class LiveRideApproachTest : public test::RideSourceTest, public ::testing::WithParamInterface<Case> {
 protected:
  void vehicleAt(LiveRide &ride, const std::string &stop, V::VehicleStopStatus status) {
    now += 15000;
    FeedBuilder b(quint64(now / 1000));
    b.vehicle("101", "T1", stop, 0, status);
    const RealtimeFeedResult r = decodeRealtimeFeed(b.bytes());
    ASSERT_TRUE(r.ok()) << r.problem.toStdString();
    ride.snapshot(r.feed, now);
  }
};

TEST_P(LiveRideApproachTest, IncomingAtTheStopAheadSpeaksItsApproachLineOnce) {
  std::vector<RideStop> stops;
  for (const char *id : {"S1", "S2", "S3", "S4"})
    stops.push_back(
        {QString::fromLatin1(id), QStringLiteral("停留所") + QString::fromLatin1(id), false, 0, 0});
  LiveRide ride(driver, stops, {QStringLiteral("101"), {}});
  ride.setApproachLine(GetParam().approachLine);
  host.speech = true;
  host.rows = 4;
  // The opening; 「次は」 and the approach line of S2, S3 and S4; the ending.
  host.linked = {false, true, false, true, false, true, false, false};
  host.approach = {false, false, true, false, true, false, true, false};
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  vehicleAt(ride, "S1", V::STOPPED_AT);
  vehicleAt(ride, "S2", V::IN_TRANSIT_TO);
  vehicleAt(ride, "S2", V::INCOMING_AT);
  vehicleAt(ride, "S2", V::INCOMING_AT);  // seen again: once only
  vehicleAt(ride, "S2", V::STOPPED_AT);
  vehicleAt(ride, "S4", V::INCOMING_AT);  // S3 passed between two polls
  vehicleAt(ride, "S4", V::STOPPED_AT);
  EXPECT_EQ(host.calls, GetParam().calls);
  EXPECT_EQ(driver.state(), RideState::Finished);
}

INSTANTIATE_TEST_SUITE_P(Lines, LiveRideApproachTest,
                         ::testing::Values(Case{true,
                                                {"route 1 section 1", "送り 1 -> row 1", "送り 2 -> row 2",
                                                 "送り 3 -> row 2", "skip 4 -> row 3", "skip 5 -> row 3",
                                                 "送り 6 -> row 4", "送り 7 -> row 4", "送り 8 -> row 4"}},
                                           Case{false,
                                                {"route 1 section 1", "送り 1 -> row 1", "送り 2 -> row 2",
                                                 "skip 3 -> row 2", "skip 4 -> row 3", "skip 5 -> row 3",
                                                 "送り 6 -> row 4", "skip 7 -> row 4", "送り 8 -> row 4"}}));

}  // namespace
}  // namespace dez4
