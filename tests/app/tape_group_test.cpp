// The announcement group of the control panel: the engine made at start-up,
// the route's broadcast data loaded by route setting, the buttons "送り",
// "戻し", "■" and "調整", display clear, closing, and the "音声の調節" dialog.
#include "app/tape_group.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSlider>
#include <thread>

#include "app/voice_adjust_dialog.h"
#include "platform/cp932.h"
#include "settings/own_setting_keys.h"
#include "sound/audio_backend.h"
#include "sound/espeak_speech_engine.h"
#include "tests/app/control_panel_fixture.h"
#include "tests/sound/tape_fakes.h"
#include "tests/support/sound_test_files.h"

namespace dez4::test {
namespace {

// What the fake engines of a test were asked.
QStringList engineLog;

// Runs the panel with fake speech engines that note their requests in engineLog, so a test can
// press buttons and then read what would have been spoken. The panel, the settings and the
// temporary folder dir come from ControlPanelTest.
class TapeGroupTest : public ControlPanelTest {
 protected:
  TapeGroupTest() : ControlPanelTest(loggingFakeEngines(&engineLog)) {
    // The log is shared by the whole file, so entries of an earlier test have to go before this
    // one reads it.
    engineLog.clear();
    settings.setText(QStringLiteral("BroadcastDataFolder"), dir.path());
    settings.setSelected(QStringLiteral("PreBroadcastByFlag"), true);
    settings.setSelected(QStringLiteral("PreBroadcastAsync"), true);
    waitForEngine();
  }

  // The engine's outcome arrives through the event loop.
  void waitForEngine() {
    // Events have to be processed here, since merely sleeping would keep the outcome from being
    // delivered. The wait gives up after 5 seconds without failing; a missing engine shows up in
    // the tests' own checks.
    QElapsedTimer timer;
    timer.start();
    while (panel.grpM_Tape()->title() != QStringLiteral("音合使用可") && timer.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  // Route 115 becomes 115tp.csv, encoded in CP932. QFile closes when the function returns, so the
  // text is on disk before the route is set. A failed ASSERT leaves only this helper, and the
  // calling test runs on.
  void writeBroadcast(const QString &route, const QString &text) {
    QFile file(dir.filePath(route + QStringLiteral("tp.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(toCp932(text));
  }

  QStringList spoken() const {
    QStringList out;
    for (const QString &e : engineLog)
      if (e.startsWith(QStringLiteral("speak:"))) out.append(e.mid(6));
    return out;
  }

  QList<QPushButton *> tapeButtons() const {
    return {panel.cmdTapeBack(), panel.cmdTapeNext(), panel.cmdTapeStop(), panel.cmdTapeSet()};
  }
};

TEST_F(TapeGroupTest, engineMadeAtStartUp_enablesTheGroupWhileItsButtonsWaitForData) {
  EXPECT_EQ(panel.grpM_Tape()->title(), QStringLiteral("音合使用可"));
  // Checked before the buttons because Qt reports a widget inside a disabled parent as disabled
  // too. With the group enabled, the buttons below are off in their own right.
  EXPECT_TRUE(panel.grpM_Tape()->isEnabled());
  EXPECT_EQ(panel.tapeGroup().tape().TapeAvailable(), -1);
  for (QPushButton *b : tapeButtons()) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// A broadcast line is the text followed by two link numbers. In the first line the 1 moves the
// board one stop on when "送り" speaks it; the second line's 0 leaves the board where it is.
TEST_F(TapeGroupTest, route115_forwardSpeaksTheFirstLineAndItsLinkStepsTheBoard) {
  writeNumberedRoute(QStringLiteral("115.hy3"), 5);
  writeBroadcast(QStringLiteral("115"), QStringLiteral("次は停留所2です,1,2\r\n次は停留所3です,0,0\r\n"));
  const QString chime = dir.filePath(QStringLiteral("chime2.wav"));
  ASSERT_TRUE(writeFile(chime, sineWav(660, 0.2)));
  settings.setText(QStringLiteral("PreBroadcastSound2"), chime);

  // The leading zeros are dropped on the way to the file names: "00115" finds 115.hy3 and
  // 115tp.csv.
  setRoute(QStringLiteral("00115"), QStringLiteral("1"));
  for (QPushButton *b : tapeButtons()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(panel.tapeGroup().tape().BroadcastCount(), 2);

  click(panel.cmdTapeNext());
  EXPECT_EQ(spoken(), QStringList({"次は停留所2です"}));
  EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S3")), chime);
  EXPECT_EQ(route().CurrentStop, 1);
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所2"));

  click(panel.cmdTapeNext());
  EXPECT_EQ(spoken(), QStringList({"次は停留所2です", "次は停留所3です"}));
  EXPECT_EQ(route().CurrentStop, 1);

  engineLog.clear();
  click(panel.cmdTapeStop());
  EXPECT_EQ(engineLog, QStringList({"stop"}));
}

// Callers outside the panel read the group's caption and its buttons from
// the panel's commands, as the group shows them at every change.
TEST_F(TapeGroupTest, thePanelsCommandsFollowTheGroupsCaptionAndButtons) {
  PanelCommands &commands = panel.commands();
  EXPECT_EQ(commands.tapeCaption(), QStringLiteral("音合使用可"));
  EXPECT_FALSE(commands.available(PanelAction::TapeNext));
  writeNumberedRoute(QStringLiteral("115.hy3"), 5);
  writeBroadcast(QStringLiteral("115"), QStringLiteral("次は停留所2です,0,0\r\n"));
  setRoute(QStringLiteral("115"), QStringLiteral("1"));
  EXPECT_TRUE(commands.available(PanelAction::TapeNext));
  // Both presses are accepted although there is only one line: the first speaks it, the second
  // finds nothing further and only turns the caption to "放送終了".
  EXPECT_TRUE(commands.press(PanelAction::TapeNext));
  EXPECT_TRUE(commands.press(PanelAction::TapeNext));
  EXPECT_EQ(spoken(), QStringList({"次は停留所2です"}));
  EXPECT_EQ(commands.tapeCaption(), QStringLiteral("放送終了"));
  EXPECT_EQ(commands.tapeCaption(), panel.grpM_Tape()->title());
  click(panel.Check1());
  EXPECT_FALSE(commands.available(PanelAction::TapeBack));
  EXPECT_FALSE(commands.press(PanelAction::TapeBack));
  EXPECT_EQ(spoken().size(), 1);
}

TEST_F(TapeGroupTest, forwardPastTheLastLine_showsTheAnnouncementsAreUsedUp) {
  writeNumberedRoute(QStringLiteral("115.hy3"), 5);
  writeBroadcast(QStringLiteral("115"), QStringLiteral("次は停留所2です,0,0\r\n次は停留所3です,0,0\r\n"));
  setRoute(QStringLiteral("115"), QStringLiteral("1"));
  click(panel.cmdTapeNext());
  click(panel.cmdTapeNext());
  EXPECT_EQ(panel.grpM_Tape()->title(), QStringLiteral("音合使用可"));
  click(panel.cmdTapeNext());
  EXPECT_EQ(spoken(), QStringList({"次は停留所2です", "次は停留所3です"}));
  EXPECT_EQ(panel.grpM_Tape()->title(), QStringLiteral("放送終了"));
  // Still usable: "戻し" goes back and the caption with it.
  EXPECT_TRUE(panel.cmdTapeBack()->isEnabled());
  click(panel.cmdTapeBack());
  EXPECT_EQ(spoken().last(), QStringLiteral("次は停留所2です"));
  EXPECT_EQ(panel.grpM_Tape()->title(), QStringLiteral("音合使用可"));
  click(panel.cmdTapeNext());
  click(panel.cmdTapeNext());
  setRoute(QStringLiteral("115"), QStringLiteral("1"));
  EXPECT_EQ(panel.grpM_Tape()->title(), QStringLiteral("音合使用可"));
}

// The voice buttons wait their turn as the panel's other buttons do: pressed
// during the lamp test, they act on the finished board.
TEST_F(TapeGroupTest, pressesDuringTheLampTestRunAfterIt) {
  writeNumberedRoute(QStringLiteral("115.hy3"), 5);
  writeBroadcast(QStringLiteral("115"), QStringLiteral("次は停留所2です,1,0\r\n"));
  QStringList order;
  panel.tapeGroup().setAdjustDialogRunner(
      [&](QWidget *, SpeechEngine &) { order << QStringLiteral("調整 over ") + line().shownText(); });
  // Has to come before setRoute(), which is the call that runs the lamp test.
  duringLampTest([&] {
    // "調整" is queued ahead of "送り": run in that order, the dialog still sees 停留所1, while the other
    // order would show it 停留所2.
    queueClick(panel.cmdTapeSet());
    queueClick(panel.cmdTapeNext());
  });
  setRoute(QStringLiteral("115"), QStringLiteral("1"));
  // Not over the new fares with "系統設定" still on the line.
  EXPECT_EQ(order, QStringList{QStringLiteral("調整 over 停留所1")});
  EXPECT_EQ(spoken(), QStringList({"次は停留所2です"}));
  EXPECT_EQ(route().CurrentStop, 1);
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所2"));
}

TEST_F(TapeGroupTest, backStepUsesS2AndItsLinkStepsBack) {
  writeNumberedRoute(QStringLiteral("7.hy3"), 5);
  writeBroadcast(QStringLiteral("7"), QStringLiteral("一,1,1\r\n二,1,1\r\n"));
  const QString chime = dir.filePath(QStringLiteral("chime1.wav"));
  ASSERT_TRUE(writeFile(chime, sineWav(440, 0.2)));
  settings.setText(QStringLiteral("PreBroadcastSound1"), chime);
  setRoute(QStringLiteral("7"), QStringLiteral("3"));
  click(panel.cmdTapeNext());
  click(panel.cmdTapeNext());
  EXPECT_EQ(route().CurrentStop, 4);
  click(panel.cmdTapeBack());
  EXPECT_EQ(spoken().last(), QStringLiteral("一"));
  EXPECT_EQ(route().CurrentStop, 3);
  // The step sound of the link shares "S2" with the back step's sound; none is set.
  EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S2")), chime);
}

TEST_F(TapeGroupTest, missingBroadcastFile_disablesTheGroupUntilDisplayClearEnds) {
  writeNumberedRoute(QStringLiteral("8.hy3"), 4);
  writeBroadcast(QStringLiteral("8"), QStringLiteral("一,0,0\r\n"));
  setRoute(QStringLiteral("8"), QStringLiteral("1"));
  ASSERT_TRUE(panel.grpM_Tape()->isEnabled());

  writeNumberedRoute(QStringLiteral("9.hy3"), 4);
  setRoute(QStringLiteral("9"), QStringLiteral("1"));
  EXPECT_FALSE(panel.grpM_Tape()->isEnabled());
  EXPECT_EQ(route().RowCount, 4);

  // The first click starts display clear and the second ends it. The group comes back on the
  // second click even though route 9 still has no data.
  click(panel.Check1());
  EXPECT_FALSE(panel.grpM_Tape()->isEnabled());
  click(panel.Check1());
  EXPECT_TRUE(panel.grpM_Tape()->isEnabled());
  // The buttons keep what the last successful load gave them.
  for (QPushButton *b : tapeButtons()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(TapeGroupTest, adjustButtonOpensTheEnginesDialog) {
  writeNumberedRoute(QStringLiteral("8.hy3"), 4);
  writeBroadcast(QStringLiteral("8"), QStringLiteral("一,0,0\r\n"));
  setRoute(QStringLiteral("8"), QStringLiteral("1"));
  QWidget *owner = nullptr;
  SpeechEngine *engine = nullptr;
  panel.tapeGroup().setAdjustDialogRunner([&](QWidget *o, SpeechEngine &e) {
    owner = o;
    engine = &e;
  });
  click(panel.cmdTapeSet());
  EXPECT_EQ(owner, &panel);
  EXPECT_EQ(engine, panel.tapeGroup().tape().engine());
}

TEST_F(TapeGroupTest, confirmedCloseReleasesTheEngine) {
  // The cast holds because the fixture's factory makes FakeSpeechEngine objects. The test does not
  // own the engine, so this pointer must not be used once the close has gone through.
  auto *engine = static_cast<FakeSpeechEngine *>(panel.tapeGroup().tape().engine());
  ASSERT_NE(engine, nullptr) << "the engine made at start-up";
  bool destroyed = false;
  engine->destroyed = &destroyed;
  panel.setProgramEnder([] {});
  QCloseEvent event;
  QCoreApplication::sendEvent(&panel, &event);
  EXPECT_TRUE(event.isAccepted());
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(panel.tapeGroup().tape().engine(), nullptr);
}

// The adjustment chosen in "音声の調節" is kept in the settings of our own
// (and so in the settings file); a value read from the file reaches the engine.
TEST_F(TapeGroupTest, adjustmentChosenIsKeptInTheSettingsAndTheSettingsReachTheEngine) {
  auto *engine = static_cast<FakeSpeechEngine *>(panel.tapeGroup().tape().engine());
  ASSERT_NE(engine, nullptr);
  panel.tapeGroup().setAdjustDialogRunner([](QWidget *, SpeechEngine &e) {
    e.setAdjustment(VoiceAdjustment{150, 70, 40});
  });
  // Called directly because no broadcast data is loaded here: the button is still disabled and a
  // click on it would do nothing.
  panel.tapeGroup().cmdTapeSet_Click();
  EXPECT_EQ(settings.own().value(own::kVoiceSpeed), 150);
  EXPECT_EQ(settings.own().value(own::kVoicePitch), 70);
  EXPECT_EQ(settings.own().value(own::kVoiceVolume), 40);

  // Cancelled (the engine keeps what it had): nothing new is stored.
  settings.own().setEntries({});
  engine->adjust = VoiceAdjustment();
  panel.tapeGroup().setAdjustDialogRunner([](QWidget *, SpeechEngine &) {});
  panel.tapeGroup().cmdTapeSet_Click();
  EXPECT_TRUE(settings.own().entries().isEmpty());

  // As the settings file's block is read.
  settings.own().setEntries(
      {{"voice.speed", {"80", false}}, {"voice.pitch", {"30", false}}, {"voice.volume", {"bad", false}}});
  // Setting the entries is enough to reach the engine, with no further call. 80 and 30 are taken
  // over; "bad" is no number, so the volume becomes 100.
  EXPECT_EQ(engine->adjust, (VoiceAdjustment{80, 30, 100}));
}

TEST(VoiceAdjustDialogTest, listenSpeaksWithTheSlidersAndCancelPutsTheValuesBack) {
  QStringList log;
  FakeSpeechEngine engine;
  engine.log = &log;
  VoiceAdjustDialog dialog(engine);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("音声の調節"));
  EXPECT_EQ(dialog.listenButton()->text(), QStringLiteral("試聴"));
  EXPECT_EQ(dialog.speedSlider()->value(), 83);

  dialog.speedSlider()->setValue(150);
  dialog.pitchSlider()->setValue(70);
  dialog.volumeSlider()->setValue(40);
  QTest::mouseClick(dialog.listenButton(), Qt::LeftButton);
  EXPECT_EQ(log, QStringList({"stop", QStringLiteral("speak:") + VoiceAdjustDialog::sampleLine()}));
  EXPECT_EQ(engine.adjust, (VoiceAdjustment{150, 70, 40}));

  dialog.reject();
  EXPECT_EQ(engine.adjust, VoiceAdjustment());
}

TEST(VoiceAdjustDialogTest, okKeepsTheValues) {
  QStringList log;
  FakeSpeechEngine engine;
  engine.log = &log;
  // Values other than the defaults, so the pitch slider at 30 shows that the dialog opens on the
  // engine's own values. Only the volume slider is moved, from 120 to 60; speed 80 and pitch 30
  // have to survive the OK.
  engine.adjust = VoiceAdjustment{80, 30, 120};
  VoiceAdjustDialog dialog(engine);
  EXPECT_EQ(dialog.pitchSlider()->value(), 30);
  dialog.volumeSlider()->setValue(60);
  dialog.accept();
  EXPECT_EQ(engine.adjust, (VoiceAdjustment{80, 30, 60}));
}

// The whole way with the program's own engine: route 115 set, "送り" pressed,
// the line heard in the mix for seconds, "■" cutting it.
class RealVoiceTest : public ControlPanelTest {
 protected:
  RealVoiceTest()
      : ControlPanelTest([] { return std::unique_ptr<SpeechEngine>(EspeakSpeechEngine::create()); }) {}
  // SDL's disk driver writes the mix to a file instead of a sound device. SDL reads these
  // variables when audio is opened, so they are set before the reset, after which sound starts
  // afresh.
  void SetUp() override {
    capturePath_ = dir.filePath(QStringLiteral("capture.raw"));
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(capturePath_));
    mdlSndAPI::resetForTests();
    settings.setText(QStringLiteral("BroadcastDataFolder"), dir.path());
  }
  // The environment belongs to the whole process, so later tests are given the dummy driver and do
  // not write into a capture file.
  void TearDown() override {
    mdlSndAPI::resetForTests();
    qputenv("SDL_AUDIODRIVER", "dummy");
  }
  QString capturePath_;
};

TEST_F(RealVoiceTest, route115_isHeardAndStopCutsIt) {
  ASSERT_EQ(panel.tapeGroup().tape().TapeAvailable(), -1) << "the dictionary or the voice is missing";
  EXPECT_EQ(panel.grpM_Tape()->title(), QStringLiteral("音合使用可"));
  writeNumberedRoute(QStringLiteral("115.hy3"), 3);
  QFile data(dir.filePath(QStringLiteral("115tp.csv")));
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  data.write(toCp932(QStringLiteral("次は、市役所前です。お降りの方はお知らせください。,0,0\r\n")));
  // The file object lives on through the route setting, so it is closed by hand; otherwise the
  // buffered bytes might not be on disk when the data is read.
  data.close();
  setRoute(QStringLiteral("115"), QStringLiteral("1"));

  click(panel.cmdTapeNext());
  SpeechEngine *engine = panel.tapeGroup().tape().engine();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->status(), 1);
  const int rate = AudioBackend::instance().sampleRate();
  QElapsedTimer timer;
  timer.start();
  // A frame is 4 bytes, 16 bits for each of two channels. At a rate of 44100 the loop waits for
  // 88200 frames, or 352800 bytes, which is two seconds of sound; after 10 seconds it gives up.
  while (QFileInfo(capturePath_).size() / 4 < 2 * rate && timer.elapsed() < 10000)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(engine->status(), 1);
  click(panel.cmdTapeStop());
  EXPECT_EQ(engine->status(), 0);

  mdlSndAPI::resetForTests();
  QFile raw(capturePath_);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QVector<int16_t> mix = leftChannel(raw.readAll());
  int loudBlocks = 0;
  // Blocks of 20 ms, 882 samples at 44100; a shorter rest at the end is left out. A block counts
  // as loud when its peak passes 500, and the limits below mean more than 50 and fewer than 150
  // such blocks.
  for (qsizetype from = 0; from + rate / 50 <= mix.size(); from += rate / 50)
    if (peakOf(mix, from, rate / 50) > 500) ++loudBlocks;
  // Two seconds of mix were waited for; most of it is voice, and nothing after the cut.
  EXPECT_GT(loudBlocks * 0.02, 1.0);
  EXPECT_LT(loudBlocks * 0.02, 3.0);
}

}  // namespace
}  // namespace dez4::test
