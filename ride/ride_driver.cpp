#include "ride/ride_driver.h"

#include <algorithm>

#include "platform/system_services.h"

namespace dez4 {

qint64 rideNowMs() { return currentDateTime().toMSecsSinceEpoch(); }

RideDriver::RideDriver(RideHost &host) : host_(host) {}

RideDriver::~RideDriver() { host_.whenAnnouncementEnds({}); }

void RideDriver::notify() {
  if (changed_) changed_();
}

void RideDriver::setState(RideState state, RidePause pause, const QString &message) {
  state_ = state;
  pause_ = pause;
  message_ = message;
  notify();
}

void RideDriver::start(const QString &route) {
  if (state_ != RideState::Idle && state_ != RideState::Finished && source_) source_->rideStopped();
  route_ = route;
  const unsigned ride = ++ride_;
  dropWork();
  setState(RideState::Starting, RidePause::None, QString());
  host_.runInTurn([this, ride] {
    if (ride == ride_ && state_ == RideState::Starting) startInTurn();
  });
}

void RideDriver::startInTurn() {
  const QString problem = host_.setRoute(route_);
  if (!problem.isEmpty()) {
    setState(RideState::Idle, RidePause::None,
             QStringLiteral("系統 %1 を設定できませんでした: %2").arg(route_, problem));
    return;
  }
  if (host_.tapeUsable()) {
    int firstLinked = host_.tapePos() + 1;
    while (firstLinked <= host_.tapeCount() && !host_.tapeEntryLinked(firstLinked)) ++firstLinked;
    // Without any linked entry every departure is a データ送り, and the
    // announcements are left to the operator.
    if (firstLinked <= host_.tapeCount()) firstLinked_ = firstLinked;
  }
  setState(RideState::Running, RidePause::None, QString());
  leadIn_ = source_ && source_->startsAfterOpening();
  work();
  if (source_ && !leadIn_) source_->rideStarted(rideNowMs());
}

void RideDriver::dropWork() {
  firstLinked_ = 0;
  target_ = 0;
  silentTo_ = 0;
  rush_ = false;
  farewell_ = false;
  approachStop_ = -1;
  waiting_ = false;
  stopLineSounding_ = false;
  cutStaleLine_ = false;
  stepDueMs_ = -1;
  noHold_ = false;
  host_.whenAnnouncementEnds({});
}

void RideDriver::stop() {
  ++ride_;
  dropWork();
  leadIn_ = false;
  const bool wasRiding = state_ != RideState::Idle && state_ != RideState::Finished;
  setState(RideState::Idle, RidePause::None, QString());
  if (wasRiding && source_) source_->rideStopped();
}

void RideDriver::pause() {
  if (state_ != RideState::Running) return;
  setState(RideState::Paused, RidePause::User, QStringLiteral("一時停止中"));
  if (source_ && !leadIn_) source_->ridePaused(rideNowMs());
}

void RideDriver::resume() {
  if (state_ != RideState::Paused || pause_ == RidePause::Source) return;
  setState(RideState::Running, RidePause::None, QString());
  workInTurn();
  if (source_ && !leadIn_) source_->rideResumed(rideNowMs());
}

void RideDriver::operatorTookOver() {
  if (state_ != RideState::Running && !(state_ == RideState::Paused && pause_ == RidePause::Source)) return;
  const bool wasRunning = state_ == RideState::Running;
  // The operator's presses have moved the board and the announcements: what
  // was still due is theirs now.
  dropWork();
  setState(RideState::Paused, RidePause::Operator,
           QStringLiteral("手動で操作されたため一時停止しました。「再開」で続けます。"));
  if (wasRunning && source_ && !leadIn_) source_->ridePaused(rideNowMs());
}

void RideDriver::sourcePaused(const QString &message) {
  if (state_ == RideState::Running) {
    setState(RideState::Paused, RidePause::Source, message);
    if (source_) source_->ridePaused(rideNowMs());
  } else if (state_ == RideState::Paused && pause_ == RidePause::Source && message != message_) {
    message_ = message;
    notify();
  }
}

void RideDriver::sourceResumed() {
  if (state_ != RideState::Paused || pause_ != RidePause::Source) return;
  setState(RideState::Running, RidePause::None, QString());
  workInTurn();
  if (source_) source_->rideResumed(rideNowMs());
}

void RideDriver::departed(int stop, RideCatchUp catchUp) {
  const unsigned ride = ride_;
  host_.runInTurn([this, ride, stop, catchUp] {
    if (ride == ride_) departedInTurn(stop, catchUp);
  });
}

void RideDriver::departedInTurn(int stop, RideCatchUp catchUp) {
  if (state_ != RideState::Running) return;
  // A departure from a stop behind the bus (GPS jitter, a repeated event)
  // does nothing; one from a stop ahead (the operator stepped back while
  // paused, polls skipped) brings the board up to it, a step at a time.
  const int to = std::min(stop + 1, host_.rowCount() - 1);
  if (to <= std::max(target_, host_.currentStop())) return;
  if (host_.currentStop() < target_) rush_ = true;
  // The bus has left before its approach line could be heard: it is passed.
  if (approachStop_ <= stop) approachStop_ = -1;
  target_ = to;
  silentTo_ = rush_ || catchUp == RideCatchUp::LastOnly ? to - 1 : 0;
  noHold_ = catchUp == RideCatchUp::LastOnly;
  // The bus has left the stop the last announcement was about: what of it
  // still sounds is out of date and is cut, as a driver pressing 送り would.
  cutStaleLine_ = stopLineSounding_;
  work();
}

void RideDriver::approaching(int stop) {
  const unsigned ride = ride_;
  host_.runInTurn([this, ride, stop] {
    if (ride != ride_ || state_ != RideState::Running || !host_.tapeUsable()) return;
    // The board may still be on its way to the stop (behind the opening, a
    // held step): the line waits for it there.
    if (stop < std::max(target_, host_.currentStop())) return;
    approachStop_ = stop;
    work();
  });
}

void RideDriver::poll(qint64 nowMs) {
  if (stepDueMs_ < 0 || nowMs < stepDueMs_) return;
  stepDueMs_ = -1;
  workInTurn();
}

void RideDriver::workInTurn() {
  const unsigned ride = ride_;
  host_.runInTurn([this, ride] {
    if (ride == ride_) work();
  });
}

void RideDriver::waitForVoice() {
  if (waiting_) return;
  waiting_ = true;
  const unsigned ride = ride_;
  host_.whenAnnouncementEnds([this, ride] {
    host_.runInTurn([this, ride] {
      if (ride != ride_) return;
      waiting_ = false;
      work();
    });
  });
}

bool RideDriver::linkedEntryAhead() const {
  for (int n = host_.tapePos() + 1; n <= host_.tapeCount(); ++n)
    if (host_.tapeEntryLinked(n)) return true;
  return false;
}

void RideDriver::work() {
  while (true) {
    const bool running = state_ == RideState::Running;
    const int stop = host_.currentStop();
    const int pos = host_.tapePos();
    const bool tape = host_.tapeUsable();
    const bool nextLinked = tape && host_.tapeEntryLinked(pos + 1);
    const bool nextApproach = tape && host_.tapeEntryApproach(pos + 1);
    enum class Due { Opening, Step, Approach, Farewell } due;
    bool useTape = false;
    bool spoken = false;
    bool waits = false;
    if (running && tape && firstLinked_ > 0 && pos + 1 < firstLinked_) {
      due = Due::Opening;
      useTape = true;
      spoken = waits = !rush_;
    } else if (running && stop < target_ && stop < host_.rowCount() - 1) {
      // Every stop is seen: the next step waits out the shortest stop (the
      // announcement in progress is cut when it comes, not the stop shown).
      const qint64 now = rideNowMs();
      if (shortestStopMs_ > 0 && !noHold_ && lastStepMs_ >= 0 && now - lastStepMs_ < shortestStopMs_) {
        stepDueMs_ = lastStepMs_ + shortestStopMs_;
        notify();
        return;
      }
      due = Due::Step;
      firstLinked_ = 0;
      // Unlinked entries met on the way (a line between two stops) are
      // spoken in order; the linked one steps the board. Past the last
      // linked entry (a farewell is left) the board steps by data alone.
      // An approach line not heard by now is out of date and passed.
      useTape = tape && linkedEntryAhead();
      spoken = useTape && !nextApproach && stop + 1 > silentTo_ && (!rush_ || nextLinked);
      waits = spoken && !rush_ && !cutStaleLine_;
    } else if (running && approachStop_ >= 0 && approachStop_ == stop && stop >= target_ && nextApproach) {
      due = Due::Approach;
      useTape = spoken = waits = true;
    } else if (farewell_ && tape && pos < host_.tapeCount() && !nextLinked) {
      due = Due::Farewell;
      useTape = true;
      spoken = waits = !nextApproach;
    } else {
      rush_ = false;
      farewell_ = false;
      if (leadIn_ && running) {
        // The trip's clock starts once the opening's last line has ended.
        if (host_.announcing()) {
          waitForVoice();
          return;
        }
        leadIn_ = false;
        if (source_) source_->rideStarted(rideNowMs());
        notify();
      }
      return;
    }
    if (waits && host_.announcing()) {
      waitForVoice();
      return;
    }
    if (!useTape)
      host_.pressStopForward();
    else if (spoken)
      host_.pressTapeNext();
    else
      host_.skipTapeNext();
    // A line passed silently cuts nothing: the stale one is cut by the next spoken.
    if (spoken || !useTape) cutStaleLine_ = false;
    if (spoken) stopLineSounding_ = (due == Due::Step && nextLinked) || due == Due::Approach;
    if (due == Due::Step && nextLinked && host_.currentStop() == stop) host_.pressStopForward();
    if (due == Due::Farewell && spoken) farewell_ = false;
    if (due == Due::Approach) approachStop_ = -1;
    if (host_.currentStop() != stop) {
      lastStepMs_ = rideNowMs();
      if (stepped_) stepped_(host_.currentStop() + 1);
    } else if (host_.tapePos() == pos) {
      // Nothing moved (a button that cannot be pressed): what was due is
      // given up rather than tried forever.
      firstLinked_ = 0;
      target_ = std::min(target_, stop);
      farewell_ = false;
    }
  }
}

void RideDriver::arrivedAtEnd() {
  const unsigned ride = ride_;
  host_.runInTurn([this, ride] {
    if (ride != ride_ || state_ != RideState::Running) return;
    // The board is brought up to the last stop if its announcement is still
    // waiting; then the entry after the last linked one (a farewell) is
    // spoken once the voice is free.
    if (host_.currentStop() < target_) {
      rush_ = true;
      silentTo_ = target_ - 1;
      // The terminus is reached whatever is held: the ride ends here.
      stepDueMs_ = -1;
      noHold_ = true;
      work();
    }
    setState(RideState::Finished, RidePause::None, QStringLiteral("終点に着きました。"));
    farewell_ = true;
    work();
    if (source_) source_->rideStopped();
  });
}

}  // namespace dez4
