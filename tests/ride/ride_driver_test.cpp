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
  driver.start(QStringLiteral("12"));
  EXPECT_EQ(host.calls, QStringList({"route 12 section 1", "送り 1 -> row 1", "送り 2 -> row 1"}));
  EXPECT_EQ(driver.state(), RideState::Running);
  EXPECT_EQ(source.told, QStringList({"started"}));
}

TEST_F(RideDriverTest, EachDepartureStepsTheBoardExactlyOnceUpToTheLastRow) {
  host.rows = 4;
  host.linked = {false, true, true, true, false};
  driver.start(QStringLiteral("12"));
  host.calls.clear();
  for (int r = 0; r < 6; ++r) driver.departed(r);
  EXPECT_EQ(host.calls, QStringList({"送り 2 -> row 2", "送り 3 -> row 3", "送り 4 -> row 4"}));
  driver.arrivedAtEnd();
  EXPECT_EQ(host.calls.last(), "送り 5 -> row 4");  // the farewell, at the terminus
  EXPECT_EQ(driver.state(), RideState::Finished);
}

TEST_F(RideDriverTest, WithoutSpeechOrBroadcastDataADepartureIsADataStep) {
  struct Case {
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
  driver.departed(1);
  EXPECT_EQ(host.calls,
            QStringList({"route 5 section 1", "送り 1 -> row 2", "送り 2 -> row 2", "送り 3 -> row 3"}));
}

TEST_F(RideDriverTest, TheTapeRunningOutFallsBackToADataStep) {
  host.rows = 4;
  host.linked = {true};
  driver.start(QStringLiteral("5"));
  driver.departed(0);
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
  EXPECT_EQ(host.calls.size(), 3);
}

TEST_F(RideDriverTest, AStopButtonPressedByHandPausesTheRideUntilResumed) {
  host.rows = 6;
  host.speech = false;
  driver.start(QStringLiteral("7"));
  driver.departed(0);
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
  EXPECT_EQ(host.stop, 3);
  EXPECT_EQ(source.told, QStringList({"started", "paused", "resumed"}));
}

TEST_F(RideDriverTest, APressDuringTheLampTestRunsAfterTheRouteIsSetAndIsNotLost) {
  host.rows = 6;
  host.speech = false;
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
  EXPECT_EQ(host.calls.size(), 1);
}

TEST_F(RideDriverTest, AStoppedRideIgnoresDeparturesStillWaitingTheirTurn) {
  host.rows = 6;
  host.speech = false;
  driver.start(QStringLiteral("7"));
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
  EXPECT_EQ(driver.message(), "no fix for 9 s");
  driver.resume();  // the window's resume does not override a lost receiver
  EXPECT_EQ(driver.state(), RideState::Paused);
  driver.sourceResumed();
  EXPECT_EQ(driver.state(), RideState::Running);
  EXPECT_TRUE(driver.message().isEmpty());
}

}  // namespace
}  // namespace dez4
