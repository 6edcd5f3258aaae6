#pragma once

#include <QtGlobal>
#include <cstdint>

namespace dez4 {

// The scroll of a long stop name, driven by elapsed time. A pass begins with
// a pause at the start position; then the strip moves left by Speed / 200
// pixels per step, kStepsPerSecond steps a second, until its right end lies a
// full line width beyond the line's left edge; then it jumps back and pauses.
// The pause is a state, not a wait: input is handled while it lasts.
class ScrollState {
 public:
  // At the control panel's default speed of 1 a step moves 1/200 pixel, so
  // 24000 steps a second move a name at 120 pixels a second, a real board's
  // unhurried pace (a character cell every half second). The panel's highest
  // speed, 2000, then crosses a whole name within one frame.
  static constexpr int kStepsPerSecond = 24000;
  // A frame that comes later than this (the thread was held, say by a sound
  // played to its end) moves the scroll on by this much only: a held thread
  // holds the scroll instead of making it jump.
  static constexpr qint64 kMaxFrameMs = 100;
  static constexpr int kLineWidth = 432;

  bool running() const { return phase_ != Phase::Idle; }
  bool pausing() const { return phase_ == Phase::Pausing; }
  double position() const { return position_; }
  // What is left of the running pause.
  qint64 pauseLeftMs() const { return pausing() ? pauseLeftMs_ : 0; }
  // The passes ended so far: a pass ends when the strip jumps back to its start.
  quint64 passesEnded() const { return passesEnded_; }
  // The strip's left edge in whole pixels (the position rounded to the nearest).
  int left() const;
  // The clock's time of the last start or advance, the moving time not yet
  // spent on steps and whether the first pause runs: with the above, all a
  // copy elsewhere needs to go on exactly as this one does.
  qint64 lastMs() const { return lastMs_; }
  qint64 stepBudget() const { return stepBudget_; }
  bool inFirstPause() const { return pausing() && firstPause_; }

  // Starts a scroll at left 0 with its first pause.
  void start(qint64 nowMs, int waitMs);
  void stop();

  // Moves the scroll on to nowMs. Speed is read at every step; a Speed of 0
  // when the first pause ends becomes 1. waitMs is the pause of a new pass.
  void advance(qint64 nowMs, std::int16_t &speed, int waitMs, int stripWidth);

 private:
  enum class Phase { Idle, Pausing, Moving };

  Phase phase_ = Phase::Idle;
  bool firstPause_ = false;
  qint64 lastMs_ = 0;
  qint64 pauseLeftMs_ = 0;
  // Moving time not yet spent on steps, in milliseconds times kStepsPerSecond:
  // one step costs 1000 of these units, so no fraction of a step is lost.
  qint64 stepBudget_ = 0;
  double position_ = 0;
  quint64 passesEnded_ = 0;
};

}  // namespace dez4
