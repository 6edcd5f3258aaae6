#pragma once

// Notes when the mixer first hands on a sample that is not silence, for the
// benchmarks that measure how long a sound takes to be heard. Install it with
// Mix_SetPostMix(watchMix, nullptr) after clearing `heard`.
#include <SDL.h>

#include <atomic>
#include <chrono>

namespace dez4::bench {

using Clock = std::chrono::steady_clock;

inline std::atomic<bool> heard{false};
inline std::atomic<Clock::rep> heardAt{0};

inline void watchMix(void *, Uint8 *stream, int len) {
  if (heard) return;
  const auto *s = reinterpret_cast<const Sint16 *>(stream);
  for (int i = 0; i < len / 2; ++i)
    if (s[i] != 0) {
      heardAt = Clock::now().time_since_epoch().count();
      heard = true;
      return;
    }
}

}  // namespace dez4::bench
