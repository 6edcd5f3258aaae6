// The announcements: the engine's creation, the load of a route's broadcast
// data, and the forward and back steps with their sounds and link steps.
#include "sound/mdl_m_tape.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>

#include "platform/cp932.h"
#include "tests/sound/tape_fakes.h"

namespace dez4 {
namespace {

// Host and engine write to one log, host_.log, so a test can check the order of speech, sounds and
// link steps across both. Tests drive tape_ and then read the log, the caption and the enabled
// flags from host_.
class TapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path() + QLatin1Char('/');
    // The link is set here, before any test hands the engine over. The engine then records its
    // stop, speak and status calls among the host's own entries.
    engine_->log = &host_.log;
    host_.settings.sound = QStringLiteral("pre.wav");
    host_.settings.sound1 = QStringLiteral("pre1.wav");
    host_.settings.sound2 = QStringLiteral("pre2.wav");
    host_.settings.sound3 = QStringLiteral("pre3.wav");
  }

  // Starts the module with the fake engine, the way the program does.
  void startWithEngine() {
    // The factory moves engineOwned_ away, so this helper works once per test. engine_ still
    // points at the same object and lets tests inspect it while the tape owns it.
    tape_.TapeInit([this] { return std::move(engineOwned_); });
    tape_.finishInit();
  }

  // Route "1" becomes the file "1tp.csv" in the test's folder. QFile closes on return, so the
  // bytes are on disk before a load reads them. A failed ASSERT leaves only this helper, not the
  // calling test.
  void writeData(const QString &route, const QString &text) {
    QFile file(folder_ + route + QStringLiteral("tp.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(toCp932(text));
  }

  // Loads route 1 with the given lines, then forgets the log.
  void load(const QString &text) {
    writeData(QStringLiteral("1"), text);
    tape_.TapeLoad(folder_, QStringLiteral("1"));
    // Clearing here means that later log checks see just the steps a test makes. Caption, enabled
    // flags and position are left as the load set them.
    host_.log.clear();
  }

  // Cuts the six characters of "speak:" off the matching entries. English parts are logged under
  // "english:" and are therefore not in this list.
  QStringList spoken() const {
    QStringList out;
    for (const QString &e : host_.log)
      if (e.startsWith(QStringLiteral("speak:"))) out.append(e.mid(6));
    return out;
  }

  QTemporaryDir dir_;
  QString folder_;
  test::RecordingTapeHost host_;
  // Must stand before engine_, which is initialised from it; members are built in the order of
  // declaration.
  std::unique_ptr<test::FakeSpeechEngine> engineOwned_ = std::make_unique<test::FakeSpeechEngine>();
  test::FakeSpeechEngine *engine_ = engineOwned_.get();
  // Declared last, so it is destroyed first, while the host it refers to and the log the engine
  // writes to still exist.
  mdlM_Tape tape_{host_};
};

// The fields are the text, the link flag and the sound flag. With both flags 0, no entry steps the
// board or picks a sound of its own.
const QString kThreeLines = QStringLiteral("一,0,0\r\n二,0,0\r\n三,0,0\r\n");

TEST_F(TapeTest, createdEngine_enablesTheGroupButNotItsButtons) {
  startWithEngine();
  // Availability is a number here: -1 for yes and 0 for no. The buttons stay off because they also
  // need a loaded route.
  EXPECT_EQ(tape_.TapeAvailable(), -1);
  EXPECT_EQ(host_.caption, QStringLiteral("音合使用可"));
  EXPECT_TRUE(host_.groupEnabled);
  EXPECT_FALSE(host_.buttonsEnabled);
}

TEST_F(TapeTest, engineThatCannotBeCreated_leavesSpeechUnavailable) {
  // Both values start out opposite to the expected ones, so the checks prove that TapeInit itself
  // writes the unavailable state, even without finishInit.
  host_.groupEnabled = true;
  host_.caption = QString();
  tape_.TapeInit([] { return std::unique_ptr<SpeechEngine>(); });
  EXPECT_EQ(tape_.TapeAvailable(), 0);
  EXPECT_EQ(host_.caption, QStringLiteral("音合使用不可"));
  EXPECT_FALSE(host_.groupEnabled);
}

TEST_F(TapeTest, engineIsCreatedOnAWorkerAndAppliedOnlyByFinishInit) {
  // Atomic because the worker writes it while this thread polls it. The second callback sets it,
  // so the wait ends with the engine made but not yet applied.
  std::atomic<bool> created{false};
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> onOtherThread{false};
  tape_.TapeInit(
      [&] {
        onOtherThread = std::this_thread::get_id() != caller;
        return std::move(engineOwned_);
      },
      [&] { created = true; });
  while (!created) std::this_thread::yield();
  // Nothing is changed from the worker.
  EXPECT_EQ(host_.caption, QStringLiteral("音合使用不可"));
  tape_.finishInit();
  EXPECT_TRUE(onOtherThread);
  EXPECT_EQ(host_.caption, QStringLiteral("音合使用可"));
  EXPECT_EQ(tape_.TapeAvailable(), -1);
}

TEST_F(TapeTest, voiceAdjustmentGivenWhileTheEngineIsMadeIsSetOnItWhenItIsDone) {
  std::atomic<bool> release{false};
  // The factory is held back until release is set, which guarantees that the adjustment arrives
  // while no engine exists. If setVoiceAdjustment waited for the worker, the test would hang here.
  tape_.TapeInit([&] {
    while (!release) std::this_thread::yield();
    return std::move(engineOwned_);
  });
  tape_.setVoiceAdjustment(VoiceAdjustment{180, 20, 60});
  release = true;
  // The worker may still be running at this point. finishInit has to wait for its engine and then
  // pass on the stored adjustment, since the next line reads it at once.
  tape_.finishInit();
  EXPECT_EQ(engine_->adjust, (VoiceAdjustment{180, 20, 60}));
  // Once it is there, a new adjustment goes onto it at once.
  tape_.setVoiceAdjustment(VoiceAdjustment{90, 50, 100});
  EXPECT_EQ(engine_->adjust, (VoiceAdjustment{90, 50, 100}));
}

TEST_F(TapeTest, onVista_noEngineIsMadeAndNoFileIsRead) {
  host_.os = QStringLiteral("Windows Vista");
  bool asked = false;
  tape_.TapeInit([&] {
    asked = true;
    return std::unique_ptr<SpeechEngine>();
  });
  EXPECT_FALSE(asked);
  EXPECT_EQ(tape_.TapeAvailable(), 0);
  EXPECT_EQ(host_.caption, QStringLiteral("音合使用不可"));
  writeData(QStringLiteral("1"), kThreeLines);
  // Set to true beforehand to show that the load returns before touching the group. A missing file
  // would have switched it off, and reading the three lines would have given a count of 3.
  host_.groupEnabled = true;
  tape_.TapeLoad(folder_, QStringLiteral("1"));
  EXPECT_EQ(tape_.BroadcastCount(), 0);
  EXPECT_TRUE(host_.groupEnabled);
}

TEST_F(TapeTest, load_enablesGroupAndButtonsAndStartsBeforeTheFirstEntry) {
  startWithEngine();
  // The second text is in quotes, which are part of the file format and not of the text. Its last
  // field, 3, is the one that ends up in SoundFlag.
  load(QStringLiteral("次は市役所前です,1,2\r\n\"終点、車庫です\",0,3\r\n"));
  EXPECT_EQ(tape_.BroadcastCount(), 2);
  // Position 0 means before the first entry, while entries count from 1. The first forward step
  // therefore speaks entry 1.
  EXPECT_EQ(tape_.TapePos(), 0);
  EXPECT_EQ(tape_.entry(1).Text, QStringLiteral("次は市役所前です"));
  EXPECT_EQ(tape_.entry(2).SoundFlag, 3);
  EXPECT_TRUE(host_.groupEnabled);
  EXPECT_TRUE(host_.buttonsEnabled);
}

TEST_F(TapeTest, loadWithoutEngine_keepsGroupAndButtonsDisabled) {
  tape_.TapeInit([] { return std::unique_ptr<SpeechEngine>(); });
  load(kThreeLines);
  // The entries are read even without an engine; what stays off is the group and its buttons.
  EXPECT_EQ(tape_.BroadcastCount(), 3);
  EXPECT_FALSE(host_.groupEnabled);
  EXPECT_FALSE(host_.buttonsEnabled);
}

TEST_F(TapeTest, missingFile_disablesOnlyTheGroupAndKeepsTheOldEntries) {
  startWithEngine();
  load(kThreeLines);
  // Moves to position 1 first, so that a load which reset the position would be noticed below.
  tape_.TapeNext();
  tape_.TapeLoad(folder_, QStringLiteral("2"));
  EXPECT_FALSE(host_.groupEnabled);
  EXPECT_TRUE(host_.buttonsEnabled);
  EXPECT_EQ(host_.caption, QStringLiteral("音合使用可"));
  EXPECT_EQ(tape_.BroadcastCount(), 3);
  EXPECT_EQ(tape_.TapePos(), 1);
  EXPECT_EQ(tape_.entry(3).Text, QStringLiteral("三"));
}

TEST_F(TapeTest, emptyFile_countsNoEntriesBehindADisabledGroup) {
  startWithEngine();
  load(kThreeLines);
  // Writes a file of zero bytes. Unlike a missing file it does exist, so it replaces the three old
  // entries with none.
  load(QString());
  EXPECT_FALSE(host_.groupEnabled);
  EXPECT_EQ(tape_.BroadcastCount(), 0);
  tape_.TapeNext();
  EXPECT_TRUE(spoken().isEmpty());
}

TEST_F(TapeTest, malformedNumber_failsTheLoadWithTheLinesBeforeIt) {
  startWithEngine();
  load(kThreeLines);
  load(QStringLiteral("甲,1,1\r\n乙,x,1\r\n丙,0,0\r\n丁,0,0\r\n"));
  EXPECT_FALSE(host_.groupEnabled);
  // The count covers all four lines although reading stops at the second, whose link flag "x" is
  // not a number. Entry 1 is already filled, entry 3 is blank instead of holding the old text, and
  // the position stays at 2, the line that failed.
  EXPECT_EQ(tape_.BroadcastCount(), 4);
  EXPECT_EQ(tape_.entry(1).Text, QStringLiteral("甲"));
  EXPECT_EQ(tape_.entry(3).Text, QString());
  EXPECT_EQ(tape_.TapePos(), 2);
}

TEST_F(TapeTest, threeLines_forwardToTheEndThenBackToTheStart) {
  startWithEngine();
  load(kThreeLines);
  // One step more than there are entries: the fourth speaks nothing and leaves the position at 3.
  for (int i = 0; i < 4; ++i) tape_.TapeNext();
  EXPECT_EQ(spoken(), QStringList({"一", "二", "三"}));
  EXPECT_EQ(tape_.TapePos(), 3);
  host_.log.clear();
  // From 3 the steps go to 2 and to 1, speaking both. The third finds no earlier entry, so it is
  // silent and stays at 1.
  for (int i = 0; i < 3; ++i) tape_.TapeBack();
  EXPECT_EQ(spoken(), QStringList({"二", "一"}));
  EXPECT_EQ(tape_.TapePos(), 1);
}

TEST_F(TapeTest, backRightAfterALoad_speaksNothingAndTheNextForwardSpeaksEntryTwo) {
  startWithEngine();
  load(kThreeLines);
  // The position goes from 0 to 1 without a sound, speech or link step. The forward step then goes
  // on to 2, so entry 1 is passed over.
  tape_.TapeBack();
  EXPECT_EQ(tape_.TapePos(), 1);
  EXPECT_TRUE(host_.log.isEmpty());
  tape_.TapeNext();
  EXPECT_EQ(spoken(), QStringList({"二"}));
}

TEST_F(TapeTest, speakStopsFirstAndAsksTheStatus) {
  startWithEngine();
  // With this off and sound flag 0 no sound comes before the speech, which leaves just the
  // engine's calls in the log.
  host_.settings.always = false;
  load(kThreeLines);
  tape_.TapeNext();
  EXPECT_EQ(host_.log, QStringList({"stop", "speak:一", "status"}));
  host_.log.clear();
  // A status of -1 after the speech brings a second stop, the last entry expected below.
  engine_->statusValue = -1;
  tape_.TapeNext();
  EXPECT_EQ(host_.log, QStringList({"stop", "speak:二", "status", "stop"}));
}

TEST_F(TapeTest, failedSpeak_endsSilentlyButTheLinkStepStillRuns) {
  startWithEngine();
  host_.settings.always = false;
  load(QStringLiteral("一,1,0\r\n"));
  // After a failed speak the status is not asked. The link step does not depend on the result, so
  // "step:1" still follows.
  engine_->failSpeak = true;
  tape_.TapeNext();
  EXPECT_EQ(host_.log, QStringList({"stop", "speak:一", "step:1"}));
}

TEST_F(TapeTest, forwardAtTheEnd_speaksNothingButTheLinkedLastEntryStillSteps) {
  startWithEngine();
  load(QStringLiteral("一,0,0\r\n終点です,1,0\r\n"));
  tape_.TapeNext();
  tape_.TapeNext();
  host_.log.clear();
  // The position is already 2, the last entry. Neither sound nor speech is repeated, but the link
  // flag of that entry is still acted on, so the board steps once more.
  tape_.TapeNext();
  EXPECT_EQ(host_.log, QStringList({"step:1"}));
  EXPECT_EQ(tape_.TapePos(), 2);
}

TEST_F(TapeTest, forwardPastTheEnd_captionsTheGroupUntilBackOrTheNextLoad) {
  startWithEngine();
  load(kThreeLines);
  for (int i = 0; i < 3; ++i) tape_.TapeNext();
  // The last entry itself is spoken under the usual caption.
  EXPECT_EQ(host_.caption, QStringLiteral("音合使用可"));
  tape_.TapeNext();
  EXPECT_EQ(host_.caption, QStringLiteral("放送終了"));
  EXPECT_TRUE(host_.groupEnabled);
  tape_.TapeNext();
  EXPECT_EQ(host_.caption, QStringLiteral("放送終了"));
  // Goes from 3 to 2, speaks that entry and puts the usual caption back. Two forward steps are
  // then needed to see the end caption again: one to entry 3 and one past it.
  tape_.TapeBack();
  EXPECT_EQ(host_.caption, QStringLiteral("音合使用可"));
  EXPECT_EQ(spoken().last(), QStringLiteral("二"));
  tape_.TapeNext();
  tape_.TapeNext();
  EXPECT_EQ(host_.caption, QStringLiteral("放送終了"));
  load(kThreeLines);
  EXPECT_EQ(host_.caption, QStringLiteral("音合使用可"));
}

TEST_F(TapeTest, forwardPastTheEndWithoutAnEngine_leavesTheUnavailableCaption) {
  tape_.TapeInit([] { return std::unique_ptr<SpeechEngine>(); });
  tape_.finishInit();
  load(kThreeLines);
  // Five steps over three entries run well past the end, where an available engine would bring the
  // end caption.
  for (int i = 0; i < 5; ++i) tape_.TapeNext();
  EXPECT_EQ(host_.caption, QStringLiteral("音合使用不可"));
}

TEST_F(TapeTest, linkedEntries_stepForwardAfterSpeakingAndBackOnTheBackStep) {
  startWithEngine();
  host_.settings.always = false;
  load(QStringLiteral("一,1,0\r\n二,1,0\r\n三,0,0\r\n"));
  tape_.TapeNext();
  tape_.TapeNext();
  tape_.TapeNext();
  EXPECT_EQ(host_.log.filter(QStringLiteral("step")), QStringList({"step:1", "step:1"}));
  // The order is stop, speak, status, step, so the step lies two places after the speech. The
  // board moves once the entry has been started.
  EXPECT_EQ(host_.log.indexOf(QStringLiteral("step:1")), host_.log.indexOf(QStringLiteral("speak:一")) + 2);
  host_.log.clear();
  // The step's argument gives the direction: 1 on the way forward, 0 on the way back.
  tape_.TapeBack();  // entry 2, linked
  EXPECT_EQ(host_.log.filter(QStringLiteral("step")), QStringList({"step:0"}));
}

TEST_F(TapeTest, approachLineByHand_isSpokenAsAnUnlinkedLineEitherWay) {
  startWithEngine();
  host_.settings.always = false;
  // 「次は」, its approach line (link flag 2), the next 「次は」.
  load(QStringLiteral("次は、本町です。,1,0\r\nまもなく、本町です。,2,0\r\n次は、駅前です。,1,0\r\n"));
  tape_.TapeNext();
  tape_.TapeNext();
  tape_.TapeNext();
  EXPECT_EQ(spoken(), QStringList({"次は、本町です。", "まもなく、本町です。", "次は、駅前です。"}));
  // Three entries give two steps, since link flag 2 does not step the board when the entry is
  // reached by hand; link flag 1 does.
  EXPECT_EQ(host_.log.filter(QStringLiteral("step")), QStringList({"step:1", "step:1"}));
  host_.log.clear();
  tape_.TapeBack();  // the approach line again: spoken, the board stays
  EXPECT_EQ(spoken(), QStringList({"まもなく、本町です。"}));
  EXPECT_TRUE(host_.log.filter(QStringLiteral("step")).isEmpty());
}

TEST_F(TapeTest, skip_movesOnSilentlyStepsOnALinkedEntryAndStopsAtTheEnd) {
  startWithEngine();
  load(QStringLiteral("一,0,0\r\n二,1,0\r\n三,0,0\r\n"));
  // The first skip reaches an unlinked entry and logs nothing; the second reaches entry 2 with
  // link flag 1 and gives the single step.
  tape_.TapeSkip();
  tape_.TapeSkip();
  EXPECT_EQ(host_.log, QStringList({"step:1"}));  // no sound, no speech, no cut
  EXPECT_EQ(tape_.TapePos(), 2);
  tape_.TapeSkip();
  tape_.TapeSkip();
  EXPECT_EQ(tape_.TapePos(), 3);
  // Skipping at the end does not bring the end caption, unlike a forward step there.
  EXPECT_EQ(host_.caption, QStringLiteral("音合使用可"));
  tape_.TapeBack();  // the hand's step back from there as after 送り
  EXPECT_EQ(spoken(), QStringList({"二"}));
  EXPECT_EQ(host_.log.filter(QStringLiteral("step")), QStringList({"step:1", "step:0"}));
}

TEST_F(TapeTest, shorterSecondFile_leavesNoEntryOfTheFirstReachable) {
  startWithEngine();
  load(QStringLiteral("一,0,0\r\n二,0,0\r\n三,0,0\r\n四,0,0\r\n"));
  load(QStringLiteral("甲,0,0\r\n乙,0,0\r\n"));
  EXPECT_EQ(tape_.BroadcastCount(), 2);
  // Four steps would reach the old third and fourth entries if they were still there.
  for (int i = 0; i < 4; ++i) tape_.TapeNext();
  EXPECT_EQ(spoken(), QStringList({"甲", "乙"}));
}

// One choice of settings and sound flag with the sounds expected in both directions. A sound is
// logged as channel, file and mode, as in "S3:pre1.wav:sync".
struct SoundCase {
  const char *name;
  bool always;
  bool synchronous;
  qint16 flag;
  const char *forward;  // the log entry of "送り", "" for none
  const char *back;     // of "戻し"
};

// GoogleTest finds this by argument type and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const SoundCase &c, std::ostream *os) { *os << c.name; }

class TapeSoundTest : public TapeTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(TapeSoundTest, preAnnouncementSound) {
  const SoundCase &c = GetParam();
  startWithEngine();
  host_.settings.always = c.always;
  host_.settings.synchronous = c.synchronous;
  // arg() replaces both %1 marks, so the two entries have the same sound flag and the directions
  // can be compared.
  load(QStringLiteral("前,0,%1\r\n後,0,%1\r\n").arg(c.flag));
  // Two steps forward are needed first: a back step from entry 1 would be silent, while from entry
  // 2 it speaks entry 1.
  tape_.TapeNext();
  tape_.TapeNext();
  host_.log.clear();
  tape_.TapeBack();  // entry 1 again
  const QStringList back = host_.log;
  host_.log.clear();
  tape_.TapeNext();
  const QStringList forward = host_.log;

  // The sound, if there is one, comes before the stop that precedes the speech. An empty string
  // stands for no sound entry at all.
  const auto expected = [](const char *sound, const char *text) {
    QStringList out;
    if (*sound) out.append(QString::fromUtf8(sound));
    out << QStringLiteral("stop") << QString::fromUtf8(text) << QStringLiteral("status");
    return out;
  };
  EXPECT_EQ(forward, expected(c.forward, "speak:後"));
  EXPECT_EQ(back, expected(c.back, "speak:前"));
}

// Flags 1 to 3 choose the sound with that number, on S3 forward and S2 back; flag 4 chooses none.
// With always on, the forward step plays pre.wav whatever the flag, as in the last case: flag 2
// gives pre.wav forward but pre2.wav back.
INSTANTIATE_TEST_SUITE_P(
    Choices, TapeSoundTest,
    ::testing::Values(SoundCase{"byFlag1", false, true, 1, "S3:pre1.wav:sync", "S2:pre1.wav:sync"},
                      SoundCase{"byFlag2Async", false, false, 2, "S3:pre2.wav:async", "S2:pre2.wav:async"},
                      SoundCase{"byFlag3", false, true, 3, "S3:pre3.wav:sync", "S2:pre3.wav:sync"},
                      SoundCase{"byFlag4PlaysNothing", false, true, 4, "", ""},
                      SoundCase{"always4PlaysTheAlwaysSoundForward", true, true, 4, "S3:pre.wav:sync", ""},
                      SoundCase{"alwaysIsIgnoredOnTheBackStep", true, false, 2, "S3:pre.wav:async",
                                "S2:pre2.wav:async"}));

TEST_F(TapeTest, loadGivesTheEngineTheReadingsFileOfTheFolder) {
  startWithEngine();
  QFile readings(folder_ + QStringLiteral("readings.csv"));
  ASSERT_TRUE(readings.open(QIODevice::WriteOnly));
  readings.write("連雀町,れんじゃくちょう\n本町,ほんまち\n");
  // Closing writes the buffered lines out before the load opens the file.
  readings.close();
  // Route 9 has no data file, so the readings reach the engine even when the route itself cannot
  // be loaded.
  tape_.TapeLoad(folder_, QStringLiteral("9"));
  EXPECT_EQ(engine_->readingsSize, 2);
}

TEST_F(TapeTest, release_dropsTheEngine) {
  startWithEngine();
  // The tape owned the engine, so engine_ is not used from here on. Loading and stepping must
  // still work without it, just silently.
  tape_.TapeRelease();
  EXPECT_EQ(tape_.engine(), nullptr);
  load(kThreeLines);
  tape_.TapeNext();
  EXPECT_TRUE(spoken().isEmpty());
}

// English texts in the fourth field: the first has one, the second none,
// the third an empty one; the last steps the board.
const QString kEnglishLines = QStringLiteral(
    "次は、市役所前です。,0,0,The next stop is City Hall.\r\n"
    "次は、本町です。,0,0\r\n"
    "次は、車庫です。,1,0,\r\n");

TEST_F(TapeTest, englishOn_anEntryWithAnEnglishTextAsksForItAfterTheJapanese) {
  startWithEngine();
  host_.settings.always = false;
  host_.english = true;
  load(kEnglishLines);
  tape_.TapeNext();
  // The English part is asked for between the Japanese speech and the status, so one status call
  // covers both.
  EXPECT_EQ(host_.log, QStringList({"stop", "speak:次は、市役所前です。",
                                    "english:The next stop is City Hall.", "status"}));
  // Without a text, or with an empty one, the Japanese alone, as ever.
  host_.log.clear();
  tape_.TapeNext();
  tape_.TapeNext();
  EXPECT_EQ(host_.log, QStringList({"stop", "speak:次は、本町です。", "status", "stop",
                                    "speak:次は、車庫です。", "status", "step:1"}));
}

TEST_F(TapeTest, englishOff_everyEntryIsSpokenExactlyAsWithoutTheField) {
  startWithEngine();
  host_.settings.always = false;
  load(kEnglishLines);
  for (int i = 0; i < 3; ++i) tape_.TapeNext();
  tape_.TapeBack();
  // Entry 1 has an English text, yet no "english:" entry appears. The single step comes from entry
  // 3, and the back step speaks the unlinked entry 2.
  EXPECT_EQ(host_.log, QStringList({"stop", "speak:次は、市役所前です。", "status", "stop",
                                    "speak:次は、本町です。", "status", "stop", "speak:次は、車庫です。",
                                    "status", "step:1", "stop", "speak:次は、本町です。", "status"}));
}

TEST_F(TapeTest, englishOn_backAndForwardDuringTheEnglishPartStartTheirEntryAndStopCutsIt) {
  startWithEngine();
  host_.settings.always = false;
  host_.english = true;
  load(QStringLiteral("一,0,0,One\r\n二,0,0,Two\r\n"));
  tape_.TapeNext();
  tape_.TapeNext();  // while "One" would still be spoken
  tape_.TapeBack();
  // Adds just the last "stop" to the log. The earlier ones belong to the three steps, which begin
  // by cutting whatever is being spoken and then start with their own Japanese text.
  tape_.TapeStop();
  EXPECT_EQ(host_.log,
            QStringList({"stop", "speak:一", "english:One", "status", "stop", "speak:二", "english:Two",
                         "status", "stop", "speak:一", "english:One", "status", "stop"}));
}

TEST_F(TapeTest, englishVoiceAdjustmentIsSetOnTheEngineWhenItIsDone) {
  VoiceAdjustment english;
  english.speed = 140;
  english.pitch = 30;
  // Given before TapeInit has even been called; the tape has to keep it until there is an engine
  // to set it on.
  tape_.setEnglishVoiceAdjustment(english);
  startWithEngine();
  EXPECT_EQ(engine_->englishAdjust, english);
  english.speed = 80;
  tape_.setEnglishVoiceAdjustment(english);
  EXPECT_EQ(engine_->englishAdjust.speed, 80);
}

// A wait for the synchronous sound (the automatic ride's) is handed the
// sound and the line: the board steps at once, the line only when the wait
// says the sound has ended; an asynchronous sound is not handed over, and
// without a wait the sound player plays it synchronously as always.
TEST_F(TapeTest, aSynchronousSoundHandedToAWaitStepsAtOnceAndSpeaksWhenItEnds) {
  startWithEngine();
  load(QStringLiteral("一,1,0\r\n二,1,0\r\n"));
  // Both entries have sound flag 0, so without this there would be no sound to hand over.
  host_.settings.always = true;
  host_.settings.synchronous = true;
  std::function<void()> speakLater;
  QStringList handed;
  tape_.setSynchronousSoundWait(
      [&](const QString &path, const QString &channel, std::function<void()> speak) {
        handed << channel + QLatin1Char(':') + path;
        speakLater = std::move(speak);
      });
  tape_.TapeNext();
  EXPECT_EQ(handed, QStringList({"S3:pre.wav"}));
  // No sound entry is logged, because the wait receives the sound in place of the player. The line
  // is not spoken until the stored function is called.
  EXPECT_EQ(host_.log, QStringList({"step:1"}));
  // Calling an empty std::function would throw, so the test stops here if nothing was handed over.
  ASSERT_TRUE(speakLater);
  speakLater();
  EXPECT_EQ(spoken(), QStringList({"一"}));

  host_.settings.synchronous = false;
  host_.log.clear();
  tape_.TapeNext();
  EXPECT_EQ(handed.size(), 1);
  EXPECT_EQ(host_.log.first(), "S3:pre.wav:async");
  EXPECT_EQ(spoken(), QStringList({"二"}));

  // An empty function removes the wait. The back step then returns to entry 1, so that the next
  // forward step has an entry to play a sound for.
  tape_.setSynchronousSoundWait({});
  host_.settings.synchronous = true;
  tape_.TapeBack();
  host_.log.clear();
  tape_.TapeNext();
  EXPECT_EQ(handed.size(), 1);
  EXPECT_EQ(host_.log.first(), "S3:pre.wav:sync");
}

}  // namespace
}  // namespace dez4
