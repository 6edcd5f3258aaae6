// The program's own speech engine, for real: a Japanese line with kanji is
// spoken through SDL's disk driver into audio of plausible length, stop cuts
// it, and the status tells whether it speaks.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "sound/audio_backend.h"
#include "sound/espeak_speech_engine.h"
#include "sound/mdl_snd_api.h"
#include "tests/support/fake_system.h"
#include "tests/support/sound_test_files.h"

namespace dez4 {
namespace {

// Each test gets its own engine and its own capture file. Tests that listen start speech, call
// captureAfter once, then measure the returned samples with audibleSeconds.
class SpeechEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    capturePath_ = dir_.filePath("capture.raw");
    // SDL reads these variables when audio is opened, so they are set before the engine can open
    // the device.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(capturePath_));
    mdlSndAPI::resetForTests();
    engine_ = EspeakSpeechEngine::create();
    ASSERT_NE(engine_, nullptr) << "the dictionary or the espeak-ng voice is missing";
  }
  void TearDown() override {
    // The engine goes before the audio layer it plays through, and its end also lets the next
    // test's create succeed.
    engine_.reset();
    mdlSndAPI::resetForTests();
    qputenv("SDL_AUDIODRIVER", "dummy");
  }

  // Waits until the mix has run this long (at the card's pace), then closes
  // the device so that everything mixed is in the file.
  QVector<int16_t> captureAfter(double seconds) {
    // Read while the device is still open, since the reset below closes it.
    const int rate = AudioBackend::instance().sampleRate();
    QElapsedTimer timer;
    timer.start();
    // A stereo frame of 16-bit samples takes 4 bytes: 6 s at 48000 Hz is 288000 frames, or 1152000
    // bytes. After 15 s the wait gives up without failing, and the caller's checks see a shorter
    // capture.
    while (QFileInfo(capturePath_).size() / 4 < qsizetype(seconds * rate) && timer.elapsed() < 15000)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // audibleSeconds derives its block length from rate_, which is 0 until this point, so
    // captureAfter has to run first.
    rate_ = rate;
    mdlSndAPI::resetForTests();
    QFile raw(capturePath_);
    EXPECT_TRUE(raw.open(QIODevice::ReadOnly));
    return test::leftChannel(raw.readAll());
  }

  // Seconds of the capture that carry sound: 20 ms blocks above a small level.
  double audibleSeconds(const QVector<int16_t> &samples) const {
    // At 48000 Hz a block is 960 samples. A remainder shorter than one block at the end is not
    // counted.
    const qsizetype block = rate_ / 50;
    int loud = 0;
    for (qsizetype from = 0; from + block <= samples.size(); from += block)
      if (test::peakOf(samples, from, block) > 500) ++loud;
    return loud * 0.02;
  }

  QTemporaryDir dir_;
  QString capturePath_;
  int rate_ = 0;
  test::FakeSystem system_;
  std::unique_ptr<EspeakSpeechEngine> engine_;
};

TEST_F(SpeechEngineTest, japaneseLineWithKanjiIsHeardForSeconds) {
  const QString line = QStringLiteral("次は、県立病院前です。お降りの方はお知らせください。");
  // The reading follows the sound, not the spelling: the particle は becomes わ, long vowels become
  // ー, and the closing 。 is dropped.
  EXPECT_EQ(engine_->reading(line),
            QStringLiteral("つぎわ、けんりつびょーいんまえです。おーりのかたわおしらせください"));
  ASSERT_TRUE(engine_->speak(line));
  // speak has returned while the line is still sounding, so the status is already 1.
  EXPECT_EQ(engine_->status(), 1);
  const QVector<int16_t> mix = captureAfter(6.0);
  ASSERT_GT(rate_, 0);
  const double heard = audibleSeconds(mix);
  // About thirty morae: two to six seconds of voice.
  EXPECT_GT(heard, 2.0);
  EXPECT_LT(heard, 6.0);
}

TEST_F(SpeechEngineTest, speakReturnsAtOnceAndStopCutsTheLine) {
  ASSERT_TRUE(
      engine_->speak(QStringLiteral("ご乗車ありがとうございます。このバスは市役所前経由緑町車庫行きです。")));
  // Gives the mixer time to write some of the line; the lower bound of 0.1 s below depends on it.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(engine_->status(), 1);
  EXPECT_TRUE(engine_->stop());
  EXPECT_EQ(engine_->status(), 0);
  // The mix runs on well past the stop, so a line that kept sounding would exceed the 1.0 s limit.
  const QVector<int16_t> mix = captureAfter(2.0);
  EXPECT_GT(audibleSeconds(mix), 0.1);
  EXPECT_LT(audibleSeconds(mix), 1.0);
}

TEST_F(SpeechEngineTest, adjustmentChangesTheVoice) {
  std::vector<qint16> normal, fast, quiet;
  const QString line = QStringLiteral("次は市役所前です");
  ASSERT_TRUE(engine_->synthesise(line, &normal));
  VoiceAdjustment a;
  a.speed = 200;
  engine_->setAdjustment(a);
  ASSERT_TRUE(engine_->synthesise(line, &fast));
  // If the normal line had 40000 samples, the fast one would need fewer than 30000.
  EXPECT_LT(fast.size(), normal.size() * 3 / 4);
  // Back to the defaults first, so that the doubled speed does not carry over into the volume
  // comparison.
  a = VoiceAdjustment();
  a.volume = 30;
  engine_->setAdjustment(a);
  ASSERT_TRUE(engine_->synthesise(line, &quiet));
  auto peak = [](const std::vector<qint16> &s) {
    int p = 0;
    for (qint16 v : s) p = std::max(p, std::abs(int(v)));
    return p;
  };
  EXPECT_LT(peak(quiet), peak(normal) / 2);
}

TEST_F(SpeechEngineTest, onlyTheFirstThousandCharactersOfAHugeLineAreSpoken) {
  std::vector<qint16> thousand, huge;
  ASSERT_TRUE(engine_->synthesise(QString(1000, QChar(u'あ')), &thousand));
  ASSERT_TRUE(engine_->synthesise(QString(200000, QChar(u'あ')), &huge));
  const auto rate = qint64(engine_->synthesisRate());
  // The tolerance is a tenth of a second: 2205 samples at a rate of 22050. The huge line is 200
  // times as long, so reading even slightly more of it would break this.
  EXPECT_NEAR(qint64(huge.size()), qint64(thousand.size()), rate / 10);
  // More than ten seconds of speech shows that the two lengths do not match merely because both
  // are nearly empty.
  EXPECT_GT(qint64(thousand.size()), rate * 10);
}

TEST_F(SpeechEngineTest, readingsFileIsUsedForTheSpokenReading) {
  ReadingsTable table;
  table.add(QStringLiteral("連雀町"), QStringLiteral("れんじゃくちょう"));
  engine_->setReadings(table);
  // An entry from the table still goes through the long-vowel step: ちょう comes out as ちょー.
  EXPECT_EQ(engine_->reading(QStringLiteral("連雀町")), QStringLiteral("れんじゃくちょー"));
}

TEST_F(SpeechEngineTest, onlyOneEngineAtATime) {
  EXPECT_EQ(EspeakSpeechEngine::create(), nullptr);
  // The old engine has to be released before create is called. Assigning directly would run create
  // while the old engine still exists, and it would return null.
  engine_.reset();
  engine_ = EspeakSpeechEngine::create();
  EXPECT_NE(engine_, nullptr);
}

// The left channel of 16-bit stereo.
std::vector<qint16> leftOf(const QByteArray &stereo) {
  // Four bytes make one stereo frame, so the result has one sample per frame, taken from the even
  // positions.
  std::vector<qint16> left(size_t(stereo.size() / 4));
  const auto *frames = reinterpret_cast<const qint16 *>(stereo.constData());
  for (size_t i = 0; i < left.size(); ++i) left[i] = frames[2 * i];
  return left;
}

// The longest run of exact zeros: where it starts and how long it is.
std::pair<size_t, size_t> longestSilence(const std::vector<qint16> &samples) {
  // For 5, 0, 0, 7, 0 the result is start 1, length 2. Of equally long runs the first is kept, and
  // samples without a zero give {0, 0}.
  std::pair<size_t, size_t> best{0, 0};
  for (size_t i = 0; i < samples.size();) {
    if (samples[i] != 0) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < samples.size() && samples[j] == 0) ++j;
    if (j - i > best.second) best = {i, j - i};
    i = j;
  }
  return best;
}

// espeak-ng varies a voice's samples a little from one synthesis to the next,
// so the parts are compared by length.
void expectNearLength(size_t actual, size_t expected) {
  EXPECT_NEAR(double(actual), double(expected), double(expected) * 0.04);
}

TEST_F(SpeechEngineTest, englishPartFollowsTheJapaneseAfterAPauseInTheEnglishVoice) {
  ASSERT_TRUE(engine_->hasEnglishVoice());
  const QString japanese = QStringLiteral("次は、市役所前です。");
  const QString english = QStringLiteral("The next stop is City Hall.");
  std::vector<qint16> ja, en;
  // The quiet tail of ja, samples within 16 of zero, is stripped below, so that its length can be
  // compared with the position where the pause begins.
  ASSERT_TRUE(engine_->synthesise(japanese, &ja));
  ASSERT_TRUE(engine_->synthesiseEnglish(english, &en));
  while (!ja.empty() && std::abs(int(ja.back())) <= 16) ja.pop_back();
  ASSERT_FALSE(en.empty());
  const int rate = engine_->synthesisRate();
  QByteArray stereo;
  ASSERT_TRUE(engine_->announcementSamples(japanese, english, rate, &stereo));
  const std::vector<qint16> left = leftOf(stereo);
  // Milliseconds to samples: 500 ms at 22050 Hz would be 11025.
  const size_t pause = size_t(EspeakSpeechEngine::pauseBeforeEnglishMs()) * size_t(rate) / 1000;
  const auto [at, length] = longestSilence(left);
  EXPECT_GE(length, pause);
  // Zeros at the edge of either voice may lengthen the run, but by less than 10 ms.
  EXPECT_LT(length, pause + size_t(rate) / 100);
  // The pause splits the announcement: what lies before it is the Japanese part, what follows it
  // the English one.
  expectNearLength(at, ja.size());
  expectNearLength(left.size() - at - length, en.size());
  // The English voice is not the Japanese one reading Latin letters.
  std::vector<qint16> japaneseVoice;
  // The same English text in the Japanese voice must differ in length by more than a tenth, well
  // beyond the 4 percent allowed for variation.
  ASSERT_TRUE(engine_->synthesise(english, &japaneseVoice));
  EXPECT_GT(std::abs(double(japaneseVoice.size()) - double(en.size())), double(en.size()) * 0.1);
  // Without an English text there is no pause and no second part.
  ASSERT_TRUE(engine_->announcementSamples(japanese, QString(), rate, &stereo));
  expectNearLength(size_t(stereo.size() / 4), ja.size());
}

TEST_F(SpeechEngineTest, japaneseAloneNeverChangesTheVoice) {
  std::vector<qint16> samples;
  // The Japanese voice, whatever an earlier test left set.
  ASSERT_TRUE(engine_->synthesise(QStringLiteral("次は"), &samples));
  // The counter is static and outlives the engines, so differences from this value are checked,
  // not the value itself.
  const int before = EspeakSpeechEngine::voiceChanges();
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(engine_->synthesise(QStringLiteral("次は、県立病院前です。"), &samples));
  EXPECT_EQ(EspeakSpeechEngine::voiceChanges(), before);
  ASSERT_TRUE(engine_->synthesiseEnglish(QStringLiteral("The next stop is Prefectural Hospital."), &samples));
  ASSERT_TRUE(engine_->synthesise(QStringLiteral("次は、県立病院前です。"), &samples));
  EXPECT_EQ(EspeakSpeechEngine::voiceChanges(), before + 2) << "to English and back";
  ASSERT_TRUE(engine_->synthesise(QStringLiteral("次は、県立病院前です。"), &samples));
  EXPECT_EQ(EspeakSpeechEngine::voiceChanges(), before + 2);
}

TEST_F(SpeechEngineTest, englishSpeedAndPitchChangeOnlyTheEnglishVoice) {
  const QString japanese = QStringLiteral("次は市役所前です");
  const QString english = QStringLiteral("The next stop is City Hall.");
  std::vector<qint16> ja, normal, fast, ja2;
  ASSERT_TRUE(engine_->synthesise(japanese, &ja));
  ASSERT_TRUE(engine_->synthesiseEnglish(english, &normal));
  // Japanese is taken again after English, so ja and ja2 both come right after a change back from
  // the English voice.
  ASSERT_TRUE(engine_->synthesise(japanese, &ja));
  VoiceAdjustment a;
  a.speed = 200;
  a.pitch = 90;
  engine_->setEnglishAdjustment(a);
  EXPECT_EQ(engine_->englishVoiceAdjustment().speed, 200);
  EXPECT_EQ(engine_->englishVoiceAdjustment().pitch, 90);
  ASSERT_TRUE(engine_->synthesiseEnglish(english, &fast));
  // Speed and pitch changed together; length is what is measured here.
  EXPECT_LT(fast.size(), normal.size() * 3 / 4);
  ASSERT_TRUE(engine_->synthesise(japanese, &ja2));
  expectNearLength(ja2.size(), ja.size());
  // Its volume is the voice's own.
  VoiceAdjustment quiet;
  quiet.volume = 30;
  engine_->setAdjustment(quiet);
  // setEnglishAdjustment was given no volume of its own, and the 30 set through setAdjustment
  // shows up here.
  EXPECT_EQ(engine_->englishVoiceAdjustment().volume, 30);
}

TEST_F(SpeechEngineTest, speakThenEnglishPlaysBothPartsOnTheVoiceChannelAndASecondPressReplacesTheFirst) {
  ASSERT_TRUE(
      engine_->speakThenEnglish(QStringLiteral("次は駅前です"), QStringLiteral("The next stop is Station.")));
  EXPECT_EQ(engine_->status(), 1);
  // Pressed again while the first is playing: the next one replaces it.
  ASSERT_TRUE(
      engine_->speakThenEnglish(QStringLiteral("次は駅前です"), QStringLiteral("The next stop is Station.")));
  EXPECT_EQ(engine_->status(), 1);
  const QVector<int16_t> mix = captureAfter(3.5);
  ASSERT_GT(rate_, 0);
  // Voice, then the pause (the longest quiet stretch between two sounds), then voice again.
  const qsizetype block = rate_ / 50;
  // One flag per 20 ms block, with the same level of 500 as audibleSeconds.
  QVector<bool> loud;
  for (qsizetype from = 0; from + block <= mix.size(); from += block)
    loud << (test::peakOf(mix, from, block) > 500);
  const qsizetype firstLoud = loud.indexOf(true);
  const qsizetype lastLoud = loud.lastIndexOf(true);
  ASSERT_GE(firstLoud, 0);
  qsizetype longestQuiet = 0;
  // Silence before the first and after the last loud block stays out of the search. For loud,
  // quiet, quiet, quiet, loud the longest stretch is 3 blocks, or 60 ms.
  for (qsizetype i = firstLoud; i < lastLoud;) {
    qsizetype j = i;
    while (j < lastLoud && !loud[j]) ++j;
    longestQuiet = std::max(longestQuiet, j - i);
    // Block j is loud or is the last one, so the search goes on behind it.
    i = j + 1;
  }
  // The pause need not start on a block boundary, so up to two partly filled blocks, 40 ms, may be
  // missing from the count.
  EXPECT_GE(longestQuiet * 20, EspeakSpeechEngine::pauseBeforeEnglishMs() - 40)
      << "no English part was heard";
  // The upper limit is wider, as the soft end and start of the voices can also stay below the
  // level.
  EXPECT_LE(longestQuiet * 20, EspeakSpeechEngine::pauseBeforeEnglishMs() + 200);
  EXPECT_GT(audibleSeconds(mix), 1.5) << "both parts";
}

TEST_F(SpeechEngineTest, stopDuringAnAnnouncementWithEnglishCutsItWhole) {
  ASSERT_TRUE(
      engine_->speakThenEnglish(QStringLiteral("次は駅前です"), QStringLiteral("The next stop is Station.")));
  EXPECT_EQ(engine_->status(), 1);
  // Stopped with no wait after the start, so little of even the Japanese part may be heard. An
  // English part that still played would lift the sum over 0.5 s.
  EXPECT_TRUE(engine_->stop());
  EXPECT_EQ(engine_->status(), 0);
  const QVector<int16_t> mix = captureAfter(2.5);
  EXPECT_LT(audibleSeconds(mix), 0.5);
}

}  // namespace
}  // namespace dez4
