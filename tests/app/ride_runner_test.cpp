// The automatic ride on the real control panel: a trip of an imported feed
// played by the clock (the clock seam's, moved by the test), the 運行
// window's messages, the operator taking over, and the command line.
#include "app/panel_ride_host.h"
#include "ride/ride_runner.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTextStream>
#include <QTimeZone>
#include <QTreeWidget>

#include "app/ride_option.h"
#include "app/ride_window.h"
#include "app/tape_group.h"
#include "platform/cp932.h"
#include "sound/broadcast_data.h"
#include "tests/app/control_panel_fixture.h"
#include "tests/sound/tape_fakes.h"
#include "tools/dez4_data_commands.h"

namespace dez4::test {
namespace {

// Kept at file level because the fixture hands its address to the base class constructor, which
// runs before any member of the fixture exists. The constructor empties it, so no test sees the
// lines of an earlier one.
QStringList engineLog;

class RideRunnerTest : public ControlPanelTest {
 protected:
  RideRunnerTest() : ControlPanelTest(loggingFakeEngines(&engineLog)) {
    engineLog.clear();
    settings.setText(QStringLiteral("BroadcastDataFolder"), dir.path());
    QElapsedTimer timer;
    timer.start();
    // The announcement group becomes ready while events are processed, so the loop pumps them
    // until the title says so. It gives up after five seconds without failing, and the test then
    // goes on with the panel as it is.
    while (panel.grpM_Tape()->title() != QStringLiteral("音合使用可") && timer.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Monday 21 December 2026, 06:00 in Japan, where the sample feed runs.
    system.setNow(QDateTime(QDate(2026, 12, 21), QTime(6, 0), QTimeZone("Asia/Tokyo")));
  }

  // The sample feed imported into the fare data folder, as dez4-data does it.
  void importSample() {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = runDez4Data({QStringLiteral("import-gtfs"), QStringLiteral(DEZ4_SAMPLES "/gtfs"),
                                  QStringLiteral("--out"), dir.path()},
                                 o, e);
    e.flush();
    // A failed ASSERT here leaves only this helper: the calling test is marked as failed but runs
    // on.
    ASSERT_EQ(code, 0) << err.toStdString();
  }

  // Keeps the lines the engines were told to speak, in order, and drops other log entries. The
  // prefix "speak:" is six characters long, so "speak:abc" gives "abc".
  QStringList spoken() const {
    QStringList out;
    for (const QString &e : engineLog)
      if (e.startsWith(QStringLiteral("speak:"))) out.append(e.mid(6));
    return out;
  }

  // Moves the clock on in steps, letting the ride do what is due, and writes
  // down every row the board comes to with the clock's time.
  void runClock(qint64 forMs, qint64 stepMs = 50) {
    // The clock moves by whole steps, so a forMs that is no multiple of stepMs is rounded up: 120
    // ms in steps of 50 moves it 150. Choose a step that divides the time wherever a test checks
    // an exact moment.
    for (qint64 t = 0; t < forMs; t += stepMs) {
      // From the clock as it stands: the lamp test's pause has moved it on.
      system.setNow(currentDateTime().addMSecs(stepMs));
      runner.poll();
      // CurrentStop counts from 0 and rows from 1, hence the + 1. A row is written down only when
      // it differs from the last one, and a row passed within a single poll would not show. The
      // isEmpty test comes first because last() needs an entry.
      if (rows.isEmpty() || rows.last() != route().CurrentStop + 1) rows << route().CurrentStop + 1;
    }
  }

  PanelRideHost rideHost{panel.commands(), panel.tapeGroup()};
  RideRunner runner{rideHost, settings};
  QList<int> rows;

  // Moves the clock only to the moments the runner's timer is set for and
  // lets it fire there, as the event loop does: a ride whose timer is not
  // set stands still, whatever is due.
  void runByTimer(qint64 forMs) {
    const QDateTime end = currentDateTime().addMSecs(forMs);
    for (int fired = 0; fired < 100'000; ++fired) {
      const qint64 wake = runner.wakeAtMs();
      if (wake < 0 || wake > end.toMSecsSinceEpoch()) break;
      const qint64 now = currentDateTime().toMSecsSinceEpoch();
      system.setNow(currentDateTime().addMSecs(std::max<qint64>(0, wake - now)));
      runner.poll();
      if (rows.isEmpty() || rows.last() != route().CurrentStop + 1) rows << route().CurrentStop + 1;
    }
    system.setNow(end);
  }
};

TEST_F(RideRunnerTest, AnImportedTripPlaysAt60xFromFirstStopToLastWithItsAnnouncements) {
  importSample();
  ASSERT_TRUE(runner.loadRoute(QStringLiteral("1"))) << runner.message().toStdString();
  ASSERT_TRUE(runner.playTrip(QStringLiteral("M1-0700"), 60)) << runner.message().toStdString();
  // 07:04 to 07:24 is 20 minutes: 20 seconds at 60x.
  runClock(25'000);
  EXPECT_EQ(rows, QList<int>({2, 3, 4, 5, 6}));  // the first departure came at once
  EXPECT_EQ(runner.driver().state(), RideState::Finished);
  // Every announcement of the route once, in order: the opening line before
  // the first departure, one a stop, the closing line at the terminus. The
  // approach lines are passed: a ride by the timetable does not know where the bus is.
  const BroadcastFileRead tape = readBroadcastFile(dir.filePath(QStringLiteral("1tp.csv")));
  ASSERT_EQ(tape.outcome, BroadcastFileRead::Outcome::Loaded);
  QStringList expected;
  int approachLines = 0;
  for (const BroadcastEntry &entry : tape.entries)
    if (entry.LinkFlag == kApproachLinkFlag)
      ++approachLines;
    else
      expected << entry.Text;
  EXPECT_GE(expected.size(), 6);
  EXPECT_EQ(approachLines, 5);
  EXPECT_EQ(spoken(), expected);
  EXPECT_EQ(runner.clockText(), QStringLiteral("07:24:00"));
  EXPECT_EQ(route().RouteNo, QStringLiteral("1"));
  EXPECT_EQ(route().SectionNo, 1);
}

// Checks the moment of a step from both sides. After 3,950 ms the trip stands 237 seconds on, at
// 09:07:57, and the bus is still on its way; the last 50 ms add three seconds and reach 09:08:00.
TEST_F(RideRunnerTest, EachStepLandsOnItsScaledTime) {
  importSample();
  ASSERT_TRUE(runner.loadRoute(QStringLiteral("1")));
  ASSERT_TRUE(runner.playTrip(QStringLiteral("M1-0900"), 60));
  // Four minutes between stops: four seconds at 60x.
  runClock(3'950);
  EXPECT_EQ(route().CurrentStop, 1);
  runClock(50);
  EXPECT_EQ(route().CurrentStop, 2);
  EXPECT_EQ(runner.clockText(), QStringLiteral("09:08:00"));
}

TEST_F(RideRunnerTest, AStopButtonPressedByHandPausesTheRideAndResumeGoesOn) {
  importSample();
  ASSERT_TRUE(runner.loadRoute(QStringLiteral("1")));
  ASSERT_TRUE(runner.playTrip(QStringLiteral("M1-0700"), 60));
  click(panel.Command2(1));
  // No poll comes between playTrip and this press, so standing at 2 after one press shows that
  // playTrip itself made the first departure, from 0 to 1. The press then adds one more.
  EXPECT_EQ(route().CurrentStop, 2);
  EXPECT_EQ(runner.driver().state(), RideState::Paused);
  EXPECT_TRUE(runner.message().contains(QStringLiteral("手動"))) << runner.message().toStdString();
  // Ten seconds are ten minutes of the trip, enough for two further stops four minutes apart, so
  // an unchanged stop shows that the pause holds.
  runClock(10'000);
  EXPECT_EQ(route().CurrentStop, 2);
  runner.resume();
  // The full trip lasts 20 seconds at 60x, so this is long enough wherever the ride takes up
  // again.
  runClock(20'000);
  EXPECT_EQ(route().CurrentStop, 5);
  EXPECT_EQ(runner.driver().state(), RideState::Finished);
}

// A ride paused in the window, or by a stop button pressed by hand, goes on
// after 「再開」 to the terminus, at every speed and with or without voice:
// the timer that was asleep while paused is set again.
struct ResumeCase {
  const char *name;
  RideRunner::Mode mode;
  int speed;
  enum class Hold { Window, StepForward, StepBack } hold;
  bool voice;
};

class RideResumeTest : public RideRunnerTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(RideResumeTest, TheBoardMovesAgainAfterResumeUpToTheTerminus) {
  const ResumeCase &c = GetParam();
  importSample();
  QTemporaryDir silent;
  if (!c.voice) settings.setText(QStringLiteral("BroadcastDataFolder"), silent.path());
  ASSERT_TRUE(runner.loadRoute(QStringLiteral("1")));
  if (c.mode == RideRunner::Mode::Trip) {
    ASSERT_TRUE(runner.playTrip(QStringLiteral("M1-0700"), c.speed));
    runByTimer(10'000);
  } else {
    ASSERT_TRUE(runner.followClock(false));
    runByTimer(64 * 60'000 + 10'000);  // 06:00 to 07:04:10, the trip under way
  }
  ASSERT_EQ(runner.driver().state(), RideState::Running);
  ASSERT_EQ(panel.cmdTapeNext()->isEnabled(), c.voice);
  const int before = route().CurrentStop;
  switch (c.hold) {
    case ResumeCase::Hold::Window:
      runner.pause();
      break;
    case ResumeCase::Hold::StepForward:
      click(panel.Command2(1));
      break;
    case ResumeCase::Hold::StepBack:
      click(panel.Command2(0));
      break;
  }
  ASSERT_EQ(runner.driver().state(), RideState::Paused);
  runByTimer(6'000);
  EXPECT_EQ(route().CurrentStop, before + (c.hold == ResumeCase::Hold::StepForward ? 1
                                           : c.hold == ResumeCase::Hold::StepBack  ? -1
                                                                                   : 0));
  runner.resume();
  EXPECT_EQ(runner.driver().state(), RideState::Running);
  // The timer wakes the ride at the next departure (every four minutes of
  // the trip; a clock ride also wakes each minute on the way), and the board
  // steps there.
  const auto atDeparture = [this] {
    const QTime t = QTime::fromString(runner.clockText(), QStringLiteral("HH:mm:ss"));
    return t.second() == 0 && t.minute() % 4 == 0;
  };
  for (int wakes = 0; wakes < 10 && !(wakes > 0 && atDeparture()); ++wakes) {
    const qint64 wake = runner.wakeAtMs();
    ASSERT_GE(wake, 0) << "no wake after " << wakes;
    system.setNow(currentDateTime().addMSecs(wake - currentDateTime().toMSecsSinceEpoch()));
    runner.poll();
  }
  EXPECT_TRUE(atDeparture()) << runner.clockText().toStdString();
  if (c.hold == ResumeCase::Hold::StepBack) {
    // Two stops behind the bus: one step at the departure and the next half
    // a second later, never both within one frame.
    EXPECT_EQ(route().CurrentStop, before);
    const qint64 shown = currentDateTime().toMSecsSinceEpoch();
    ASSERT_EQ(runner.wakeAtMs(), shown + RideDriver::kShortestStopMs);
    system.setNow(currentDateTime().addMSecs(RideDriver::kShortestStopMs));
    runner.poll();
  }
  EXPECT_EQ(route().CurrentStop, before + 1);
  rows.clear();
  // The rest of the trip at its speed, and as long again.
  runByTimer(2 * 20 * 60'000 / (c.mode == RideRunner::Mode::Trip ? c.speed : 1));
  EXPECT_EQ(route().CurrentStop, 5) << rows.size();
  EXPECT_EQ(runner.driver().state(), RideState::Finished);
  EXPECT_TRUE(messages.empty());
}

using Hold = ResumeCase::Hold;
constexpr RideRunner::Mode kTrip = RideRunner::Mode::Trip, kClock = RideRunner::Mode::Clock;
INSTANTIATE_TEST_SUITE_P(
    EveryMode, RideResumeTest,
    ::testing::Values(ResumeCase{"Trip60Paused", kTrip, 60, Hold::Window, false},
                      ResumeCase{"Trip60PausedVoice", kTrip, 60, Hold::Window, true},
                      ResumeCase{"Trip60StepForward", kTrip, 60, Hold::StepForward, false},
                      ResumeCase{"Trip60StepForwardVoice", kTrip, 60, Hold::StepForward, true},
                      ResumeCase{"Trip60StepBack", kTrip, 60, Hold::StepBack, false},
                      ResumeCase{"Trip60StepBackVoice", kTrip, 60, Hold::StepBack, true},
                      ResumeCase{"Trip10Paused", kTrip, 10, Hold::Window, false},
                      ResumeCase{"Trip10PausedVoice", kTrip, 10, Hold::Window, true},
                      ResumeCase{"Trip10StepForwardVoice", kTrip, 10, Hold::StepForward, true},
                      ResumeCase{"Trip10StepBack", kTrip, 10, Hold::StepBack, false},
                      ResumeCase{"ClockPaused", kClock, 1, Hold::Window, false},
                      ResumeCase{"ClockPausedVoice", kClock, 1, Hold::Window, true},
                      ResumeCase{"ClockStepForward", kClock, 1, Hold::StepForward, false},
                      ResumeCase{"ClockStepBackVoice", kClock, 1, Hold::StepBack, true}),
    [](const ::testing::TestParamInfo<ResumeCase> &info) { return std::string(info.param.name); });

// The lead-in: at 60x the trip's clock waits for the opening to be heard
// whole, and then its timer wakes it for every departure.
TEST_F(RideRunnerTest, ATripAt60xStartsItsClockOnceTheOpeningHasBeenHeard) {
  importSample();
  ASSERT_TRUE(runner.loadRoute(QStringLiteral("1")));
  auto &engine = dynamic_cast<FakeSpeechEngine &>(*panel.tapeGroup().tape().engine());
  engine.speakingLasts = true;
  ASSERT_TRUE(runner.playTrip(QStringLiteral("M1-0700"), 60));
  ASSERT_EQ(spoken().size(), 1);  // the opening, still sounding
  runByTimer(10'000);
  EXPECT_EQ(route().CurrentStop, 0);
  EXPECT_EQ(runner.clockText(), QStringLiteral("07:04:00"));
  engine.statusValue = 0;  // the opening ends; the panel's next look finds it so
  QElapsedTimer look;
  look.start();
  while (route().CurrentStop == 0 && look.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(route().CurrentStop, 1);
  engine.speakingLasts = false;
  runByTimer(4'000);
  EXPECT_EQ(route().CurrentStop, 2);
  EXPECT_EQ(runner.clockText(), QStringLiteral("07:08:00"));
  runByTimer(20'000);
  EXPECT_EQ(runner.driver().state(), RideState::Finished);
}

// Nothing is due while paused, so the timer stops; resume sets it again and
// the ride goes on by the event loop alone.
TEST_F(RideRunnerTest, AfterResumeTheTimerWakesTheRideWithoutAnyoneAskingIt) {
  importSample();
  ASSERT_TRUE(runner.loadRoute(QStringLiteral("1")));
  ASSERT_TRUE(runner.playTrip(QStringLiteral("M1-0700"), 60));
  // Just before the second stop is left: four minutes of the trip, 4 s at 60x.
  runClock(3'900);
  const int stop = route().CurrentStop;
  runner.pause();
  runner.poll();  // nothing due: the timer stops
  runner.resume();
  // The clock goes on with the event loop; nobody calls poll().
  const QDateTime resumed = currentDateTime();
  QElapsedTimer t;
  t.start();
  while (route().CurrentStop == stop && t.elapsed() < 2000) {
    system.setNow(resumed.addMSecs(t.elapsed()));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  EXPECT_EQ(route().CurrentStop, stop + 1);
}

TEST_F(RideRunnerTest, BadRideDataIsAMessageAndTheManualControlsKeepWorking) {
  writeNumberedRoute(QStringLiteral("7.hy3"), 3);
  // The file is closed when the lambda returns, so its bytes are on disk before loadRoute reads
  // them. Each call replaces the whole file.
  const auto writeRide = [this](const QByteArray &bytes) {
    QFile f(dir.filePath(QStringLiteral("7ride.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  // No ride file has been written yet, only the fare data.
  EXPECT_FALSE(runner.loadRoute(QStringLiteral("7")));
  EXPECT_TRUE(runner.message().contains(QStringLiteral("ありません"))) << runner.message().toStdString();

  writeRide(
      "dez4-ride,1\nstop,A,35,139,a\nstop,B,35.01,139,b\nstop,C,,,c\n"
      "trip,T0,WD,,,,,,,\n"
      "trip,T1,WD,,07:10:00,07:10:00,07:05:00,07:05:00,07:20:00,07:20:00\n"
      "trip,T2,WD,,07:00:00,07:00:00,07:05:00,07:05:00\n");
  EXPECT_FALSE(runner.loadRoute(QStringLiteral("7")));
  EXPECT_TRUE(runner.message().contains(QStringLiteral("7 行目"))) << runner.message().toStdString();

  // The same file without T2 loads. What is wrong with the remaining trips comes out only when one
  // is played: T0 has no times at all, and T1 leaves the first stop at 07:10 but reaches the
  // second at 07:05.
  writeRide(
      "dez4-ride,1\nstop,A,35,139,a\nstop,B,35.01,139,b\nstop,C,,,c\n"
      "trip,T0,WD,,,,,,,\n"
      "trip,T1,WD,,07:10:00,07:10:00,07:05:00,07:05:00,07:20:00,07:20:00\n");
  ASSERT_TRUE(runner.loadRoute(QStringLiteral("7")));
  EXPECT_FALSE(runner.playTrip(QStringLiteral("T0"), 60));
  EXPECT_TRUE(runner.message().contains(QStringLiteral("時刻がありません")))
      << runner.message().toStdString();
  EXPECT_FALSE(runner.playTrip(QStringLiteral("T1"), 60));
  EXPECT_TRUE(runner.message().contains(QStringLiteral("順序"))) << runner.message().toStdString();
  EXPECT_FALSE(runner.playTrip(QStringLiteral("便9"), 60));
  EXPECT_TRUE(runner.message().contains(QStringLiteral("便9")));
  // Stop C has no coordinates, which a clock ride can do without but a ride by position cannot.
  EXPECT_FALSE(runner.followGps(QString()));
  EXPECT_TRUE(runner.message().contains(QStringLiteral("位置がない"))) << runner.message().toStdString();
  // The failures above are told through the runner's own message, so no message box may have
  // opened.
  EXPECT_TRUE(messages.empty());

  // The panel is untouched and works by hand.
  setRoute(QStringLiteral("7"), QStringLiteral("1"));
  click(panel.Command2(1));
  EXPECT_EQ(route().CurrentStop, 1);
}

// The ride file lists two stops and the fare data has four rows. Loading accepts this; the
// mismatch is found when a trip is started, and the driver must then be idle with the board at its
// first stop.
TEST_F(RideRunnerTest, ARideFileThatDoesNotMatchTheFareDataStopsTheRide) {
  writeNumberedRoute(QStringLiteral("8.hy3"), 4);
  QFile f(dir.filePath(QStringLiteral("8ride.csv")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "dez4-ride,1\nstop,A,35,139,a\nstop,B,35.01,139,b\ntrip,T,WD,,07:00:00,07:00:00,07:05:00,07:05:00\n");
  f.close();
  ASSERT_TRUE(runner.loadRoute(QStringLiteral("8")));
  runner.playTrip(QStringLiteral("T"), 60);
  EXPECT_EQ(runner.driver().state(), RideState::Idle);
  EXPECT_TRUE(runner.message().contains(QStringLiteral("合いません"))) << runner.message().toStdString();
  EXPECT_EQ(route().CurrentStop, 0);
}

// Starts at 06:00 and takes the clock through the wait, the lead before departure and the whole
// trip. A ride is set up kClockRideLeadMs early, so it is already running at stop 0 before 07:04
// and leaves only when the lead is over. After the terminus the wait for 09:04 begins.
TEST_F(RideRunnerTest, FollowingTheClockShowsTheNextDepartureAndPlaysEachTripAtItsTime) {
  importSample();
  ASSERT_TRUE(runner.loadRoute(QStringLiteral("1")));
  ASSERT_TRUE(runner.followClock(false));
  EXPECT_TRUE(runner.message().contains(QStringLiteral("次の発車 07:04"))) << runner.message().toStdString();
  EXPECT_EQ(runner.driver().state(), RideState::Idle);
  // 06:00 to 07:04 less the lead, in one-second steps.
  runClock(64 * 60'000 - kClockRideLeadMs, 1000);
  EXPECT_EQ(runner.driver().state(), RideState::Running);
  EXPECT_EQ(route().CurrentStop, 0);
  runClock(kClockRideLeadMs, 1000);
  EXPECT_EQ(route().CurrentStop, 1);
  // The 20 minutes from 07:04 to 07:24. The lamp test's pause may have moved the clock a little
  // further on, which takes it past the arrival and not short of it.
  runClock(20 * 60'000, 1000);
  EXPECT_EQ(route().CurrentStop, 5);
  EXPECT_TRUE(runner.message().contains(QStringLiteral("次の発車 09:04"))) << runner.message().toStdString();
}

TEST_F(RideRunnerTest, TheClockFollowsTheTimetablesZoneOnAComputerSetToAnother) {
  // A computer at an exhibition in Los Angeles: Sunday 14:00 there is Monday
  // 07:00 in Tokyo, where the sample's weekday trips run at 07:04.
  const QByteArray savedZone = qgetenv("TZ");
  qputenv("TZ", "America/Los_Angeles");
  const auto restore = qScopeGuard([&] {
    if (savedZone.isNull())
      qunsetenv("TZ");
    else
      qputenv("TZ", savedZone);
  });
  // 22:00 UTC on the 20th is 14:00 the same day in Los Angeles, eight hours behind, and 07:00 on
  // the 21st in Tokyo, nine hours ahead.
  system.setNow(QDateTime(QDate(2026, 12, 20), QTime(22, 0), QTimeZone::utc()).toLocalTime());
  // The test means something only while the computer's date differs from Tokyo's. By the
  // computer's own date the day would be a Sunday, not the Monday on which the trips run.
  ASSERT_EQ(currentDateTime().date(), QDate(2026, 12, 20));
  importSample();
  ASSERT_TRUE(runner.loadRoute(QStringLiteral("1")));
  ASSERT_TRUE(runner.followClock(false)) << runner.message().toStdString();
  EXPECT_TRUE(runner.message().contains(QStringLiteral("次の発車 07:04"))) << runner.message().toStdString();
  EXPECT_EQ(runner.clockText(), QStringLiteral("07:00:00"));
  EXPECT_TRUE(runner.tripText().contains(QStringLiteral("Asia/Tokyo（UTC+09:00）")))
      << runner.tripText().toStdString();
  runClock(4 * 60'000 - kClockRideLeadMs, 1000);
  EXPECT_EQ(runner.driver().state(), RideState::Running);
  runClock(kClockRideLeadMs, 1000);
  EXPECT_EQ(route().CurrentStop, 1);
}

// Drives the ride through the window's own buttons. The test picks no trip in the list, yet the
// start button must run one, and each button is checked to be usable in the state where it is
// needed.
TEST_F(RideRunnerTest, TheWindowListsTripsByFirstDepartureAndShowsMessagesInItself) {
  importSample();
  RideWindow window(runner);
  window.showRoute(QStringLiteral("1"));
  ASSERT_EQ(window.tripList()->topLevelItemCount(), 2);
  EXPECT_EQ(window.tripList()->topLevelItem(0)->text(0), QStringLiteral("07:04"));
  EXPECT_EQ(window.tripList()->topLevelItem(0)->text(4), QStringLiteral("平日"));
  EXPECT_EQ(window.tripList()->topLevelItem(1)->text(2), QStringLiteral("M1-0900"));
  // Found by the value stored with the entry, so the wording of the list can change freely.
  window.speedBox()->setCurrentIndex(window.speedBox()->findData(60));
  click(window.startButton());
  EXPECT_EQ(runner.driver().state(), RideState::Running);
  EXPECT_TRUE(window.pauseButton()->isEnabled());
  click(window.pauseButton());
  EXPECT_EQ(runner.driver().state(), RideState::Paused);
  EXPECT_TRUE(window.resumeButton()->isEnabled());
  window.showRoute(QStringLiteral("99"));
  EXPECT_TRUE(window.messageLabel()->text().contains(QStringLiteral("99")))
      << window.messageLabel()->text().toStdString();
  EXPECT_TRUE(messages.empty());
}

TEST(RideOptionTest, TheCommandLineNamesARouteAndOneSource) {
  // One command line and what should come of it. rest is what must remain for the program's other
  // options once the ride's own are taken out; it is compared only for good lines.
  struct Case {
    QStringList args;
    bool good;
    QStringList rest;
  } cases[] = {
      {{"--ride", "1", "--trip", "平日-0700", "--speed", "60"}, true, {}},
      {{"--ride", "12", "--clock", "--loop", "--serve", "8080"}, true, {"--serve", "8080"}},
      {{"--ride", "3", "--gps"}, true, {}},
      {{"--ride", "3", "--gps", "127.0.0.1:2948"}, true, {}},
      {{"--serve", "8080"}, true, {"--serve", "8080"}},
      {{"--ride", "1"}, false, {}},
      {{"--ride", "1", "--trip", "T", "--clock"}, false, {}},
      {{"--ride", "1", "--trip", "T", "--speed", "3"}, false, {}},
      {{"--ride", "1", "--clock", "--speed", "60"}, false, {}},
      {{"--ride", "1", "--trip", "T", "--loop"}, false, {}},
      {{"--trip", "T"}, false, {}},
      {{"--ride", "abc", "--clock"}, false, {}},
      {{"--ride", "--clock"}, false, {}},
  };
  // The bad lines cover a route without a source, two sources at once, a speed not on offer, a
  // speed with the clock, a loop with a single trip, a trip without a route, a route that is no
  // number and a missing route number.
  for (Case &c : cases) {
    // takeRideOption removes what it understands from the list it is given, so it gets a copy and
    // c.args stays whole for the failure text.
    QStringList args = c.args;
    const RideOption option = takeRideOption(args);
    EXPECT_EQ(option.usageError.isEmpty(), c.good) << c.args.join(' ').toStdString();
    if (c.good) {
      EXPECT_EQ(args, c.rest) << c.args.join(" ").toStdString();
    }
  }
  QStringList args{"--ride", "1", "--trip", "平日-0700", "--speed", "30"};
  const RideOption option = takeRideOption(args);
  EXPECT_EQ(option.trip, QStringLiteral("平日-0700"));
  EXPECT_EQ(option.speed, 30);
  EXPECT_EQ(option.source, RideOption::Source::Trip);
}

}  // namespace
}  // namespace dez4::test
