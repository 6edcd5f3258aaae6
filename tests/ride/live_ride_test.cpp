#include "ride/live_ride.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

#include "gtfs/import.h"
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

class LiveRideTest : public test::RideSourceTest {
 protected:
  quint64 feedTime() const { return quint64(now / 1000); }
  void startRide(LiveRide &ride, int rows) {
    host.rows = rows;
    driver.setSource(&ride);
    driver.start(QStringLiteral("1"));
    ride.rideStarted(now);  // no-op when the driver already started it
  }
  void see(LiveRide &ride, const FeedBuilder &b) {
    const RealtimeFeedResult r = decodeRealtimeFeed(b.bytes());
    ASSERT_TRUE(r.ok()) << r.problem.toStdString();
    ride.snapshot(r.feed, now);
    if (rowsSeen.empty() || rowsSeen.back() != host.stop + 1) rowsSeen.push_back(host.stop + 1);
  }
  void vehicleAt(LiveRide &ride, const std::string &stop, int sequence, V::VehicleStopStatus status) {
    now += 15000;
    FeedBuilder b(feedTime());
    b.vehicle("101", "T1", stop, sequence, status);
    see(ride, b);
  }
};

TEST_F(LiveRideTest, EachStatusOfTheCurrentStopPutsTheBoardWhereTheBusIs) {
  LiveRide ride(driver, stopsNamed({"S1", "S2", "S3", "S4", "S5"}), {QStringLiteral("101"), {}});
  startRide(ride, 5);
  const struct {
    const char *stop;
    V::VehicleStopStatus status;
    int row;
    RideState state;
  } steps[] = {
      {"S1", V::STOPPED_AT, 1, RideState::Running},     // waiting at the first stop
      {"S2", V::IN_TRANSIT_TO, 2, RideState::Running},  // left S1
      {"S2", V::INCOMING_AT, 2, RideState::Running},
      {"S2", V::STOPPED_AT, 2, RideState::Running},
      {"S3", V::INCOMING_AT, 3, RideState::Running},  // passed S2 between polls
      {"S2", V::STOPPED_AT, 3, RideState::Running},   // a stale position: never back
      {"S4", V::STOPPED_AT, 4, RideState::Running},
      {"S5", V::INCOMING_AT, 5, RideState::Running},  // approaching the end is not the end
      {"S5", V::STOPPED_AT, 5, RideState::Finished},
  };
  for (const auto &s : steps) {
    vehicleAt(ride, s.stop, 0, s.status);
    EXPECT_EQ(host.stop + 1, s.row) << s.stop << " " << s.status;
    EXPECT_EQ(driver.state(), s.state) << s.stop << " " << s.status;
  }
  EXPECT_EQ(rowsSeen, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(ride.whereText().contains(QStringLiteral("停留所S5"))) << ride.whereText().toStdString();
}

TEST_F(LiveRideTest, ABusThatPassedStopsBetweenPollsStepsOncePerStop) {
  LiveRide ride(driver, stopsNamed({"S1", "S2", "S3", "S4", "S5", "S6"}), {QStringLiteral("101"), {}});
  startRide(ride, 6);
  vehicleAt(ride, "S2", 0, V::IN_TRANSIT_TO);
  vehicleAt(ride, "S5", 0, V::IN_TRANSIT_TO);
  EXPECT_EQ(host.calls,
            (QStringList{QStringLiteral("route 1 section 1"), QStringLiteral("データ送り -> row 2"),
                         QStringLiteral("データ送り -> row 3"), QStringLiteral("データ送り -> row 4"),
                         QStringLiteral("データ送り -> row 5")}));
}

TEST_F(LiveRideTest, StopsPassedBetweenPollsAreSteppedSilentlyAndTheLastIsAnnounced) {
  LiveRide ride(driver, stopsNamed({"S1", "S2", "S3", "S4", "S5", "S6"}), {QStringLiteral("101"), {}});
  host.speech = true;
  host.linked = {false, true, true, true, true, true, false};
  startRide(ride, 6);
  vehicleAt(ride, "S2", 0, V::IN_TRANSIT_TO);
  vehicleAt(ride, "S5", 0, V::IN_TRANSIT_TO);
  EXPECT_EQ(host.calls, (QStringList{QStringLiteral("route 1 section 1"), QStringLiteral("送り 1 -> row 1"),
                                     QStringLiteral("送り 2 -> row 2"), QStringLiteral("skip 3 -> row 3"),
                                     QStringLiteral("skip 4 -> row 4"), QStringLiteral("送り 5 -> row 5")}));
}

TEST_F(LiveRideTest, StopsAreMatchedByIdThenBySequence) {
  // A loop that passes S1 twice; the feed names one stop only by sequence,
  // and one by an id the route does not know but a sequence it does.
  LiveRide ride(driver, stopsNamed({"S1", "S2", "S3", "S1", "S9"}), {QStringLiteral("101"), {}});
  startRide(ride, 5);
  vehicleAt(ride, "S1", 0, V::STOPPED_AT);
  EXPECT_EQ(host.stop + 1, 1);
  vehicleAt(ride, "", 3, V::STOPPED_AT);
  EXPECT_EQ(host.stop + 1, 3);
  vehicleAt(ride, "S1", 1, V::STOPPED_AT);  // the second pass, whatever its sequence says
  EXPECT_EQ(host.stop + 1, 4);
  vehicleAt(ride, "X-unknown", 5, V::STOPPED_AT);
  EXPECT_EQ(host.stop + 1, 5);
  EXPECT_EQ(driver.state(), RideState::Finished);
}

TEST_F(LiveRideTest, SequencesFromTheRideFileAreMatchedAsTheFeedNumbersThem) {
  // The feed numbers the stops 10, 20, 30... (gaps are common) and names
  // them by platform codes the route does not know.
  std::vector<RideStop> stops = stopsNamed({"A", "B", "C", "D", "E", "F"});
  for (std::size_t i = 0; i < stops.size(); ++i) stops[i].sequence = int(i + 1) * 10;
  LiveRide ride(driver, stops, {QStringLiteral("101"), {}});
  startRide(ride, 6);
  vehicleAt(ride, "P-1", 20, V::STOPPED_AT);
  EXPECT_EQ(host.stop + 1, 2);
  vehicleAt(ride, "", 40, V::IN_TRANSIT_TO);  // on the way to the fourth: the third is left
  EXPECT_EQ(host.stop + 1, 4);
  vehicleAt(ride, "", 5, V::IN_TRANSIT_TO);  // no stop numbered 5: not the fifth stop
  EXPECT_EQ(host.stop + 1, 4);
  // The trip's own numbers, where it has them, win over the stops'.
  ride.setSequences({1, 2, 3, 4, 5, 6});
  vehicleAt(ride, "", 6, V::STOPPED_AT);
  EXPECT_EQ(host.stop + 1, 6);
  EXPECT_EQ(driver.state(), RideState::Finished);
}

TEST_F(LiveRideTest, AVehicleAtAStopTheRouteDoesNotHaveDoesNotMoveTheBoard) {
  LiveRide ride(driver, stopsNamed({"S1", "S2", "S3"}), {QStringLiteral("101"), {}});
  startRide(ride, 3);
  vehicleAt(ride, "Z7", 0, V::STOPPED_AT);
  EXPECT_EQ(host.stop + 1, 1);
  EXPECT_EQ(driver.state(), RideState::Running);
  EXPECT_TRUE(ride.whereText().contains(QStringLiteral("Z7")));
}

TEST_F(LiveRideTest, OldDataOrAMissingVehiclePausesAndFreshDataResumesAndCatchesUp) {
  LiveRide ride(driver, stopsNamed({"S1", "S2", "S3", "S4", "S5"}), {QStringLiteral("101"), {}});
  startRide(ride, 5);
  vehicleAt(ride, "S2", 0, V::IN_TRANSIT_TO);
  // The feed's own time is three minutes old.
  now += 15000;
  FeedBuilder old(feedTime() - 180);
  old.vehicle("101", "T1", "S3", 0, V::IN_TRANSIT_TO);
  see(ride, old);
  EXPECT_EQ(driver.state(), RideState::Paused);
  EXPECT_EQ(driver.pauseReason(), RidePause::Source);
  EXPECT_TRUE(driver.message().contains(QStringLiteral("更新されていません")))
      << driver.message().toStdString();
  EXPECT_EQ(host.stop + 1, 2);
  // The vehicle is gone from a fresh feed.
  now += 15000;
  FeedBuilder gone(feedTime());
  gone.vehicle("202", "T2", "S1", 0, V::STOPPED_AT);
  see(ride, gone);
  EXPECT_EQ(driver.state(), RideState::Paused);
  EXPECT_TRUE(driver.message().contains(QStringLiteral("車両 101"))) << driver.message().toStdString();
  // Back, two stops further.
  vehicleAt(ride, "S4", 0, V::STOPPED_AT);
  EXPECT_EQ(driver.state(), RideState::Running);
  EXPECT_EQ(host.stop + 1, 4);
}

TEST_F(LiveRideTest, FetchesFailingForTwoMinutesPauseWithTheirReason) {
  LiveRide ride(driver, stopsNamed({"S1", "S2", "S3"}), {QStringLiteral("101"), {}});
  startRide(ride, 3);
  vehicleAt(ride, "S1", 0, V::STOPPED_AT);
  // Polls every 15 s fail; the ninth comes 135 s after the last snapshot.
  for (int i = 0; i < 9; ++i) {
    now += 15000;
    ride.fetchFailed(QStringLiteral("接続できません"), now);
    EXPECT_EQ(driver.state(), i < 8 ? RideState::Running : RideState::Paused) << i;
  }
  EXPECT_TRUE(driver.message().contains(QStringLiteral("接続できません"))) << driver.message().toStdString();
  vehicleAt(ride, "S2", 0, V::IN_TRANSIT_TO);
  EXPECT_EQ(driver.state(), RideState::Running);
  EXPECT_EQ(host.stop + 1, 2);
}

// The program's timer wakes the ride at nextDueMs(): a time at or before
// now while nothing can happen would wake it at once, again and again.
TEST_F(LiveRideTest, APausedRideIsDueNothingUntilFreshDataOrTheOperatorWakesIt) {
  const struct {
    const char *why;
    std::function<void(LiveRide &)> pause;
  } cases[] = {
      {"data three minutes old",
       [&](LiveRide &ride) {
         FeedBuilder old(feedTime() - 180);
         old.vehicle("101", "T1", "S2", 0, V::IN_TRANSIT_TO);
         see(ride, old);
       }},
      {"the vehicle gone from the feed",
       [&](LiveRide &ride) {
         FeedBuilder gone(feedTime());
         gone.vehicle("202", "T2", "S1", 0, V::STOPPED_AT);
         see(ride, gone);
       }},
      {"fetches failing", [&](LiveRide &) {}},
      {"the operator's pause with a departure due",
       [&](LiveRide &ride) {
         FeedBuilder b(feedTime());
         auto *u = b.tripUpdate("T1", "101");
         FeedBuilder::stopTime(u, "S1", feedTime() + 30);
         FeedBuilder::stopTime(u, "S2", feedTime() + 60);
         FeedBuilder::stopTime(u, "S3", feedTime() + 90);
         see(ride, b);
         driver.pause();
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.why);
    LiveRide ride(driver, stopsNamed({"S1", "S2", "S3"}), {QStringLiteral("101"), {}});
    driver.stop();
    startRide(ride, 3);
    vehicleAt(ride, "S1", 0, V::STOPPED_AT);
    now += 15000;
    c.pause(ride);
    // Ten minutes of polls that bring nothing new.
    for (int i = 0; i < 40; ++i) {
      now += 15000;
      ride.fetchFailed(QStringLiteral("接続できません"), now);
      const qint64 due = ride.nextDueMs();
      EXPECT_TRUE(due < 0 || due > now) << i << ": due " << (due - now) << " ms from now";
    }
    EXPECT_EQ(driver.state(), RideState::Paused);
  }
}

TEST_F(LiveRideTest, AFeedTimeFarAheadOfTheClockIsNamedAndAgesFromWhenItCame) {
  LiveRide ride(driver, stopsNamed({"S1", "S2", "S3"}), {QStringLiteral("101"), {}});
  startRide(ride, 3);
  // Four minutes ahead is a clock a little fast: believed, not named.
  FeedBuilder near(feedTime() + 240);
  near.vehicle("101", "T1", "S1", 0, V::STOPPED_AT);
  see(ride, near);
  EXPECT_FALSE(ride.whereText().contains(QStringLiteral("時計より"))) << ride.whereText().toStdString();
  // A hundred years ahead, the same time in every snapshot.
  const quint64 ahead = feedTime() + 100ull * 365 * 86400;
  for (int i = 0; i <= 9; ++i) {
    now += 15000;
    FeedBuilder b(ahead);
    b.vehicle("101", "T1", "S2", 0, V::IN_TRANSIT_TO);
    see(ride, b);
    EXPECT_TRUE(ride.whereText().contains(QStringLiteral("日 先"))) << ride.whereText().toStdString();
    EXPECT_TRUE(ride.whereText().contains(QStringLiteral("2126-"))) << ride.whereText().toStdString();
    // Taken as the time of the first such snapshot: old once two minutes have passed.
    EXPECT_EQ(driver.state(), i < 9 ? RideState::Running : RideState::Paused) << i;
  }
  EXPECT_TRUE(driver.message().contains(QStringLiteral("更新されていません")))
      << driver.message().toStdString();
  // The feed's time right again: resumed, and nothing named.
  vehicleAt(ride, "S3", 0, V::INCOMING_AT);
  EXPECT_EQ(driver.state(), RideState::Running);
  EXPECT_FALSE(ride.whereText().contains(QStringLiteral("時計より"))) << ride.whereText().toStdString();
}

TEST_F(LiveRideTest, AStopSequencePastAnyRouteIsNamedNotTakenForAMissingVehicle) {
  LiveRide ride(driver, stopsNamed({"S1", "S2", "S3"}), {QStringLiteral("101"), {}});
  startRide(ride, 3);
  vehicleAt(ride, "S1", 0, V::STOPPED_AT);
  now += 15000;
  FeedBuilder b(feedTime());
  b.vehicle("101", "T1", "", 0, V::IN_TRANSIT_TO);
  b.message().mutable_entity(0)->mutable_vehicle()->set_current_stop_sequence(4294967295u);
  see(ride, b);
  EXPECT_EQ(driver.state(), RideState::Paused);
  EXPECT_TRUE(driver.message().contains(QStringLiteral("current_stop_sequence 4294967295")))
      << driver.message().toStdString();
  EXPECT_FALSE(driver.message().contains(QStringLiteral("ありません"))) << driver.message().toStdString();
  // A sequence the route does not have is named as a sequence.
  vehicleAt(ride, "", 7, V::IN_TRANSIT_TO);
  EXPECT_EQ(driver.state(), RideState::Running);
  EXPECT_TRUE(ride.whereText().contains(QStringLiteral("順番 7"))) << ride.whereText().toStdString();
  vehicleAt(ride, "", 2, V::STOPPED_AT);
  EXPECT_EQ(host.stop + 1, 2);
}

TEST_F(LiveRideTest, ATripUpdatePlaysItsTimesAndIsReTimedAtEachSnapshot) {
  LiveRide ride(driver, stopsNamed({"S1", "S2", "S3", "S4"}), {{}, QStringLiteral("T1")});
  startRide(ride, 4);
  const qint64 t0 = now / 1000;
  // The snapshot of a poll at t0 + seconds, the trip `late` seconds behind.
  auto pollAt = [&](qint64 seconds, qint64 late) {
    now = (t0 + seconds) * 1000;
    FeedBuilder b(feedTime());
    auto *u = b.tripUpdate("T1");
    FeedBuilder::stopTime(u, "S1", t0 + 60 + late);
    FeedBuilder::stopTime(u, "S2", t0 + 180 + late);
    FeedBuilder::stopTime(u, "S3", t0 + 300 + late);
    FeedBuilder::stopTime(u, "S4", t0 + 420 + late);
    see(ride, b);
  };
  pollAt(0, 0);
  EXPECT_EQ(ride.nextDueMs(), (t0 + 60) * 1000);
  now = (t0 + 60) * 1000;
  ride.poll(now);  // between two snapshots
  EXPECT_EQ(host.stop + 1, 2);
  // Two minutes late from S2 on: S2 is not left at 180 s but at 300 s.
  pollAt(100, 120);
  pollAt(200, 120);
  EXPECT_EQ(host.stop + 1, 2);
  pollAt(300, 120);
  EXPECT_EQ(host.stop + 1, 3);
  pollAt(410, 120);
  EXPECT_EQ(host.stop + 1, 3);
  pollAt(420, 120);
  EXPECT_EQ(host.stop + 1, 4);
  EXPECT_EQ(driver.state(), RideState::Running);
  pollAt(540, 120);
  EXPECT_EQ(host.stop + 1, 4);
  EXPECT_EQ(driver.state(), RideState::Finished);
  EXPECT_EQ(rowsSeen, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(LiveRideTest, ADelayAloneIsAddedToTheTimetableAndHoldsForTheStopsAfter) {
  LiveRide ride(driver, stopsNamed({"S1", "S2", "S3"}), {{}, QStringLiteral("T1")});
  const qint64 midnight = QDateTime(QDate(2026, 12, 21), QTime(0, 0)).toMSecsSinceEpoch();
  // 10:01, 10:02, 10:03; five minutes late at S1.
  ride.setSchedule({{-1, 10 * 3600 + 60}, {10 * 3600 + 120, 10 * 3600 + 120}, {10 * 3600 + 180, -1}},
                   midnight);
  startRide(ride, 3);
  auto pollAt = [&](int secondsOfDay) {
    now = midnight + qint64(secondsOfDay) * 1000;
    FeedBuilder b(feedTime());
    FeedBuilder::stopTime(b.tripUpdate("T1"), "S1", 0, 300, true);
    see(ride, b);
  };
  pollAt(10 * 3600 + 300);
  EXPECT_EQ(ride.nextDueMs(), midnight + (10 * 3600 + 360) * 1000);
  pollAt(10 * 3600 + 400);
  EXPECT_EQ(host.stop + 1, 2);  // S1 left at 10:06
  EXPECT_EQ(driver.state(), RideState::Running);
  pollAt(10 * 3600 + 415);
  EXPECT_EQ(host.stop + 1, 2);  // S2 at 10:02 + 5 min, not before
  pollAt(10 * 3600 + 425);
  EXPECT_EQ(host.stop + 1, 3);
  EXPECT_EQ(driver.state(), RideState::Running);
  pollAt(10 * 3600 + 485);
  EXPECT_EQ(driver.state(), RideState::Finished);
}

// Predicted times as real producers send them: departure.time alone (no
// arrival), the stops already passed dropped from the update, and the bus
// running early or late against the timetable.
TEST_F(LiveRideTest, PredictedDeparturesAloneStepTheBoardWhenTheStopsPassedAreDropped) {
  const struct {
    const char *name;
    int lateSeconds;
    bool timetable;  // the trip's own times known from the ride file
  } cases[] = {{"late", 150, true},
               {"early", -50, true},
               {"on time", 0, true},
               {"late, no timetable", 150, false},
               {"early, no timetable", -50, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingRideHost caseHost;
    caseHost.speech = false;
    RideDriver caseDriver(caseHost);
    LiveRide ride(caseDriver, stopsNamed({"S1", "S2", "S3", "S4", "S5"}), {{}, QStringLiteral("T1")});
    const qint64 midnight = QDateTime(QDate(2026, 12, 21), QTime(0, 0)).toMSecsSinceEpoch();
    const int ten = 10 * 3600;
    // 10:01, 10:03, 10:05, 10:07, 10:09.
    if (c.timetable)
      ride.setSchedule({{-1, ten + 60},
                        {ten + 180, ten + 180},
                        {ten + 300, ten + 300},
                        {ten + 420, ten + 420},
                        {ten + 540, -1}},
                       midnight);
    caseHost.rows = 5;
    caseDriver.setSource(&ride);
    caseDriver.start(QStringLiteral("1"));
    std::vector<int> rows{caseHost.stop + 1};
    // A snapshot every 20 s from 10:00 to 10:14; each gives the stops not
    // yet left, each with its predicted departure only.
    const qint64 planned[] = {ten + 60, ten + 180, ten + 300, ten + 420, ten + 540};
    for (int second = ten; second <= ten + 14 * 60; second += 20) {
      now = midnight + qint64(second) * 1000;
      FeedBuilder b(quint64(now / 1000));
      auto *u = b.tripUpdate("T1");
      for (int i = 0; i < 5; ++i) {
        const qint64 at = midnight / 1000 + planned[i] + c.lateSeconds;
        if (at * 1000 <= now) continue;  // left: dropped from the update
        FeedBuilder::stopTime(u, "S" + std::to_string(i + 1), at);
      }
      const RealtimeFeedResult r = decodeRealtimeFeed(b.bytes());
      ASSERT_TRUE(r.ok());
      ride.snapshot(r.feed, now);
      // Between snapshots the ride's timer plays the departures due.
      for (qint64 t = now; t < now + 20'000; t += 1000) ride.poll(t);
      if (rows.back() != caseHost.stop + 1) rows.push_back(caseHost.stop + 1);
      // Never later than the prediction by more than one snapshot's gap.
      for (int i = 0; i < 4; ++i) {
        if ((midnight / 1000 + planned[i] + c.lateSeconds + 20) * 1000 <= now) {
          EXPECT_GE(caseHost.stop, i + 1) << "stop " << i + 1 << " at " << (second - ten) << " s";
        }
      }
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(caseDriver.state(), RideState::Finished);
    EXPECT_EQ(ride.whereText(), QStringLiteral("予測時刻で運行中"));
  }
}

TEST_F(LiveRideTest, ChoicesAreTheVehiclesAndTripsOfTheRoute) {
  FeedBuilder b(feedTime());
  b.vehicle("101", "M1-0700", "S1", 0, V::STOPPED_AT);
  b.vehicle("999", "X-other", "S1", 0, V::STOPPED_AT);
  b.tripUpdate("M1-0900");
  b.tripUpdate("M1-0700", "101");  // the same trip as the vehicle: once
  RideData route;
  route.trips.push_back({QStringLiteral("M1-0700"), {}, {}, {}, 0, {}});
  route.trips.push_back({QStringLiteral("M1-0900"), {}, {}, {}, 0, {}});
  const auto choices = liveChoices(decodeRealtimeFeed(b.bytes()).feed, route);
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].vehicleId, QStringLiteral("101"));
  EXPECT_EQ(choices[0].label, QStringLiteral("号車 101"));
  EXPECT_EQ(choices[1].tripId, QStringLiteral("M1-0900"));
}

// The sample feed imported as a user would, then a recorded day of
// snapshots following its 07:00 trip: the board steps through every stop
// once, in order, announcing each.
TEST_F(LiveRideTest, ARecordedTripOfTheImportedSampleFeedStepsThroughEveryStopOnce) {
  QTemporaryDir out;
  QString log, errors;
  QTextStream logStream(&log), errStream(&errors);
  ASSERT_TRUE(importGtfsFeed({QStringLiteral(DEZ4_SAMPLES "/gtfs"), out.path(), {}, false, false}, logStream,
                             errStream))
      << errors.toStdString();
  RideData data;
  QString route;
  for (const QString &name : QDir(out.path()).entryList({QStringLiteral("*ride.csv")})) {
    const RideFileResult r = readRideFile(out.filePath(name));
    ASSERT_TRUE(r.ok()) << r.problem.toStdString();
    if (r.data.trip(QStringLiteral("M1-0700"))) {
      data = r.data;
      route = name.chopped(8);
    }
  }
  ASSERT_FALSE(route.isEmpty());
  const int count = int(data.stops.size());
  ASSERT_EQ(count, 6);
  LiveRide ride(driver, data.stops, {QStringLiteral("101"), {}});
  host.speech = true;
  // Destination, one linked entry per departure, and a farewell.
  host.linked = {false, true, true, true, true, true, false};
  startRide(ride, count);
  // Every 15 s poll for the whole trip: standing, leaving, approaching, with
  // repeated snapshots while nothing changes.
  std::vector<std::pair<int, V::VehicleStopStatus>> recorded;
  for (int i = 0; i < count; ++i) {
    if (i > 0) recorded.push_back({i, V::INCOMING_AT});
    recorded.push_back({i, V::STOPPED_AT});
    recorded.push_back({i, V::STOPPED_AT});
    if (i + 1 < count) {
      recorded.push_back({i + 1, V::IN_TRANSIT_TO});
      recorded.push_back({i + 1, V::IN_TRANSIT_TO});
    }
  }
  for (const auto &[stop, status] : recorded)
    vehicleAt(ride, data.stops[size_t(stop)].id.toStdString(), stop + 1, status);
  EXPECT_EQ(rowsSeen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(driver.state(), RideState::Finished);
  const QStringList expected{QStringLiteral("route 1 section 1"), QStringLiteral("送り 1 -> row 1"),
                             QStringLiteral("送り 2 -> row 2"),   QStringLiteral("送り 3 -> row 3"),
                             QStringLiteral("送り 4 -> row 4"),   QStringLiteral("送り 5 -> row 5"),
                             QStringLiteral("送り 6 -> row 6"),   QStringLiteral("送り 7 -> row 6")};
  EXPECT_EQ(host.calls, expected);
}

}  // namespace
}  // namespace dez4
