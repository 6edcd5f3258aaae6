// The ride driver on the real control panel and its announcements, with a
// speech engine that sounds until the test lets it fall silent: the opening
// is heard whole before the first stop's line, and stops passed unseen leave
// the announcements where a spoken ride leaves them.
#include "app/panel_ride_host.h"

#include <QElapsedTimer>
#include <QTextStream>

#include "app/tape_group.h"
#include "ride/ride_driver.h"
#include "tests/app/control_panel_fixture.h"
#include "tests/support/sound_test_files.h"
#include "tests/sound/tape_fakes.h"
#include "tools/dez4_data_commands.h"

namespace dez4::test {
namespace {

QStringList voiceLog;

class PanelRideHostTest : public ControlPanelTest {
 protected:
  PanelRideHostTest() : ControlPanelTest(loggingFakeEngines(&voiceLog)) {
    voiceLog.clear();
    settings.setText(QStringLiteral("BroadcastDataFolder"), dir.path());
    QElapsedTimer timer;
    timer.start();
    while (panel.grpM_Tape()->title() != QStringLiteral("音合使用可") && timer.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The sample feed: route 1, an opening line, five stops, a closing line.
    QString out, err;
    QTextStream o(&out), e(&err);
    EXPECT_EQ(runDez4Data({QStringLiteral("import-gtfs"), QStringLiteral(DEZ4_SAMPLES "/gtfs"),
                           QStringLiteral("--out"), dir.path()},
                          o, e),
              0);
  }

  FakeSpeechEngine &engine() { return dynamic_cast<FakeSpeechEngine &>(*panel.tapeGroup().tape().engine()); }
  int tapePos() { return panel.tapeGroup().tape().TapePos(); }
  QStringList spoken() const {
    QStringList out;
    for (const QString &e : voiceLog)
      if (e.startsWith(QStringLiteral("speak:"))) out.append(e.mid(6));
    return out;
  }
  // The voice falls silent and the host's next look finds it so.
  void voiceEnds() {
    engine().statusValue = 0;
    host.pollVoice();
  }

  // A pre-announcement sound of the given length before every line, played
  // synchronously.
  void chimeBeforeEveryLine(double seconds) {
    QFile chime(dir.filePath(QStringLiteral("chime.wav")));
    ASSERT_TRUE(chime.open(QIODevice::WriteOnly));
    chime.write(sineWav(660, seconds));
    chime.close();
    settings.setText(QStringLiteral("PreBroadcastSound"), chime.fileName());
    settings.setSelected(QStringLiteral("PreBroadcastAlways"), true);
    settings.setSelected(QStringLiteral("PreBroadcastSync"), true);
  }
  // Lets the event loop run until the lines spoken number `count` (bounded).
  void waitForLines(int count) {
    QElapsedTimer timer;
    timer.start();
    while (spoken().size() < count && timer.elapsed() < 10'000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  static bool chimeSounding() { return mdlSndAPI::isPlaying(QStringLiteral("S3")); }

  PanelRideHost host{panel.commands(), panel.tapeGroup()};
  RideDriver driver{host};
};

const QString kOpening = QStringLiteral("ご乗車ありがとうございます。このバスは、山手台行きです。");
const QString kFirstStop = QStringLiteral("次は、役場前です。");

TEST_F(PanelRideHostTest, TheOpeningIsHeardToItsEndBeforeTheFirstStopsLineStarts) {
  engine().speakingLasts = true;  // each line sounds until the test ends it
  driver.start(QStringLiteral("1"));
  ASSERT_EQ(driver.state(), RideState::Running) << driver.message().toStdString();
  driver.departed(0);  // at once, as the lamp test ends
  EXPECT_EQ(spoken(), QStringList({kOpening}));
  EXPECT_EQ(route().CurrentStop, 0);
  host.pollVoice();  // still speaking: nothing yet
  EXPECT_EQ(spoken(), QStringList({kOpening}));
  voiceEnds();
  EXPECT_EQ(spoken(), QStringList({kOpening, kFirstStop}));
  EXPECT_EQ(route().CurrentStop, 1);
  EXPECT_EQ(tapePos(), 2);
}

TEST_F(PanelRideHostTest, StopsPassedUnseenLeaveTheTapeWhereASpokenRideLeavesIt) {
  driver.start(QStringLiteral("1"));
  for (int stop = 0; stop <= 3; ++stop) driver.departed(stop);
  const int spokenPos = tapePos(), spokenRow = route().CurrentStop;
  const QStringList spokenLines = spoken();
  click(panel.cmdTapeBack());  // 戻し by hand
  const int backPos = tapePos(), backRow = route().CurrentStop;
  const QString backLine = spoken().last();

  driver.start(QStringLiteral("1"));
  voiceLog.clear();
  driver.departed(3, RideCatchUp::LastOnly);
  EXPECT_EQ(spoken(), QStringList({spokenLines.last()}));  // the last stop's line only
  EXPECT_EQ(tapePos(), spokenPos);
  EXPECT_EQ(route().CurrentStop, spokenRow);
  click(panel.cmdTapeBack());
  EXPECT_EQ(tapePos(), backPos);
  EXPECT_EQ(route().CurrentStop, backRow);
  EXPECT_EQ(spoken().last(), backLine);
  EXPECT_EQ(spokenRow, 4);
}

// The ride's 送り returns while its synchronous chime sounds: the board has
// stepped already, the line comes when the chime has ended, and the ride
// waits for both before its next press.
TEST_F(PanelRideHostTest, TheRidesChimeHoldsNothingAndItsLineFollowsIt) {
  chimeBeforeEveryLine(0.6);
  driver.start(QStringLiteral("1"));
  ASSERT_EQ(driver.state(), RideState::Running) << driver.message().toStdString();
  EXPECT_TRUE(chimeSounding());
  EXPECT_TRUE(spoken().isEmpty());
  EXPECT_TRUE(host.announcing());
  driver.departed(0);  // the opening is heard whole first
  EXPECT_EQ(route().CurrentStop, 0);
  waitForLines(1);
  EXPECT_EQ(spoken(), QStringList({kOpening}));
  // The opening has ended: the first stop's chime starts and the board steps with it.
  QElapsedTimer timer;
  timer.start();
  while (route().CurrentStop == 0 && timer.elapsed() < 10'000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(route().CurrentStop, 1);
  EXPECT_TRUE(chimeSounding());
  EXPECT_EQ(spoken(), QStringList({kOpening}));
  waitForLines(2);
  EXPECT_EQ(spoken(), QStringList({kOpening, kFirstStop}));
  EXPECT_FALSE(chimeSounding());
}

// By hand, 送り still holds the panel until its synchronous chime has ended,
// and speaks after it, also after the ride has pressed it.
TEST_F(PanelRideHostTest, ByHandTheChimeIsStillPlayedSynchronously) {
  chimeBeforeEveryLine(0.3);
  driver.start(QStringLiteral("1"));
  waitForLines(1);
  ASSERT_EQ(spoken(), QStringList({kOpening}));
  driver.stop();
  click(panel.cmdTapeNext());
  EXPECT_FALSE(chimeSounding());
  EXPECT_EQ(spoken(), QStringList({kOpening, kFirstStop}));
  EXPECT_EQ(route().CurrentStop, 1);
}

}  // namespace
}  // namespace dez4::test
