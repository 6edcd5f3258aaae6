/*
 * Plays generated WAV, MP3 and MIDI files through the real sound player and then asks what a
 * channel holds and whether it is still sounding. The player's state belongs to the process and
 * not to an object, so the fixture resets it around each test. A path that is empty, missing or
 * not a regular file leaves the channel as it was, whereas a regular file that is refused closes
 * it. Sleeps are recorded by a fake system, while the sounds themselves run in real time, so
 * several tests compare elapsed time with a sound's length.
 */
#include "sound/mdl_snd_api.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "tests/support/fake_system.h"
#include "tests/support/sound_test_files.h"

namespace dez4 {
namespace {

using namespace std::chrono_literals;

// Runs the real audio layer on SDL's dummy driver, which consumes the mix at
// the pace of a sound card without making a sound.
class SoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // SDL reads this variable when its audio starts, so it is set before the reset. It has to be
    // set for each test because one of them changes it to a driver that does not exist.
    qputenv("SDL_AUDIODRIVER", "dummy");
    mdlSndAPI::resetForTests();
  }
  void TearDown() override {
    // Sounds are stopped before the state is reset, and before the temporary folder with their
    // files is removed along with the fixture.
    mdlSndAPI::CloseAll();
    mdlSndAPI::resetForTests();
  }

  QString file(const QString &name, const QByteArray &data) {
    const QString path = dir_.filePath(name);
    // An EXPECT, because ASSERT cannot be used in a function that returns a value. Writing the
    // same name again replaces the file and gives the same path.
    EXPECT_TRUE(test::writeFile(path, data));
    return path;
  }
  QString tone(const QString &name, double seconds) { return file(name, test::sineWav(440, seconds)); }

  QTemporaryDir dir_;
  // Not handed to the player anywhere, yet the player's pauses show up in its sleeps(). A new one
  // per test keeps the lists apart.
  test::FakeSystem system_;
};

// The name is the file name with its ending, and the content is what is really written, so the two
// can disagree. held says whether the channel ends up playing the file.
struct EndingCase {
  const char *name;
  enum { Tone, Mp3, Midi, Garbage } content;
  bool held;
};

void PrintTo(const EndingCase &c, std::ostream *os) { *os << c.name; }

class SoundPlayerEndingTest : public SoundPlayerTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(SoundPlayerEndingTest, endingChoosesDecoder_otherwiseChannelEndsClosed) {
  const EndingCase &c = GetParam();
  // A long sound runs first, so a refused file has something to close. Without it, an empty
  // channel at the end would prove nothing.
  mdlSndAPI::Play(tone("before.wav", 5), "S1", 0, 0);
  ASSERT_TRUE(mdlSndAPI::isPlaying("S1"));

  // Stays as it is for the Garbage cases, since none of the conditions below replaces it.
  QByteArray data("not a sound at all");
  if (c.content == EndingCase::Tone) data = test::sineWav(440, 1);
  if (c.content == EndingCase::Mp3) data = test::fixture("tone880.mp3");
  if (c.content == EndingCase::Midi) data = test::oneNoteMidi(1);
  const QString path = file(c.name, data);
  mdlSndAPI::Play(path, "S1", 0, 0);

  EXPECT_EQ(mdlSndAPI::channelFile("S1"), c.held ? path : QString());
  EXPECT_EQ(mdlSndAPI::isPlaying("S1"), c.held);
}

// Upper and lower case in the ending make no difference. "f.wave", "g.midi" and "h" hold good data
// and are refused for their ending alone, while the broken files have a good ending and fail on
// their content.
INSTANTIATE_TEST_SUITE_P(Endings, SoundPlayerEndingTest,
                         ::testing::Values(EndingCase{"a.wav", EndingCase::Tone, true},
                                           EndingCase{"b.Wav", EndingCase::Tone, true},
                                           EndingCase{"c.WAV", EndingCase::Tone, true},
                                           EndingCase{"d.mid", EndingCase::Midi, true},
                                           EndingCase{"e.MID", EndingCase::Midi, true},
                                           EndingCase{"it's \"quoted\" & spaced.wav", EndingCase::Tone, true},
                                           EndingCase{"f.wave", EndingCase::Tone, false},
                                           EndingCase{"g.midi", EndingCase::Midi, false},
                                           EndingCase{"h", EndingCase::Tone, false},
                                           EndingCase{"broken.wav", EndingCase::Garbage, false},
                                           EndingCase{"broken.mp3", EndingCase::Garbage, false},
                                           EndingCase{"broken.mid", EndingCase::Garbage, false},
                                           EndingCase{"tone.mp3", EndingCase::Mp3, true},
                                           EndingCase{"tone.Mp3", EndingCase::Mp3, true}),
                         [](const ::testing::TestParamInfo<EndingCase> &info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and the file names contain dots, quotes and spaces.
                           return test::caseName(info.index, info.param.name);
                         });

struct LengthCase {
  const char *name;
  enum { Wave, Mp3, Midi } content;
  int minutes;
  bool held;
};

void PrintTo(const LengthCase &c, std::ostream *os) { *os << c.name; }

class SoundPlayerLengthTest : public SoundPlayerTest, public ::testing::WithParamInterface<LengthCase> {};

// A sound longer than half an hour is refused as a damaged one is: the channel
// ends closed and silent. A shorter one plays.
TEST_P(SoundPlayerLengthTest, soundLongerThanHalfAnHour_isRefused) {
  const LengthCase &c = GetParam();
  mdlSndAPI::Play(tone("before.wav", 5), "S1", 0, 0);
  QByteArray data;
  if (c.content == LengthCase::Wave) {
    // 8-bit mono at 1 kHz: a long sound in a small file.
    const int bytes = c.minutes * 60 * 1000;
    // One byte is one millisecond: 29 minutes make 1,740,000 bytes and 31 make 1,860,000, on
    // either side of the 1,800,000 of half an hour. The value 0x80 is the middle level of 8-bit
    // WAV data, which is silence.
    data = test::waveHeader(1, 1, 1000, 8, quint32(bytes)) + QByteArray(bytes, '\x80');
  }
  if (c.content == LengthCase::Mp3) data = test::repeatedMp3(c.minutes * 60);
  if (c.content == LengthCase::Midi) data = test::oneNoteMidi(c.minutes * 60);
  const QString path = file(c.name, data);
  mdlSndAPI::Play(path, "S1", 0, 0);
  EXPECT_EQ(mdlSndAPI::channelFile("S1"), c.held ? path : QString());
  EXPECT_EQ(mdlSndAPI::isPlaying("S1"), c.held);
}

// Each format is tried a minute below and a minute above the limit, which leaves room for lengths
// that are not exact to the second.
INSTANTIATE_TEST_SUITE_P(Lengths, SoundPlayerLengthTest,
                         ::testing::Values(LengthCase{"29min.wav", LengthCase::Wave, 29, true},
                                           LengthCase{"31min.wav", LengthCase::Wave, 31, false},
                                           LengthCase{"29min.mp3", LengthCase::Mp3, 29, true},
                                           LengthCase{"31min.mp3", LengthCase::Mp3, 31, false},
                                           LengthCase{"29min.mid", LengthCase::Midi, 29, true},
                                           LengthCase{"31min.mid", LengthCase::Midi, 31, false}),
                         [](const ::testing::TestParamInfo<LengthCase> &info) {
                           return test::caseName(info.index, info.param.name);
                         });

TEST_F(SoundPlayerTest, pipeNamedAsASound_neverHoldsThePlayer_andLeavesTheChannel) {
  const QString before = tone("before.wav", 5);
  mdlSndAPI::Play(before, "S2", 0, 0);
  for (const char *name : {"pipe.wav", "pipe.mp3", "pipe.mid"}) {
    const QString path = dir_.filePath(QLatin1String(name));
    // The names have accepted endings, so a pipe can be turned away only for what it is.
    // encodeName gives the byte form of the path that the system call needs.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Nobody ever writes to the pipe: a read or an open that waits would never return.
    mdlSndAPI::Play(path, "S2", 1, 0);
    // Tried asynchronously as well as synchronously, since both ways must return without waiting
    // for data. The earlier sound then has to be still playing, as with a missing file.
    mdlSndAPI::Play(path, "S2", 0, 0);
    EXPECT_EQ(mdlSndAPI::channelFile("S2"), before) << name;
    EXPECT_TRUE(mdlSndAPI::isPlaying("S2")) << name;
  }
}

TEST_F(SoundPlayerTest, emptyOrMissingPath_leavesChannelPlaying) {
  const QString before = tone("before.wav", 5);
  mdlSndAPI::Play(before, "S3", 0, 0);
  // A null path, a file that does not exist and a folder: all three must be turned away before the
  // channel is closed.
  for (const QString &path : {QString(), dir_.filePath("missing.wav"), dir_.path()}) {
    mdlSndAPI::Play(path, "S3", 0, 0);
    EXPECT_EQ(mdlSndAPI::channelFile("S3"), before) << path.toStdString();
    EXPECT_TRUE(mdlSndAPI::isPlaying("S3")) << path.toStdString();
  }
}

TEST_F(SoundPlayerTest, openedCount_countsOnlyPlaysThatOpenedTheirFile) {
  // The count runs on for the whole process, so the test compares with its value at the start. Of
  // the five plays below only the last one opens: the others have no path, no file, a wrong ending
  // or content that cannot be decoded.
  const int before = mdlSndAPI::openedCount();
  mdlSndAPI::Play(QString(), "S1", 0, 0);
  mdlSndAPI::Play(dir_.filePath("missing.wav"), "S1", 0, 0);
  mdlSndAPI::Play(file("x.wave", test::sineWav(440, 0.1)), "S1", 0, 0);
  mdlSndAPI::Play(file("x.wav", "junk"), "S1", 0, 0);
  mdlSndAPI::Play(tone("y.wav", 0.1), "S1", 0, 0);
  EXPECT_EQ(mdlSndAPI::openedCount(), before + 1);
}

TEST_F(SoundPlayerTest, secondPlayOnS2_replacesFirst_whileS1PlaysOn) {
  const QString route = tone("route.wav", 5);
  const QString first = tone("step1.wav", 5);
  const QString second = tone("step2.wav", 5);
  mdlSndAPI::Play(route, "S1", 0, 0);
  mdlSndAPI::Play(first, "S2", 0, 0);
  // Replaces the sound on its own channel only; the five-second lengths ensure that S1 has not
  // simply run out by the time it is checked.
  mdlSndAPI::Play(second, "S2", 0, 0);
  EXPECT_EQ(mdlSndAPI::channelFile("S1"), route);
  EXPECT_EQ(mdlSndAPI::channelFile("S2"), second);
  EXPECT_TRUE(mdlSndAPI::isPlaying("S1"));
  EXPECT_TRUE(mdlSndAPI::isPlaying("S2"));
}

TEST_F(SoundPlayerTest, synchronousPlay_returnsAfterTheSound_thenSleepsPause) {
  const QString path = tone("half.wav", 0.5);
  QElapsedTimer timer;
  timer.start();
  // The third argument, 1, makes the call wait for the sound, and the fourth is the pause in
  // milliseconds afterwards.
  mdlSndAPI::Play(path, "S2", 1, 7);
  EXPECT_GE(timer.elapsed(), 450);
  EXPECT_FALSE(mdlSndAPI::isPlaying("S2"));
  // Exactly one sleep is recorded, so the wait for the sound itself does not go through the
  // system's sleep.
  EXPECT_EQ(system_.sleeps(), QList<int>{7});
  // The channel keeps its file after the sound has ended.
  EXPECT_EQ(mdlSndAPI::channelFile("S2"), path);
}

TEST_F(SoundPlayerTest, asynchronousPlay_returnsAtOnce_andYieldsOnce) {
  const QString path = tone("half.wav", 0.5);
  QElapsedTimer timer;
  timer.start();
  mdlSndAPI::Play(path, "S2", 0, 0);
  // Well below the 500 ms of the sound, so the call cannot have waited for it.
  EXPECT_LT(timer.elapsed(), 300);
  EXPECT_TRUE(mdlSndAPI::isPlaying("S2"));
  // The pause of 0 is still passed on as one sleep, which gives up the rest of the time slice.
  EXPECT_EQ(system_.sleeps(), QList<int>{0});
}

TEST_F(SoundPlayerTest, sameFileAgain_restartsFromBeginning) {
  const QString path = tone("one.wav", 1.0);
  mdlSndAPI::Play(path, "S1", 0, 0);
  std::this_thread::sleep_for(600ms);
  mdlSndAPI::Play(path, "S1", 0, 0);
  // At about 1200 ms after the first start, the restarted sound has run for 600 ms and has about
  // 400 ms left.
  std::this_thread::sleep_for(600ms);
  // Without the restart the sound would have ended 200 ms ago.
  EXPECT_TRUE(mdlSndAPI::isPlaying("S1"));
}

TEST_F(SoundPlayerTest, asynchronousMidi_playsUntilThePieceEnds) {
  mdlSndAPI::Play(file("three.mid", test::oneNoteMidi(3)), "S4", 0, 0);
  // Started after Play has returned, so the measured time can be slightly short of the piece; the
  // lower bound of 2900 allows for that. The loop's limit of 20 seconds keeps a sound that does
  // not end from hanging the test.
  QElapsedTimer timer;
  timer.start();
  while (mdlSndAPI::isPlaying("S4") && timer.elapsed() < 20000) std::this_thread::sleep_for(10ms);
  // Three seconds of the note and a short ring; not the room kept for a longer
  // one. The end is bounded loosely: a busy machine's audio thread runs late.
  EXPECT_GE(timer.elapsed(), 2900);
  EXPECT_LT(timer.elapsed(), 7000);
  // Calling file() again writes the same bytes once more and serves here to get the path. The
  // channel keeps its file after the piece has ended.
  EXPECT_EQ(mdlSndAPI::channelFile("S4"), file("three.mid", test::oneNoteMidi(3)));
}

TEST_F(SoundPlayerTest, asynchronousMp3_playsUntilItEnds) {
  const QByteArray mp3 = test::repeatedMp3(3);
  // The whole-number division gives how many copies of the fixture the data contains; times the
  // length of one copy, that is the expected playing time.
  const double seconds = double(mp3.size() / test::fixture("tone880.mp3").size()) * test::kToneMp3Seconds;
  mdlSndAPI::Play(file("three.mp3", mp3), "S4", 0, 0);
  QElapsedTimer timer;
  timer.start();
  while (mdlSndAPI::isPlaying("S4") && timer.elapsed() < 20000) std::this_thread::sleep_for(10ms);
  // The whole sound, not just the part decoded before Play returned, and then
  // it stops. A busy machine's audio thread may run late, never early, so the
  // end is only bounded loosely.
  EXPECT_GE(timer.elapsed(), qint64(seconds * 1000) - 100);
  EXPECT_LT(timer.elapsed(), qint64(seconds * 1000) + 5000);
}

TEST_F(SoundPlayerTest, closeAll_stopsAndClosesAllFourChannels) {
  const QStringList channels{"S1", "S2", "S3", "S4"};
  for (const QString &channel : channels) mdlSndAPI::Play(tone(channel + ".wav", 5), channel, 0, 0);
  // A separate loop, so that all four channels are shown to play at the same time before they are
  // closed.
  for (const QString &channel : channels) ASSERT_TRUE(mdlSndAPI::isPlaying(channel));
  mdlSndAPI::CloseAll();
  for (const QString &channel : channels) {
    EXPECT_FALSE(mdlSndAPI::isPlaying(channel));
    // Closing also forgets the file, unlike a sound that ends by itself.
    EXPECT_EQ(mdlSndAPI::channelFile(channel), QString());
  }
}

TEST_F(SoundPlayerTest, withoutAudioDevice_playAndCloseAllReturnQuietly) {
  qputenv("SDL_AUDIODRIVER", "no-such-driver");
  // The reset comes after the change of driver, so the next Play has to start the audio anew and
  // fails to.
  mdlSndAPI::resetForTests();
  const QString path = tone("half.wav", 0.5);
  QElapsedTimer timer;
  timer.start();
  mdlSndAPI::Play(path, "S1", 1, 0);
  mdlSndAPI::Play(path, "S2", 0, 0);
  mdlSndAPI::CloseAll();
  // The first call asks to wait for a sound of 500 ms, so staying under 400 shows that it gave up
  // at once. No pause is taken either, as the empty list of sleeps confirms.
  EXPECT_LT(timer.elapsed(), 400);
  EXPECT_EQ(mdlSndAPI::channelFile("S1"), QString());
  EXPECT_FALSE(mdlSndAPI::isPlaying("S2"));
  EXPECT_TRUE(system_.sleeps().isEmpty());
}

}  // namespace
}  // namespace dez4
