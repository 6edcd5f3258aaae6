/*
 * Passes stereo frames through a fixed buffer using two running totals, whose remainders by the
 * capacity are the places to write and read. Each copy is split in two where it meets the buffer's
 * end, and the total moves on only after both parts. Because the totals keep counting past the
 * capacity, a full ring differs from an empty one without a spare frame.
 */
#include "sound/sample_ring.h"

#include <algorithm>
#include <cstring>

namespace dez4 {

// At least one frame is kept, because write and read divide by the capacity.
SampleRing::SampleRing(qsizetype capacityFrames)
    : frames_(size_t(std::max<qsizetype>(capacityFrames, 1)) * 2) {}

qsizetype SampleRing::freeFrames() const {
  return capacityFrames() -
         qsizetype(written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire));
}

qsizetype SampleRing::readableFrames() const {
  return qsizetype(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed));
}

qsizetype SampleRing::write(const int16_t *in, qsizetype frames) {
  const quint64 at = written_.load(std::memory_order_relaxed);
  const qsizetype count = std::min(frames, freeFrames());
  const qsizetype capacity = capacityFrames();
  const auto start = qsizetype(at % quint64(capacity));
  // With a capacity of 8, a total of 14 and 5 frames to copy, start is 6: 2 frames go at the end
  // and 3 at the front.
  const qsizetype first = std::min(count, capacity - start);
  std::memcpy(frames_.data() + start * 2, in, size_t(first) * 4);
  std::memcpy(frames_.data(), in + first * 2, size_t(count - first) * 4);
  written_.store(at + quint64(count), std::memory_order_release);
  return count;
}

qsizetype SampleRing::read(int16_t *out, qsizetype maxFrames) {
  const quint64 at = read_.load(std::memory_order_relaxed);
  const qsizetype count = std::min(maxFrames, readableFrames());
  const qsizetype capacity = capacityFrames();
  const auto start = qsizetype(at % quint64(capacity));
  const qsizetype first = std::min(count, capacity - start);
  std::memcpy(out, frames_.data() + start * 2, size_t(first) * 4);
  std::memcpy(out + first * 2, frames_.data(), size_t(count - first) * 4);
  read_.store(at + quint64(count), std::memory_order_release);
  return count;
}

}  // namespace dez4
