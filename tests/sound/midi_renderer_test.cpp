/*
 * Renders one-note pieces and checks the process's thread count, the audible level and how
 * standardMidiData unwraps RIFF files.
 */
#include "sound/midi_renderer.h"

#include <gtest/gtest.h>

#include <QDir>

#include "sound/midi_length.h"
#include "tests/support/sound_test_files.h"

namespace dez4 {
namespace {

int threadCount() {
  // Linux keeps one directory per thread here, so the number of entries is the number of threads.
  return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The first piece of a run loads the SoundFont on the calling thread.
TEST(MidiRendererTest, firstPiece_leavesNoIdleThreadsBehind) {
  if (!QDir(QStringLiteral("/proc/self/task")).exists()) GTEST_SKIP() << "no list of the process's threads";
  const int before = threadCount();
  QByteArray samples;
  ASSERT_TRUE(MidiRenderer().render(test::oneNoteMidi(0.2), 48000, &samples));
  EXPECT_EQ(threadCount(), before);
}

TEST(MidiRendererTest, riffWrappedPiece_rendersAsTheMidiInside) {
  const QByteArray midi = test::oneNoteMidi(0.3);
  EXPECT_EQ(standardMidiData(test::riffMidi(midi)), midi);
  EXPECT_EQ(standardMidiData(midi), midi);
  EXPECT_TRUE(standardMidiData("RIFF\x04\0\0\0RMID").isEmpty());
  QByteArray plain, wrapped;
  ASSERT_TRUE(MidiRenderer().render(midi, 48000, &plain));
  ASSERT_TRUE(MidiRenderer().render(test::riffMidi(midi), 48000, &wrapped));
  EXPECT_GT(test::peakOf(test::leftChannel(wrapped)), 1000);
  // Lengths are compared, not samples; the peak check above makes sure that the wrapped piece is
  // not just silence of the right length.
  EXPECT_EQ(wrapped.size(), plain.size());
}

}  // namespace
}  // namespace dez4
