// The program's own speech engine, for real: a Japanese line with kanji is
// spoken through SDL's disk driver into audio of plausible length, stop cuts
// it, and the status tells whether it speaks.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <thread>

#include "sound/audio_backend.h"
#include "sound/espeak_speech_engine.h"
#include "sound/mdl_snd_api.h"
#include "tests/sound/sound_test_files.h"
#include "tests/support/fake_system.h"

namespace dez4 {
namespace {

class SpeechEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    capturePath_ = dir_.filePath("capture.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(capturePath_));
    mdlSndAPI::resetForTests();
    engine_ = EspeakSpeechEngine::create();
    ASSERT_NE(engine_, nullptr) << "the dictionary or the espeak-ng voice is missing";
  }
  void TearDown() override {
    engine_.reset();
    mdlSndAPI::resetForTests();
    qputenv("SDL_AUDIODRIVER", "dummy");
  }

  // Waits until the mix has run this long (at the card's pace), then closes
  // the device so that everything mixed is in the file.
  QVector<int16_t> captureAfter(double seconds) {
    const int rate = AudioBackend::instance().sampleRate();
    QElapsedTimer timer;
    timer.start();
    while (QFileInfo(capturePath_).size() / 4 < qsizetype(seconds * rate) && timer.elapsed() < 15000)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    rate_ = rate;
    mdlSndAPI::resetForTests();
    QFile raw(capturePath_);
    EXPECT_TRUE(raw.open(QIODevice::ReadOnly));
    return test::leftChannel(raw.readAll());
  }

  // Seconds of the capture that carry sound: 20 ms blocks above a small level.
  double audibleSeconds(const QVector<int16_t> &samples) const {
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
  EXPECT_EQ(engine_->reading(line),
            QStringLiteral("つぎわ、けんりつびょーいんまえです、おーりのほーわおしらせください"));
  ASSERT_TRUE(engine_->speak(line));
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
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(engine_->status(), 1);
  EXPECT_TRUE(engine_->stop());
  EXPECT_EQ(engine_->status(), 0);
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
  EXPECT_LT(fast.size(), normal.size() * 3 / 4);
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
  EXPECT_NEAR(qint64(huge.size()), qint64(thousand.size()), rate / 10);
  EXPECT_GT(qint64(thousand.size()), rate * 10);
}

TEST_F(SpeechEngineTest, readingsFileIsUsedForTheSpokenReading) {
  ReadingsTable table;
  table.add(QStringLiteral("連雀町"), QStringLiteral("れんじゃくちょう"));
  engine_->setReadings(table);
  EXPECT_EQ(engine_->reading(QStringLiteral("連雀町")), QStringLiteral("れんじゃくちょー"));
}

TEST_F(SpeechEngineTest, onlyOneEngineAtATime) {
  EXPECT_EQ(EspeakSpeechEngine::create(), nullptr);
  engine_.reset();
  engine_ = EspeakSpeechEngine::create();
  EXPECT_NE(engine_, nullptr);
}

}  // namespace
}  // namespace dez4
