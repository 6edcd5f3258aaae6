/*
 * Checks midiLengthSeconds on one-note pieces, a slowed copy and input that is not whole MIDI.
 */
#include "sound/midi_length.h"

#include <gtest/gtest.h>

#include "tests/support/sound_test_files.h"

namespace dez4 {
namespace {

TEST(MidiLengthTest, followsTicksAndTempo_rejectsWhatIsNoMidi) {
  EXPECT_NEAR(midiLengthSeconds(test::oneNoteMidi(60)), 60, 0.01);
  EXPECT_NEAR(midiLengthSeconds(test::oneNoteMidi(0.5)), 0.5, 0.01);
  // Half the tempo at the start doubles the length.
  QByteArray slow = test::oneNoteMidi(2);
  // Offset 22 is past the 14-byte file header and 8-byte track header; 0x0F4240 is 1,000,000
  // microseconds per quarter note, against the default 500,000.
  slow.insert(22, QByteArray("\x00\xFF\x51\x03\x0F\x42\x40", 7));
  slow[21] = char(quint8(slow[21]) + 7);
  EXPECT_NEAR(midiLengthSeconds(slow), 4, 0.01);
  EXPECT_EQ(midiLengthSeconds("not a sound at all"), -1);
  EXPECT_EQ(midiLengthSeconds(test::oneNoteMidi(2).left(16)), -1);
}

}  // namespace
}  // namespace dez4
