// The stop request on the program's windows: off, the board is the board it
// always was; on, the lamp lights from the panel's menu, the Space bar on the
// board and a click on the lamp, sounds one chime on its own channel and one
// announcement, and the next stop advance puts it out.
#include "app/stop_request_feature.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "app/stop_lamp_view.h"
#include "app/stop_request_dialog.h"
#include "app/tape_group.h"
#include "platform/cp932.h"
#include "settings/own_setting_keys.h"
#include "stoprequest/stop_lamp_renderer.h"
#include "tests/app/control_panel_fixture.h"
#include "tests/sound/tape_fakes.h"
#include "tests/support/sound_test_files.h"

namespace dez4::test {
namespace {

// Stands outside the fixture because its address goes to the base class constructor, which runs
// before the fixture's own members exist. The fake engines append entries such as "speak:" plus
// the text, or "stop".
QStringList engineLog;

class StopRequestFeatureTest : public ControlPanelTest {
 protected:
  StopRequestFeatureTest() : ControlPanelTest(loggingFakeEngines(&engineLog)) {
    // The log outlives each fixture, so entries of the previous test are dropped before anything
    // is counted.
    engineLog.clear();
    settings.setText(QStringLiteral("BroadcastDataFolder"), dir.path());
    chime = dir.filePath(QStringLiteral("stop-request.wav"));
    writeFile(chime, sineWav(880, 0.05));
    // The chime file and its setting are in place before the feature is added, so the feature
    // finds both from its first moment.
    settings.own().setValue(own::kStopRequestChime, chime);
    feature = addStopRequest(board, panel, settings);
    QElapsedTimer timer;
    timer.start();
    // Runs the event loop until the tape group's title reports that it is ready, for 5000 ms at
    // most. When the time runs out the test goes on, and its own checks then have to fail.
    while (panel.grpM_Tape()->title() != QStringLiteral("音合使用可") && timer.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  // Goes through the settings store and not through the feature, so each test using it also needs
  // the feature to follow a changed setting by itself.
  void turnOn() { settings.own().setValue(own::kStopRequestOn, true); }
  bool lit() const { return feature->request().lit(); }
  // Counts entries equal to the whole string. An announcement with another text is not included,
  // so a test that changes the voice text has to count its own entry.
  int spokenRequests() const { return int(engineLog.count(QStringLiteral("speak:次、止まります。"))); }
  // Lets the chime end and the voice follow it.
  void letTheVoiceFollow() {
    // The limit of 5000 ms turns a voice that never starts into a failed count instead of a
    // hanging test.
    QElapsedTimer timer;
    timer.start();
    while (feature->voice().waiting() && timer.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  QString chime;
  StopRequestFeature *feature = nullptr;
};

TEST_F(StopRequestFeatureTest, off_theBoardIsPixelForPixelTheBoardWithoutIt) {
  // A second board and panel with settings of their own, to which the feature is never added, give
  // the reference picture. It is grabbed once and compared three times: while off, after the
  // ignored presses, and after switching on and off again.
  Settings plainSettings;
  Form1 plainBoard;
  frmCtl plainPanel{plainBoard, plainSettings};
  plainBoard.BlankAllSlots();
  plainBoard.show();
  board.move(plainBoard.pos());
  const QImage expected = plainBoard.grab().toImage();
  EXPECT_FALSE(feature->lamp()->isVisible());
  EXPECT_EQ(board.grab().toImage(), expected);
  // Presses do nothing while off.
  feature->requestEntry()->trigger();
  QTest::keyClick(&board, Qt::Key_Space);
  EXPECT_FALSE(lit());
  EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S5")), QString());
  EXPECT_EQ(board.grab().toImage(), expected);
  // On, then off again: the same board as before.
  turnOn();
  // An unlit lamp already changes the picture. Without this check the comparison after switching
  // off would also pass if switching on had drawn nothing.
  EXPECT_NE(board.grab().toImage(), expected);
  settings.own().setValue(own::kStopRequestOn, false);
  EXPECT_EQ(board.grab().toImage(), expected);
}

TEST_F(StopRequestFeatureTest, eachPlaceLightsTheLamp_withOneChimeAndOneAnnouncement) {
  turnOn();
  writeNumberedRoute(QStringLiteral("12.hy3"), 6);
  setRoute(QStringLiteral("00012"), QStringLiteral("1"));
  // The rectangle starts at the origin, so its centre is in the lamp's own coordinates, as
  // mouseClick expects, and not in the board's.
  const QPoint lampMiddle = QRect(QPoint(), StopLampRenderer::kSize).center();
  // Each entry pairs a name for the failure messages with a press. Every place takes one turn as
  // the first press, and then all three are pressed again while the lamp is lit.
  const std::vector<std::pair<const char *, std::function<void()>>> places = {
      {"menu", [this] { feature->requestEntry()->trigger(); }},
      {"space", [this] { QTest::keyClick(&board, Qt::Key_Space); }},
      {"lamp", [this, lampMiddle] { QTest::mouseClick(feature->lamp(), Qt::LeftButton, {}, lampMiddle); }},
  };
  for (const auto &[name, press] : places) {
    engineLog.clear();
    // The count of opened sounds keeps running through the rounds, so only its difference from
    // this value tells how many chimes a round caused.
    const int opened = mdlSndAPI::openedCount();
    ASSERT_FALSE(lit()) << name;
    press();
    EXPECT_TRUE(lit()) << name;
    EXPECT_TRUE(feature->lamp()->lit()) << name;
    EXPECT_TRUE(board.state().stopRequestLamp()) << name;
    // More presses from every place change nothing.
    for (const auto &[other, again] : places) again();
    EXPECT_EQ(mdlSndAPI::openedCount(), opened + 1) << name << ": one chime";
    EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S5")), chime) << name;
    // The announcement comes after the chime, so counting before this wait could find none.
    letTheVoiceFollow();
    EXPECT_EQ(spokenRequests(), 1) << name;
    EXPECT_FALSE(engineLog.contains(QStringLiteral("stop"))) << name << ": no announcement cut";
    // Each round also moves one stop on: 0 to 1, 2 and 3. With six stops the last is 5, so no
    // round reaches the end, where this click would leave the lamp lit.
    click(panel.Command2(1));
    EXPECT_FALSE(lit()) << name << ": データ送り puts it out";
    EXPECT_FALSE(feature->lamp()->lit()) << name;
    EXPECT_FALSE(board.state().stopRequestLamp()) << name;
  }
}

TEST_F(StopRequestFeatureTest, theLampShowsOnTheBoard_andStaysThroughStepsBackAndAtTheLastStop) {
  turnOn();
  writeNumberedRoute(QStringLiteral("12.hy3"), 3);
  setRoute(QStringLiteral("00012"), QStringLiteral("1"));
  const QRect lamp(StopRequestFeature::kLampAt, StopLampRenderer::kSize);
  // A point at half height near the left edge, in board coordinates. A lamp 80 pixels wide would
  // be sampled 80 / 8 + 2 = 12 pixels in.
  const QPoint face = lamp.topLeft() + QPoint(lamp.width() / 8 + 2, lamp.height() / 2);
  const QColor outColor = board.grab().toImage().pixelColor(face);
  feature->request().request();
  const QColor litColor = board.grab().toImage().pixelColor(face);
  // Bounds on the red part, not exact colours: the gap between 110 and 180 keeps lit and unlit
  // clearly apart.
  EXPECT_GT(litColor.red(), 180);
  EXPECT_LT(outColor.red(), 110);
  // データ戻し is no arrival.
  click(panel.Command2(1));
  // The step from stop 0 to 1 put the lamp out, so it is lit afresh before stepping back to 0.
  feature->request().request();
  click(panel.Command2(0));
  EXPECT_TRUE(lit());
  // At the last stop データ送り moves nowhere: the lamp stays lit.
  click(panel.Command2(1));
  EXPECT_FALSE(lit());
  click(panel.Command2(1));
  // Stops count from 0, so 2 is the last of three. The checks below mean nothing anywhere else,
  // hence the assertion.
  ASSERT_EQ(route().CurrentStop, 2);
  feature->request().request();
  click(panel.Command2(1));
  EXPECT_EQ(route().CurrentStop, 2);
  EXPECT_TRUE(lit());
}

TEST_F(StopRequestFeatureTest, aLinkedAnnouncementStepPutsItOut_andTheVoiceWaitsForTheAnnouncement) {
  turnOn();
  writeNumberedRoute(QStringLiteral("115.hy3"), 5);
  QFile data(dir.filePath(QStringLiteral("115tp.csv")));
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  // The announcement file is written in code page 932 and closed before the route is set, so its
  // bytes are on disk when the route's data is looked up.
  data.write(toCp932(QStringLiteral("次は停留所2です,1,0\r\n")));
  data.close();
  setRoute(QStringLiteral("00115"), QStringLiteral("1"));
  // Nothing waits for the voice here, so the step below can come while the announcement is still
  // held back.
  feature->request().request();
  ASSERT_TRUE(lit());
  click(panel.cmdTapeNext());
  EXPECT_EQ(route().CurrentStop, 1);
  EXPECT_FALSE(lit());
  // A voice line still waiting goes with the lamp.
  EXPECT_FALSE(feature->voice().waiting());
}

// The stop request has one name wherever the operator reads it: 降車ボタン,
// in the menu's entries, the dialog's title and every text in the dialog.
TEST_F(StopRequestFeatureTest, everyTextCallsItTheSameName) {
  StopRequestDialog dialog(settings.own(), &panel);
  QStringList texts = {feature->requestEntry()->text(), feature->settingsEntry()->text(),
                       dialog.windowTitle()};
  // findChildren searches the whole widget tree, and QAbstractButton takes in check boxes as well
  // as push buttons, so a text added to the dialog later is covered too.
  for (const QLabel *label : dialog.findChildren<QLabel *>()) texts << label->text();
  for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) texts << button->text();
  for (const QAction *action : panel.ownFeaturesMenu()->actions()) texts << action->text();
  for (const QString &text : texts)
    EXPECT_FALSE(text.contains(QStringLiteral("停車ボタン"))) << text.toStdString();
  EXPECT_EQ(feature->settingsEntry()->text(), QStringLiteral("降車ボタンの設定…"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("降車ボタンの設定"));
}

TEST_F(StopRequestFeatureTest, theMenuHoldsBothEntries_andTheDialogKeepsItsSettings) {
  EXPECT_TRUE(panel.ownFeaturesMenu()->actions().contains(feature->requestEntry()));
  EXPECT_TRUE(panel.ownFeaturesMenu()->actions().contains(feature->settingsEntry()));
  EXPECT_EQ(feature->requestEntry()->text(), QStringLiteral("降車ボタン"));
  EXPECT_FALSE(feature->requestEntry()->isEnabled());
  bool ran = false;
  // The runner stands in for the dialog, so triggering the entry returns at once and only records
  // that it was asked for.
  feature->setDialogRunner([&ran] { ran = true; });
  feature->settingsEntry()->trigger();
  EXPECT_TRUE(ran);

  StopRequestDialog dialog(settings.own(), &panel);
  EXPECT_FALSE(dialog.enabledBox()->isChecked());
  EXPECT_EQ(dialog.chimeEdit()->text(), chime);
  EXPECT_EQ(dialog.voiceEdit()->text(), QStringLiteral("次、止まります。"));
  dialog.enabledBox()->setChecked(true);
  dialog.voiceEdit()->setText(QStringLiteral("次、停車します。"));
  dialog.chimeEdit()->clear();
  // Writes the edited fields to the settings. The feature follows without a restart: its entry
  // becomes enabled and the lamp appears.
  dialog.apply();
  EXPECT_TRUE(settings.own().value(own::kStopRequestOn));
  EXPECT_EQ(settings.own().value(own::kStopRequestVoice), QStringLiteral("次、停車します。"));
  EXPECT_EQ(settings.own().value(own::kStopRequestChime), QString());
  EXPECT_TRUE(feature->requestEntry()->isEnabled());
  EXPECT_TRUE(feature->lamp()->isVisible());
  // No chime file: the lamp and the voice only.
  const int opened = mdlSndAPI::openedCount();
  feature->request().request();
  EXPECT_EQ(mdlSndAPI::openedCount(), opened);
  letTheVoiceFollow();
  // The new text is spoken although the feature was created with the old one, so the voice setting
  // is not fixed at start-up.
  EXPECT_EQ(engineLog.count(QStringLiteral("speak:次、停車します。")), 1);
}

}  // namespace
}  // namespace dez4::test
