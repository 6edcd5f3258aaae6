#pragma once

#include <QtGlobal>
#include <atomic>
#include <cstdint>
#include <vector>

namespace dez4 {

// A ring of 16-bit stereo frames between one writer thread (the worker that
// decodes) and one reader thread (the mixer), without a lock: each side moves
// only its own position, publishing it with release order after its copy and
// reading the other's with acquire order before its own, so the reader never
// sees frames before they are written and the writer never overwrites frames
// before they are read. The mixer's thread is therefore never held by a
// worker.
class SampleRing {
 public:
  explicit SampleRing(qsizetype capacityFrames);

  qsizetype capacityFrames() const { return qsizetype(frames_.size() / 2); }
  // Writer side: room for this many frames.
  qsizetype freeFrames() const;
  // Writer side: copies at most freeFrames() frames in; how many it copied.
  qsizetype write(const int16_t *in, qsizetype frames);
  // Reader side: frames waiting.
  qsizetype readableFrames() const;
  // Reader side: copies at most maxFrames frames out; how many it copied.
  qsizetype read(int16_t *out, qsizetype maxFrames);

 private:
  std::vector<int16_t> frames_;
  // Frames written and read since the start; their difference is what waits.
  std::atomic<quint64> written_{0};
  std::atomic<quint64> read_{0};
};

}  // namespace dez4
