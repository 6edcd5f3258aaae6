#pragma once

#include <atomic>
#include <cstdint>

namespace dez4 {

// What a sound decoded ahead of its playback is read from: 16-bit stereo
// samples at the mixer's rate, block by block, in the order they play.
class SampleSource {
 public:
  virtual ~SampleSource() = default;
  // Writes at most maxFrames frames at out and tells how many it wrote; 0 once
  // the sound has ended.
  virtual int read(int16_t *out, int maxFrames) = 0;
  // The flag that is set, from another thread, when the sound is closed: a
  // source whose read can take long (a synthesiser) watches it to end soon.
  virtual void watchCancel(const std::atomic<bool> *cancelled) { (void)cancelled; }
};

}  // namespace dez4
