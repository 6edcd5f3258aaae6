/*
 * Exercises the ring with numbered frames, so that a lost, repeated or reordered frame shows up as
 * a wrong value. The first test steps through partial writes and reads on one thread; the second
 * runs one writer against one reader.
 */
#include "sound/sample_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace dez4 {
namespace {

// Frames numbered from `first`: left and right carry the number and its negative.
std::vector<int16_t> numbered(int first, int count) {
  std::vector<int16_t> frames;
  for (int i = 0; i < count; ++i) {
    frames.push_back(int16_t(first + i));
    frames.push_back(int16_t(-(first + i)));
  }
  return frames;
}

TEST(SampleRingTest, framesComeOutInOrder_acrossTheWrap_andNeverBeyondWhatIsWritten) {
  SampleRing ring(5);
  EXPECT_EQ(ring.write(numbered(0, 3).data(), 3), 3);
  std::vector<int16_t> out(20, 99);
  EXPECT_EQ(ring.read(out.data(), 2), 2);
  EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 4), numbered(0, 2));
  // Four free: the fifth frame would overwrite one not yet read.
  EXPECT_EQ(ring.freeFrames(), 4);
  // Frame 2 is still unread, so frames 3 to 6 fit and 7 and 8 are refused; the ring then holds 2
  // to 6.
  EXPECT_EQ(ring.write(numbered(3, 6).data(), 6), 4);
  EXPECT_EQ(ring.freeFrames(), 0);
  EXPECT_EQ(ring.readableFrames(), 5);
  EXPECT_EQ(ring.read(out.data(), 10), 5);
  EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 10), numbered(2, 5));
  EXPECT_EQ(ring.read(out.data(), 10), 0);
}

TEST(SampleRingTest, writerAndReaderOnTwoThreads_handOverEveryFrameOnce) {
  constexpr int kFrames = 200000;
  SampleRing ring(1000);
  std::atomic<bool> readerDone{false};
  std::thread writer([&ring, &readerDone] {
    int next = 0;
    // The changing step sizes, different from the reader's, move the wrap point around. A full
    // ring takes fewer frames than offered, and the next round resumes at the first one refused.
    for (int step = 1; next < kFrames && !readerDone; step = step % 700 + 37) {
      const int count = std::min(step, kFrames - next);
      const std::vector<int16_t> frames = numbered(next, count);
      next += int(ring.write(frames.data(), count));
    }
  });
  std::vector<int16_t> got(2 * 512);
  int expected = 0;
  bool inOrder = true;
  for (int step = 1; expected < kFrames && inOrder; step = step % 500 + 11) {
    const qsizetype count = ring.read(got.data(), std::min(step, 512));
    for (qsizetype i = 0; i < count && inOrder; ++i, ++expected)
      inOrder = got[size_t(2 * i)] == int16_t(expected) && got[size_t(2 * i + 1)] == int16_t(-expected);
  }
  // If the reader stops early on a mismatch, the ring stays full and the writer would loop forever
  // without this flag, hanging the join.
  readerDone = true;
  writer.join();
  EXPECT_TRUE(inOrder) << "frame " << expected;
  EXPECT_EQ(expected, kFrames);
}

}  // namespace
}  // namespace dez4
