#include "ride/ride_driver.h"

#include <gtest/gtest.h>

#include "tests/ride/recording_ride_host.h"
#include "tests/support/fake_system.h"

namespace dez4 {
namespace {

using test::RecordingRideHost;

// A source that writes down what the driver told it.
struct RecordingSource : RideSource {
  QStringList told;
  bool afterOpening = false;
  bool startsAfterOpening() const override { return afterOpening; }
  void rideStarted(qint64) override { told << QStringLiteral("started"); }
  void ridePaused(qint64) override { told << QStringLiteral("paused"); }
  void rideResumed(qint64) override { told << QStringLiteral("resumed"); }
  void rideStopped() override { told << QStringLiteral("stopped"); }
};

class RideDriverTest : public ::testing::Test {
 protected:
  test::FakeSystem system;
  RecordingRideHost host;
  RideDriver driver{host};
  RecordingSource source;

  void SetUp() override { driver.setSource(&source); }
};

TEST_F(RideDriverTest, StartSetsTheRouteAtSectionOneThenPlaysTheEntriesBeforeTheFirstLinkedOne) {
  host.rows = 4;
  // A destination announcement and a greeting, then one linked entry a stop.
  host.linked = {false, false, true, true, true, false};
  // Entries 1 and 2 have no link, so they play while the board stays at row 1. Entry 3 is linked
  // and is left for the first departure.
  driver.start(QStringLiteral("12"));
  EXPECT_EQ(host.calls, QStringList({"route 12 section 1", "送り 1 -> row 1", "送り 2 -> row 1"}));
  EXPECT_EQ(driver.state(), RideState::Running);
  EXPECT_EQ(source.told, QStringList({"started"}));
}

// The lead-in: a timed trip's clock starts once the opening has been heard
// whole (whatever the speed, the opening takes its real time); a bus
// followed by GPS or a feed is followed at once, the opening playing while
// it stands at its first stop.
TEST_F(RideDriverTest, ATimedTripsClockStartsOnceTheOpeningHasBeenHeard) {
  for (const bool timed : {true, false}) {
    SCOPED_TRACE(timed ? "timed" : "followed");
    RecordingRideHost h;
    h.rows = 4;
    h.linked = {false, false, true, true, true, false};
    h.announcementsLast = true;
    RideDriver d(h);
    RecordingSource s;
    s.afterOpening = timed;
    d.setSource(&s);
    d.start(QStringLiteral("12"));
    EXPECT_EQ(h.calls, QStringList({"route 12 section 1", "送り 1 -> row 1"}));
    EXPECT_EQ(s.told, timed ? QStringList() : QStringList({"started"}));
    // A pause in the window during the opening is the driver's own.
    d.pause();
    h.endAnnouncement();
    d.resume();
    EXPECT_EQ(h.calls.last(), "送り 2 -> row 1");
    EXPECT_EQ(s.told, timed ? QStringList() : QStringList({"started", "paused", "resumed"}));
    h.endAnnouncement();
    EXPECT_EQ(s.told, timed ? QStringList({"started"}) : QStringList({"started", "paused", "resumed"}));
    EXPECT_EQ(d.state(), RideState::Running);
  }
}

// With a shortest stop, a board brought up to the bus one stop at a time
// shows each stop that long; a feed's silent catch-up is not held.
TEST_F(RideDriverTest, StepsBringingTheBoardUpAreHeldForTheShortestStop) {
  const QDateTime t0 = currentDateTime();
  const auto at = [&](qint64 ms) {
    system.setNow(t0.addMSecs(ms));
    return rideNowMs();
  };
  host.rows = 6;
  host.speech = false;
  driver.setShortestStop(RideDriver::kShortestStopMs);
  driver.start(QStringLiteral("1"));
  driver.departed(0);
  driver.departed(2);  // two stops at once: the second waits
  EXPECT_EQ(host.stop, 1);
  EXPECT_EQ(driver.nextDueMs(), at(0) + 500);
  driver.poll(at(499));
  EXPECT_EQ(host.stop, 1);
  driver.poll(at(500));
  EXPECT_EQ(host.stop, 2);
  EXPECT_EQ(driver.nextDueMs(), at(500) + 500);
  driver.poll(at(1000));
  EXPECT_EQ(host.stop, 3);
  EXPECT_EQ(driver.nextDueMs(), -1);
  at(1100);
  driver.departed(4, RideCatchUp::LastOnly);
  EXPECT_EQ(host.stop, 5);
}

TEST_F(RideDriverTest, EachDepartureStepsTheBoardExactlyOnceUpToTheLastRow) {
  host.rows = 4;
  host.linked = {false, true, true, true, false};
  driver.start(QStringLiteral("12"));
  host.calls.clear();
  // Departures 0 to 2 use entries 2 to 4 and reach row 4, the last. Departures 3 to 5 find no
  // further row and press nothing, which leaves entry 5 for the arrival.
  for (int r = 0; r < 6; ++r) driver.departed(r);
  EXPECT_EQ(host.calls, QStringList({"送り 2 -> row 2", "送り 3 -> row 3", "送り 4 -> row 4"}));
  driver.arrivedAtEnd();
  EXPECT_EQ(host.calls.last(), "送り 5 -> row 4");  // the farewell, at the terminus
  EXPECT_EQ(driver.state(), RideState::Finished);
}

TEST_F(RideDriverTest, WithoutSpeechOrBroadcastDataADepartureIsADataStep) {
  struct Case {
    // Speech switched off, no entries at all, and entries without a single link. In the last case
    // not even the opening is spoken, since no entry could ever step the board.
    bool speech;
    std::vector<bool> linked;
  } cases[] = {{false, {false, true, true}}, {true, {}}, {true, {false, false}}};
  for (const Case &c : cases) {
    RecordingRideHost h;
    h.rows = 3;
    h.speech = c.speech;
    h.linked = c.linked;
    RideDriver d(h);
    d.start(QStringLiteral("3"));
    d.departed(0);
    d.departed(1);
    EXPECT_EQ(h.calls, QStringList({"route 3 section 1", "データ送り -> row 2", "データ送り -> row 3"}))
        << c.speech << " " << c.linked.size();
  }
}

TEST_F(RideDriverTest, AnAnnouncementWithoutALinkOnTheWayIsSpokenAndTheLinkedOneSteps) {
  host.rows = 3;
  host.linked = {true, false, true};
  driver.start(QStringLiteral("5"));
  driver.departed(0);
  // One departure can press several entries: entry 2 is spoken on the way, then entry 3 moves the
  // board to row 3.
  driver.departed(1);
  EXPECT_EQ(host.calls,
            QStringList({"route 5 section 1", "送り 1 -> row 2", "送り 2 -> row 2", "送り 3 -> row 3"}));
}

TEST_F(RideDriverTest, TheTapeRunningOutFallsBackToADataStep) {
  host.rows = 4;
  host.linked = {true};
  driver.start(QStringLiteral("5"));
  driver.departed(0);
  // The only entry went with the first departure, so the board has to be moved by a data step to
  // stay with the bus.
  driver.departed(1);
  EXPECT_EQ(host.calls, QStringList({"route 5 section 1", "送り 1 -> row 2", "データ送り -> row 3"}));
}

TEST_F(RideDriverTest, ADepartureFromAStopAlreadyPassedIsIgnored) {
  host.rows = 5;
  driver.start(QStringLiteral("7"));
  host.speech = false;
  driver.departed(0);
  driver.departed(0);  // GPS jitter
  driver.departed(1);
  driver.departed(0);
  EXPECT_EQ(host.stop, 2);
  // The route and two steps: both repeats of departure 0 leave the panel untouched.
  EXPECT_EQ(host.calls.size(), 3);
}

TEST_F(RideDriverTest, AStopButtonPressedByHandPausesTheRideUntilResumed) {
  host.rows = 6;
  host.speech = false;
  driver.start(QStringLiteral("7"));
  driver.departed(0);
  // Moves the panel from row 2 to row 3 behind the driver's back; the driver learns of it by the
  // next call.
  host.operatorStepsForward();
  driver.operatorTookOver();
  EXPECT_EQ(driver.state(), RideState::Paused);
  EXPECT_EQ(driver.pauseReason(), RidePause::Operator);
  EXPECT_FALSE(driver.message().isEmpty());
  driver.departed(2);  // ignored while paused
  EXPECT_EQ(host.stop, 2);
  driver.sourceResumed();  // only the source's own pause ends by a source
  EXPECT_EQ(driver.state(), RideState::Paused);
  driver.resume();
  EXPECT_EQ(driver.state(), RideState::Running);
  driver.departed(2);
  // After resuming, the ride goes on from the row the operator left, so departure 2 makes one step
  // and not two.
  EXPECT_EQ(host.stop, 3);
  EXPECT_EQ(source.told, QStringList({"started", "paused", "resumed"}));
}

TEST_F(RideDriverTest, APressDuringTheLampTestRunsAfterTheRouteIsSetAndIsNotLost) {
  host.rows = 6;
  host.speech = false;
  // This press arrives while setRoute still runs inside the driver's turn. The host queues it, so
  // the reset to row 1 comes first and cannot undo it.
  host.duringLampTest = [this] { host.operatorStepsForward(); };
  driver.start(QStringLiteral("7"));
  EXPECT_EQ(host.calls, QStringList({"route 7 section 1", "operator データ送り -> row 2"}));
}

TEST_F(RideDriverTest, ARouteThatCannotBeSetEndsTheRideWithAMessage) {
  host.routeProblem = QStringLiteral("指定した系統のデータがありません...");
  driver.start(QStringLiteral("99"));
  EXPECT_EQ(driver.state(), RideState::Idle);
  EXPECT_TRUE(driver.message().contains(QStringLiteral("99")));
  EXPECT_TRUE(driver.message().contains(host.routeProblem));
  EXPECT_TRUE(source.told.isEmpty());
  driver.departed(0);
  // The one call is the failed attempt itself. The ride never began, so neither the source nor a
  // later departure has any effect.
  EXPECT_EQ(host.calls.size(), 1);
}

TEST_F(RideDriverTest, AStoppedRideIgnoresDeparturesStillWaitingTheirTurn) {
  host.rows = 6;
  host.speech = false;
  driver.start(QStringLiteral("7"));
  // The outer action holds the turn, so the departure is queued while stop() takes effect at once.
  // The queued action must therefore check the state again when it finally runs.
  host.runInTurn([this] {
    driver.departed(0);  // waits for this turn
    driver.stop();
  });
  EXPECT_EQ(host.stop, 0);
  EXPECT_EQ(driver.state(), RideState::Idle);
  EXPECT_EQ(source.told, QStringList({"started", "stopped"}));
}

TEST_F(RideDriverTest, TheSourcesOwnPauseEndsWithGoodFixesAndKeepsItsNewestMessage) {
  driver.start(QStringLiteral("7"));
  driver.sourcePaused(QStringLiteral("no fix"));
  driver.sourcePaused(QStringLiteral("no fix for 9 s"));
  // A second pause from the source replaces the message without a new change of state.
  EXPECT_EQ(driver.message(), "no fix for 9 s");
  driver.resume();  // the window's resume does not override a lost receiver
  EXPECT_EQ(driver.state(), RideState::Paused);
  driver.sourceResumed();
  EXPECT_EQ(driver.state(), RideState::Running);
  EXPECT_TRUE(driver.message().isEmpty());
}

// The voice takes time: each entry 送り speaks sounds until the test ends it.
class RideDriverVoiceTest : public RideDriverTest {
 protected:
  void SetUp() override {
    RideDriverTest::SetUp();
    host.announcementsLast = true;
  }
};

TEST_F(RideDriverVoiceTest, TheOpeningIsHeardToItsEndBeforeTheFirstStopIsAnnounced) {
  host.rows = 4;
  // "ご乗車ありがとうございます。", "このバスは〇〇行きです。", then a stop each.
  host.linked = {false, false, true, true, true, false};
  driver.start(QStringLiteral("12"));
  driver.departed(0);  // right as the lamp test ends
  // The departure is remembered, not dropped. Each end of an entry then releases the next press:
  // entry 2 after entry 1, and the linked entry 3 after entry 2.
  EXPECT_EQ(host.calls, QStringList({"route 12 section 1", "送り 1 -> row 1"}));
  host.endAnnouncement();
  EXPECT_EQ(host.calls.last(), "送り 2 -> row 1");
  host.endAnnouncement();
  EXPECT_EQ(host.calls, QStringList({"route 12 section 1", "送り 1 -> row 1", "ended 1", "送り 2 -> row 1",
                                     "ended 2", "送り 3 -> row 2"}));
  // Waiting for the voice is not a pause, so the source hears nothing of it.
  EXPECT_EQ(source.told, QStringList({"started"}));
}

TEST_F(RideDriverVoiceTest, EntriesBetweenTwoStopsAreEachHeardWhole) {
  host.rows = 3;
  host.linked = {true, false, false, true};
  driver.start(QStringLiteral("5"));
  driver.departed(0);
  host.endAnnouncement();
  host.calls.clear();
  driver.departed(1);
  EXPECT_EQ(host.calls, QStringList({"送り 2 -> row 2"}));
  host.endAnnouncement();
  host.endAnnouncement();
  // Ends entry 4, the last one due; no further press follows and no callback may be left with the
  // host.
  host.endAnnouncement();
  EXPECT_EQ(host.calls, QStringList({"送り 2 -> row 2", "ended 2", "送り 3 -> row 2", "ended 3",
                                     "送り 4 -> row 3", "ended 4"}));
  EXPECT_FALSE(host.waitingForTheEnd());
}

TEST_F(RideDriverVoiceTest, TheNextDepartureBringsTheBoardUpToTheBusAtOnce) {
  host.rows = 4;
  host.linked = {false, true, false, true, true, false};
  driver.start(QStringLiteral("8"));
  driver.departed(0);  // waits for the opening
  driver.departed(1);  // the bus is on: the opening is cut, stop 2 passed silently
  // Departure 0 was still waiting for the opening when departure 1 came. Entries 2 and 3 are
  // skipped without sound to catch up, and only entry 4, for the stop now ahead, is spoken.
  EXPECT_EQ(host.calls, QStringList({"route 8 section 1", "送り 1 -> row 1", "skip 2 -> row 2",
                                     "skip 3 -> row 2", "送り 4 -> row 3"}));
  EXPECT_EQ(host.stop, 2);
  EXPECT_EQ(host.pos, 4);  // where a spoken ride leaves it
  host.endAnnouncement();
  driver.departed(2);
  EXPECT_EQ(host.calls.last(), "送り 5 -> row 4");
  // The farewell waits for the last stop's announcement.
  driver.arrivedAtEnd();
  // The ride counts as finished at once, although its farewell is still to be spoken.
  EXPECT_EQ(driver.state(), RideState::Finished);
  EXPECT_EQ(host.calls.last(), "送り 5 -> row 4");
  host.endAnnouncement();
  EXPECT_EQ(host.calls.last(), "送り 6 -> row 4");
}

TEST_F(RideDriverVoiceTest, ArrivingWhileTheLastStopWaitsShowsItThenTheFarewell) {
  host.rows = 3;
  host.linked = {true, false, true, false};
  driver.start(QStringLiteral("8"));
  driver.departed(0);
  driver.departed(1);  // the line between the stops, then the last stop waits for it
  driver.arrivedAtEnd();
  EXPECT_EQ(host.calls,
            QStringList({"route 8 section 1", "送り 1 -> row 2", "送り 2 -> row 2", "送り 3 -> row 3"}));
  host.endAnnouncement();
  EXPECT_EQ(host.calls.last(), "送り 4 -> row 3");
}

TEST_F(RideDriverVoiceTest, LeavingAStopCutsItsOwnAnnouncementButNotTheLinesAfterIt) {
  host.rows = 4;
  host.linked = {true, false, true, true, false};
  driver.start(QStringLiteral("8"));
  driver.departed(0);
  // Still announcing the stop the bus has now left: out of date, cut at once;
  // the line between the stops is then heard whole before the next stop's.
  driver.departed(1);
  // No "ended 1" is recorded, which shows that entry 2 was pressed over the voice still sounding.
  EXPECT_EQ(host.calls, QStringList({"route 8 section 1", "送り 1 -> row 2", "送り 2 -> row 2"}));
  host.endAnnouncement();
  EXPECT_EQ(host.calls, QStringList({"route 8 section 1", "送り 1 -> row 2", "送り 2 -> row 2", "ended 2",
                                     "送り 3 -> row 3"}));
  driver.departed(2);
  EXPECT_EQ(host.calls.last(), "送り 4 -> row 4");
}

TEST_F(RideDriverVoiceTest, AStoppedOrTakenOverRidePressesNothingWhenTheVoiceEnds) {
  host.rows = 4;
  host.linked = {false, true, true, true};
  driver.start(QStringLiteral("8"));
  driver.departed(0);
  driver.stop();
  host.endAnnouncement();
  // The end of the voice is recorded, but the departure that waited for it went with the stopped
  // ride.
  EXPECT_EQ(host.calls, QStringList({"route 8 section 1", "送り 1 -> row 1", "ended 1"}));

  driver.start(QStringLiteral("8"));
  driver.departed(0);
  driver.operatorTookOver();
  host.endAnnouncement();
  EXPECT_EQ(host.stop, 0);
  driver.resume();
  EXPECT_EQ(host.stop, 0);  // nothing was left due
  // The takeover dropped the waiting departure without stepping the board, so the same row can be
  // left again. The voice is silent by now and entry 2 is pressed at once.
  driver.departed(0);
  EXPECT_EQ(host.calls.last(), "送り 2 -> row 2");
}

TEST_F(RideDriverVoiceTest, AUserPauseHoldsThePressesUntilResumed) {
  host.rows = 4;
  host.linked = {false, true, true, true};
  driver.start(QStringLiteral("8"));
  driver.departed(0);
  driver.pause();
  host.endAnnouncement();
  EXPECT_EQ(host.stop, 0);
  // Unlike a takeover, a pause keeps the waiting departure. The opening ended in the meantime, so
  // resuming presses entry 2 straight away.
  driver.resume();
  EXPECT_EQ(host.calls.last(), "送り 2 -> row 2");
}

TEST_F(RideDriverTest, StopsPassedUnseenAreSteppedSilentlyAndTheLastIsAnnounced) {
  // An opening line, four stops with a line between the second and the
  // third, a farewell.
  const std::vector<bool> linked = {false, true, true, false, true, true, false};
  host.rows = 5;
  host.linked = linked;
  driver.start(QStringLiteral("9"));
  host.calls.clear();
  // Rows 0 to 2 were left in one go. Entries 2 and 3 belong to stops already passed and are
  // skipped; entry 4, the line before the stop ahead, is spoken together with entry 5.
  driver.departed(2, RideCatchUp::LastOnly);
  EXPECT_EQ(host.calls,
            QStringList({"skip 2 -> row 2", "skip 3 -> row 3", "送り 4 -> row 3", "送り 5 -> row 4"}));

  // The same ride announcing each stop ends at the same place.
  RecordingRideHost spokenHost;
  spokenHost.rows = 5;
  spokenHost.linked = linked;
  RideDriver spoken(spokenHost);
  spoken.start(QStringLiteral("9"));
  for (int r = 0; r <= 2; ++r) spoken.departed(r);
  // Both rides end at entry 5 and row 4. Skipping has to move the entries along with the board, or
  // later departures would announce the wrong stop.
  EXPECT_EQ(host.pos, spokenHost.pos);
  EXPECT_EQ(host.stop, spokenHost.stop);

  // From there on the ride goes as usual.
  driver.departed(3);
  EXPECT_EQ(host.calls.last(), "送り 6 -> row 5");
  // Without the voice the steps are data steps either way.
  RecordingRideHost dataHost;
  dataHost.rows = 5;
  dataHost.speech = false;
  RideDriver data(dataHost);
  data.start(QStringLiteral("9"));
  // Catching up still takes one data step per row, three here, as there is no announcement to
  // leave out.
  data.departed(2, RideCatchUp::LastOnly);
  EXPECT_EQ(dataHost.calls, QStringList({"route 9 section 1", "データ送り -> row 2", "データ送り -> row 3",
                                         "データ送り -> row 4"}));
}

}  // namespace
}  // namespace dez4
