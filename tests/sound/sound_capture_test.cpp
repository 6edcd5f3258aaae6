#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include "sound/audio_backend.h"
#include "sound/mdl_snd_api.h"
#include "sound/midi_renderer.h"
#include "tests/support/fake_system.h"
#include "tests/support/sound_test_files.h"

namespace dez4 {
namespace {

// Runs the real audio layer on SDL's disk driver, which writes the mix that
// would go to the sound card into a file at the card's pace.
class SoundCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    capturePath_ = dir_.filePath("capture.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(capturePath_));
    mdlSndAPI::resetForTests();
  }
  void TearDown() override {
    mdlSndAPI::CloseAll();
    mdlSndAPI::resetForTests();
    qputenv("SDL_AUDIODRIVER", "dummy");
  }

  QString file(const QString &name, const QByteArray &data) {
    const QString path = dir_.filePath(name);
    EXPECT_TRUE(test::writeFile(path, data));
    return path;
  }

  // Closes the device, so that everything mixed so far is in the file.
  QVector<int16_t> capture() {
    rate_ = AudioBackend::instance().sampleRate();
    mdlSndAPI::resetForTests();
    QFile raw(capturePath_);
    EXPECT_TRUE(raw.open(QIODevice::ReadOnly));
    return test::leftChannel(raw.readAll());
  }
  qsizetype capturedFrames() const { return QFileInfo(capturePath_).size() / 4; }
  // Waits, for a few seconds at most, until the mix has run this long.
  void waitForMix(double seconds) const {
    QElapsedTimer timer;
    timer.start();
    const auto frames = qsizetype(seconds * AudioBackend::instance().sampleRate());
    while (capturedFrames() < frames && timer.elapsed() < 10000)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  // How long rendering the whole piece takes, the time a caller would wait
  // for a play that renders before it starts.
  static qint64 wholeRenderMs(const QByteArray &midi) {
    QElapsedTimer timer;
    timer.start();
    QByteArray whole;
    EXPECT_TRUE(MidiRenderer().render(midi, 48000, &whole));
    return timer.elapsed();
  }

  // Plays a long sound on S1 asynchronously: the caller must be held for less
  // than half the time its whole decoding takes, and the sound must still be
  // playing after 2.2 s of mix from the Play on, past what was decoded before
  // Play returned (the device is already open: the mix before the Play does
  // not count, however long the whole decoding measured before took). The mix
  // so far. The hold is the shortest of three plays of the same sound: a busy
  // machine only ever makes one longer, while a play that decodes the whole
  // sound first is long every time.
  QVector<int16_t> playLongAsynchronously(const QString &name, const QByteArray &data, qint64 wholeDecodeMs) {
    const QString path = file(name, data);
    qint64 shortestHold = std::numeric_limits<qint64>::max();
    qsizetype before = 0;
    for (int play = 0; play < 3; ++play) {
      before = capturedFrames();
      QElapsedTimer timer;
      timer.start();
      mdlSndAPI::Play(path, "S1", 0, 0);
      shortestHold = std::min(shortestHold, timer.elapsed());
    }
    EXPECT_LT(shortestHold, wholeDecodeMs / 2);
    EXPECT_EQ(mdlSndAPI::channelFile("S1"), path);
    EXPECT_TRUE(mdlSndAPI::isPlaying("S1"));
    waitForMix(double(before) / AudioBackend::instance().sampleRate() + 2.2);
    EXPECT_TRUE(mdlSndAPI::isPlaying("S1"));
    const QVector<int16_t> mix = capture();
    EXPECT_GT(mix.size(), before + rate_ * 2);
    return mix;
  }

  QTemporaryDir dir_;
  QString capturePath_;
  int rate_ = 0;
  test::FakeSystem system_;
};

struct AudibleCase {
  const char *name;
  enum { Tone, Mp3, Midi, WrappedMidi } content;
};

void PrintTo(const AudibleCase &c, std::ostream *os) { *os << c.name; }

class SoundCaptureAudibleTest : public SoundCaptureTest, public ::testing::WithParamInterface<AudibleCase> {};

TEST_P(SoundCaptureAudibleTest, soundReachesTheMix) {
  const AudibleCase &c = GetParam();
  QByteArray data = test::sineWav(440, 0.2, 8000);
  if (c.content == AudibleCase::Mp3) data = test::fixture("tone880.mp3");
  if (c.content == AudibleCase::Midi) data = test::oneNoteMidi(0.3);
  if (c.content == AudibleCase::WrappedMidi) data = test::riffMidi(test::oneNoteMidi(0.3));
  ASSERT_FALSE(data.isEmpty());
  mdlSndAPI::Play(file(c.name, data), "S1", 1, 0);
  EXPECT_GT(test::peakOf(capture()), 1000);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SoundCaptureAudibleTest,
                         ::testing::Values(AudibleCase{"a.wav", AudibleCase::Tone},
                                           AudibleCase{"b.Wav", AudibleCase::Tone},
                                           AudibleCase{"c.WAV", AudibleCase::Tone},
                                           AudibleCase{"tone.mp3", AudibleCase::Mp3},
                                           AudibleCase{"note.mid", AudibleCase::Midi},
                                           AudibleCase{"wrapped.mid", AudibleCase::WrappedMidi}),
                         [](const ::testing::TestParamInfo<AudibleCase> &info) {
                           return test::caseName(info.index, info.param.name);
                         });

struct EncodingCase {
  const char *name;
  int sampleRate;
  int channels;
  int bits;
  bool floating;
};

void PrintTo(const EncodingCase &c, std::ostream *os) { *os << c.name; }

class SoundCaptureEncodingTest : public SoundCaptureTest,
                                 public ::testing::WithParamInterface<EncodingCase> {};

// Two seconds: more than is decoded before the sound starts, so the part
// heard is the one read from the file while it plays.
TEST_P(SoundCaptureEncodingTest, waveOfPlainSamples_isHeardAtItsOwnPitch) {
  const EncodingCase &c = GetParam();
  const QString path = file(QString::fromLatin1(c.name) + ".wav",
                            test::encodedSineWav(1000, 2, c.sampleRate, c.channels, c.bits, c.floating));
  mdlSndAPI::Play(path, "S1", 1, 0);
  const qsizetype end = capturedFrames();
  const QVector<int16_t> mix = capture();
  const qsizetype count = rate_ / 4;
  const qsizetype from = end - rate_ / 33 - count - rate_ / 2;
  ASSERT_GE(from, rate_);
  EXPECT_GT(test::toneAmplitude(mix, rate_, 1000, from, count), 5000);
  EXPECT_LT(test::toneAmplitude(mix, rate_, 1500, from, count), 500);
}

INSTANTIATE_TEST_SUITE_P(Encodings, SoundCaptureEncodingTest,
                         ::testing::Values(EncodingCase{"u8mono8k", 8000, 1, 8, false},
                                           EncodingCase{"s16stereo44k", 44100, 2, 16, false},
                                           EncodingCase{"s24mono48k", 48000, 1, 24, false},
                                           EncodingCase{"s32stereo22k", 22050, 2, 32, false},
                                           EncodingCase{"f32mono48k", 48000, 1, 32, true},
                                           EncodingCase{"f64stereo16k", 16000, 2, 64, true}),
                         [](const ::testing::TestParamInfo<EncodingCase> &info) {
                           return test::caseName(info.index, info.param.name);
                         });

TEST_F(SoundCaptureTest, longWave_playsInOrderToItsEnd_thenStops) {
  // Longer than what is kept decoded ahead, so the ring goes round more than once.
  const QByteArray wav = test::sineWav(440, 6, 8000) + test::sineWav(1000, 1, 8000).mid(44);
  QByteArray fixed = wav;
  const QByteArray header = test::waveHeader(1, 1, 48000, 16, quint32(wav.size() - 44));
  fixed.replace(0, 44, header);
  const QString quiet = file("quiet.wav", test::sineWav(440, 0.3, 0));
  mdlSndAPI::Play(file("long.wav", fixed), "S1", 1, 0);
  const qsizetype end = capturedFrames();
  EXPECT_FALSE(mdlSndAPI::isPlaying("S1"));
  mdlSndAPI::Play(quiet, "S4", 1, 0);
  const QVector<int16_t> mix = capture();

  const qsizetype count = rate_ / 4;
  const qsizetype last = end - rate_ / 33 - count - rate_ / 4;
  const qsizetype early = end - rate_ * 4;
  ASSERT_GE(early, rate_ / 2);
  EXPECT_GT(test::toneAmplitude(mix, rate_, 1000, last, count), 3000);
  EXPECT_LT(test::toneAmplitude(mix, rate_, 440, last, count), 300);
  EXPECT_GT(test::toneAmplitude(mix, rate_, 440, early, count), 3000);
  EXPECT_LT(test::toneAmplitude(mix, rate_, 1000, early, count), 300);
  ASSERT_GT(mix.size(), end + rate_ / 5);
  EXPECT_EQ(test::peakOf(mix, end + rate_ / 10), 0) << "nothing after the sound's end";
}

TEST_F(SoundCaptureTest, waveEnding_silencesTheChannel) {
  // Silent sounds on S4 let the mix run on for a while before and after the cut.
  const QString quiet = file("quiet.wav", test::sineWav(440, 0.3, 0));
  mdlSndAPI::Play(file("long.wav", test::sineWav(440, 5, 8000)), "S1", 0, 0);
  mdlSndAPI::Play(quiet, "S4", 1, 0);
  mdlSndAPI::Play(file("short.wave", test::sineWav(440, 0.2, 8000)), "S1", 0, 0);
  const qsizetype cut = capturedFrames();
  mdlSndAPI::Play(quiet, "S4", 1, 0);
  const QVector<int16_t> mix = capture();
  ASSERT_GT(mix.size(), cut + rate_ / 5);
  EXPECT_GT(test::peakOf(mix, 0, cut), 1000);
  EXPECT_EQ(test::peakOf(mix, cut + rate_ / 10), 0);
}

TEST_F(SoundCaptureTest, secondSoundOnS2_cutsTheFirst_whileS1PlaysOn) {
  mdlSndAPI::Play(file("route.wav", test::sineWav(440, 3)), "S1", 0, 0);
  mdlSndAPI::Play(file("step1.wav", test::sineWav(660, 3)), "S2", 0, 0);
  mdlSndAPI::Play(file("step2.wav", test::sineWav(1000, 0.4)), "S2", 1, 0);
  const qsizetype end = capturedFrames();
  EXPECT_TRUE(mdlSndAPI::isPlaying("S1"));
  const QVector<int16_t> mix = capture();

  // A stretch well inside the second step sound.
  const qsizetype count = rate_ / 4;
  const qsizetype from = end - rate_ / 33 - count;
  ASSERT_GE(from, 0);
  EXPECT_GT(test::toneAmplitude(mix, rate_, 440, from, count), 3000);
  EXPECT_GT(test::toneAmplitude(mix, rate_, 1000, from, count), 3000);
  EXPECT_LT(test::toneAmplitude(mix, rate_, 660, from, count), 300);
}

TEST_F(SoundCaptureTest, samplesUnderTheirOwnAlias_mixWithTheChannels) {
  mdlSndAPI::Play(file("route.wav", test::sineWav(440, 3)), "S1", 0, 0);
  AudioBackend &audio = AudioBackend::instance();
  const QString speech = mdlSndAPI::channelAlias("SPEECH");
  ASSERT_TRUE(audio.openPcm(speech, test::sineSamples(1000, 0.4, 6000, 22050, 1), 22050, 1));
  audio.playAndWait(speech);
  const qsizetype end = capturedFrames();
  EXPECT_TRUE(mdlSndAPI::isPlaying("S1"));
  const QVector<int16_t> mix = capture();

  const qsizetype count = rate_ / 4;
  const qsizetype from = end - rate_ / 33 - count;
  ASSERT_GE(from, 0);
  EXPECT_GT(test::toneAmplitude(mix, rate_, 440, from, count), 3000);
  EXPECT_GT(test::toneAmplitude(mix, rate_, 1000, from, count), 3000);
}

TEST_F(SoundCaptureTest, asynchronousLongMidi_returnsBeforeItIsRendered_andPlaysOnPastTheFirstPart) {
  const QByteArray midi = test::oneNoteMidi(60);
  const qint64 wholeMs = wholeRenderMs(midi);
  // The first MIDI loads the SoundFont, which is not what is measured.
  mdlSndAPI::Play(file("short.mid", test::oneNoteMidi(0.1)), "S2", 0, 0);
  const QVector<int16_t> mix = playLongAsynchronously("long.mid", midi, wholeMs);
  // Well past the part rendered before Play returned.
  ASSERT_GT(mix.size(), rate_ * 2);
  EXPECT_GT(test::peakOf(mix, mix.size() - rate_ / 2), 1000);
}

// When the mixer first mixed something audible, on the steady clock.
std::atomic<std::chrono::steady_clock::rep> firstSoundAt{0};

void noteFirstSound(void *, Uint8 *stream, int len) {
  if (firstSoundAt != 0) return;
  const auto *s = reinterpret_cast<const Sint16 *>(stream);
  for (int i = 0; i < len / 2; ++i)
    if (std::abs(int(s[i])) > 1000) {
      firstSoundAt = std::chrono::steady_clock::now().time_since_epoch().count();
      return;
    }
}

TEST_F(SoundCaptureTest, synchronousLongMidi_startsBeforeItIsRendered_thenWaits) {
  const QByteArray midi = test::oneNoteMidi(60);
  const qint64 wholeMs = wholeRenderMs(midi);
  // Opens the device and loads the SoundFont, which is not what is measured.
  mdlSndAPI::Play(file("short.mid", test::oneNoteMidi(0.1)), "S2", 1, 0);

  const QString path = file("long.mid", midi);
  firstSoundAt = 0;
  Mix_SetPostMix(noteFirstSound, nullptr);
  const auto start = std::chrono::steady_clock::now();
  std::thread player([&path] { mdlSndAPI::Play(path, "S1", 1, 0); });
  while (firstSoundAt == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto heardAfter = std::chrono::steady_clock::duration(firstSoundAt.load()) - start.time_since_epoch();
  // Halting the channel ends the synchronous wait.
  Mix_HaltChannel(-1);
  player.join();
  Mix_SetPostMix(nullptr, nullptr);
  ASSERT_NE(firstSoundAt, 0);
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(heardAfter).count(), wholeMs / 2);
}

TEST_F(SoundCaptureTest, asynchronousLongMp3_returnsBeforeItIsDecoded_andPlaysOnPastTheFirstPart) {
  // Opens the device.
  mdlSndAPI::Play(file("quiet.wav", test::sineWav(440, 0.1, 0)), "S2", 1, 0);
  const QByteArray mp3 = test::repeatedMp3(240);
  QElapsedTimer timer;
  timer.start();
  Mix_FreeChunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(mp3.constData(), int(mp3.size())), 1));
  const QVector<int16_t> mix = playLongAsynchronously("long.mp3", mp3, timer.elapsed());
  // Well past the part decoded before Play returned: still the fixture's 880 Hz.
  ASSERT_GT(mix.size(), rate_ * 2);
  EXPECT_GT(test::toneAmplitude(mix, rate_, 880, mix.size() - rate_ / 2, rate_ / 4), 1000);
}

TEST_F(SoundCaptureTest, asynchronousLongWave_returnsBeforeItIsDecoded_andPlaysOnPastTheFirstPart) {
  // Opens the device.
  mdlSndAPI::Play(file("quiet.wav", test::sineWav(440, 0.1, 0)), "S2", 1, 0);
  const QByteArray wav = test::sineWav(880, 240);
  QElapsedTimer timer;
  timer.start();
  Mix_FreeChunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.constData(), int(wav.size())), 1));
  const QVector<int16_t> mix = playLongAsynchronously("long.wav", wav, timer.elapsed());
  ASSERT_GT(mix.size(), rate_ * 2);
  EXPECT_GT(test::toneAmplitude(mix, rate_, 880, mix.size() - rate_ / 2, rate_ / 4), 1000);
}

TEST_F(SoundCaptureTest, replacingChannelWhileMidiRenders_neverAttachesTheOldRender) {
  const QByteArray midi = test::oneNoteMidi(60);
  const QString step = file("step.wav", test::sineWav(1000, 5));
  mdlSndAPI::Play(file("long1.mid", midi), "S1", 0, 0);
  mdlSndAPI::Play(step, "S1", 0, 0);
  mdlSndAPI::Play(file("long2.mid", midi), "S2", 0, 0);
  mdlSndAPI::Play(file("end.wave", midi), "S2", 0, 0);
  mdlSndAPI::Play(file("long3.mid", midi), "S3", 0, 0);
  mdlSndAPI::Play(file("long3.mid", midi), "S3", 0, 0);
  mdlSndAPI::Play(file("long4.mp3", test::repeatedMp3(60)), "S4", 0, 0);
  mdlSndAPI::Play(file("end.wave", midi), "S4", 0, 0);

  // Long after the replaced renders would have finished.
  waitForMix(1.5);
  EXPECT_EQ(mdlSndAPI::channelFile("S1"), step);
  EXPECT_TRUE(mdlSndAPI::isPlaying("S1"));
  EXPECT_EQ(mdlSndAPI::channelFile("S2"), QString());
  EXPECT_FALSE(mdlSndAPI::isPlaying("S2"));
  EXPECT_FALSE(mdlSndAPI::isPlaying("S4"));
  EXPECT_TRUE(mdlSndAPI::isPlaying("S3"));
  mdlSndAPI::Play(file("end.wave", midi), "S3", 0, 0);
  const qsizetype end = capturedFrames();
  // A busy machine may already be past 1.5 s here: wait for the stretch after end itself.
  waitForMix(double(end) / AudioBackend::instance().sampleRate() + 0.3);
  const QVector<int16_t> mix = capture();

  // Only the step sound is left once S3 has been closed: no organ note at 440 Hz.
  const qsizetype from = end + rate_ / 20;
  const qsizetype count = rate_ / 5;
  ASSERT_GE(mix.size(), from + count);
  EXPECT_GT(test::toneAmplitude(mix, rate_, 1000, from, count), 3000);
  EXPECT_LT(test::toneAmplitude(mix, rate_, 440, from, count), 100);
}

}  // namespace
}  // namespace dez4
