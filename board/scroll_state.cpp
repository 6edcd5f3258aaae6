/*
 * Moves a strip leftwards from the times handed to advance, alternating between pausing and
 * moving. start must come first, since an idle state ignores advance. Each call spends its elapsed
 * time across phases, so one frame can finish a pause and begin moving.
 */
#include "board/scroll_state.h"

#include <algorithm>
#include <cmath>

namespace dez4 {

namespace {
constexpr qint64 kBudgetPerStep = 1000;  // one step is 1000 / kStepsPerSecond ms
}

int ScrollState::left() const { return int(std::lround(position_)); }

void ScrollState::start(qint64 nowMs, int waitMs) {
  phase_ = Phase::Pausing;
  firstPause_ = true;
  lastMs_ = nowMs;
  pauseLeftMs_ = std::max(0, waitMs);
  stepBudget_ = 0;
  position_ = 0;
}

void ScrollState::stop() {
  phase_ = Phase::Idle;
  position_ = 0;
}

void ScrollState::advance(qint64 nowMs, std::int16_t &speed, int waitMs, int stripWidth) {
  if (phase_ == Phase::Idle) return;
  // A clock that steps back counts as no time, and a long gap is cut to kMaxFrameMs.
  qint64 elapsed = std::clamp(nowMs - lastMs_, qint64(0), kMaxFrameMs);
  lastMs_ = nowMs;
  while (elapsed > 0) {
    if (phase_ == Phase::Pausing) {
      const qint64 spent = std::min(elapsed, pauseLeftMs_);
      pauseLeftMs_ -= spent;
      elapsed -= spent;
      if (pauseLeftMs_ > 0) return;
      // Writes through the reference, so the caller's own speed becomes 1.
      if (firstPause_ && speed == 0) speed = 1;
      firstPause_ = false;
      phase_ = Phase::Moving;
      stepBudget_ = 0;
      position_ = 0;
      continue;
    }
    // The remainder below one step stays in the budget for the next frame, so uneven frames lose
    // no movement.
    stepBudget_ += elapsed * kStepsPerSecond;
    elapsed = 0;
    while (stepBudget_ >= kBudgetPerStep) {
      stepBudget_ -= kBudgetPerStep;
      position_ -= speed / 200.0;
      if (left() + stripWidth <= -kLineWidth) {
        // Back to the start and a new pause; the rest of the frame counts toward it.
        position_ = 0;
        ++passesEnded_;
        phase_ = Phase::Pausing;
        pauseLeftMs_ = std::max(0, waitMs);
        // Turns unused budget back into whole milliseconds for the outer loop to spend on the
        // pause.
        elapsed = stepBudget_ / kStepsPerSecond;
        stepBudget_ = 0;
        break;
      }
    }
  }
}

}  // namespace dez4
