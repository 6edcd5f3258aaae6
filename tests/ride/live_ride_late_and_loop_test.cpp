#include <gtest/gtest.h>

#include "ride/live_ride.h"
#include "tests/ride/realtime_feed_builder.h"
#include "tests/ride/ride_source_fixture.h"

namespace dez4 {
namespace {

using test::FeedBuilder;
using V = realtime::VehiclePosition;

std::vector<RideStop> stopsNamed(const QStringList &ids) {
  std::vector<RideStop> stops;
  for (const QString &id : ids) stops.push_back({id, QStringLiteral("停留所") + id, false, 0, 0});
  return stops;
}

class LiveRideLateAndLoopTest : public test::RideSourceTest {
 protected:
  void startRide(LiveRide &ride, int rows) {
    host.rows = rows;
    driver.setSource(&ride);
    driver.start(QStringLiteral("1"));
    ride.rideStarted(now);
  }
  void see(LiveRide &ride, const FeedBuilder &b) {
    const RealtimeFeedResult r = decodeRealtimeFeed(b.bytes());
    ASSERT_TRUE(r.ok()) << r.problem.toStdString();
    ride.snapshot(r.feed, now);
  }
};

// A prediction for one stop, as a time or as a delay, holds for the stops
// after it: 5 min late at S1 is 5 min late at S2, never 5 min early.
TEST_F(LiveRideLateAndLoopTest, AStopPredictedLateKeepsTheLaterStopsLate) {
  const qint64 midnight = QDateTime(QDate(2026, 12, 21), QTime(0, 0)).toMSecsSinceEpoch();
  const int s1 = 10 * 3600 + 60, s2 = 10 * 3600 + 120, s3 = 10 * 3600 + 180;  // 10:01, 10:02, 10:03
  const struct {
    const char *what;
    bool delayOnly;
  } cases[] = {{"S1 given 10:06", false}, {"S1 given a delay of +300 s", true}};
  for (const auto &c : cases) {
    LiveRide ride(driver, stopsNamed({"S1", "S2", "S3"}), {{}, QStringLiteral("T1")});
    ride.setSchedule({{-1, s1}, {s2, s2}, {s3, -1}}, midnight);
    startRide(ride, 3);
    auto pollAt = [&](int secondsOfDay) {
      now = midnight + qint64(secondsOfDay) * 1000;
      FeedBuilder b(quint64(now / 1000));
      FeedBuilder::stopTime(b.tripUpdate("T1"), "S1", midnight / 1000 + s1 + 300, 300, c.delayOnly);
      see(ride, b);
    };
    pollAt(s1 + 310);  // 10:06:10: S1 left
    EXPECT_EQ(host.stop + 1, 2) << c.what;
    EXPECT_EQ(ride.nextDueMs(), midnight + (s2 + 300) * 1000LL) << c.what;
    pollAt(s2 + 290);  // 10:06:50: S2 is not left before 10:07
    EXPECT_EQ(host.stop + 1, 2) << c.what;
    pollAt(s2 + 305);
    EXPECT_EQ(host.stop + 1, 3) << c.what;
    EXPECT_EQ(driver.state(), RideState::Running) << c.what;
    driver.stop();
  }
}

// On a loop A B A C the bus on its way to B has left the first A: a
// snapshot still saying "at A" is that first A, not the second.
TEST_F(LiveRideLateAndLoopTest, OnALoopAStopBehindTheBusIsNotTakenForItsSecondPass) {
  LiveRide ride(driver, stopsNamed({"A", "B", "A", "C"}), {QStringLiteral("101"), {}});
  startRide(ride, 4);
  const struct {
    const char *stop;
    V::VehicleStopStatus status;
    int row;
  } steps[] = {
      {"A", V::STOPPED_AT, 1},
      {"B", V::IN_TRANSIT_TO, 2},
      {"A", V::STOPPED_AT, 2},  // a late report of the first A
      {"B", V::INCOMING_AT, 2},
      {"C", V::IN_TRANSIT_TO, 4},
  };
  for (const auto &s : steps) {
    now += 15000;
    FeedBuilder b(quint64(now / 1000));
    b.vehicle("101", "T1", s.stop, 0, s.status);
    see(ride, b);
    EXPECT_EQ(host.stop + 1, s.row) << s.stop << " " << s.status;
  }
}

}  // namespace
}  // namespace dez4
