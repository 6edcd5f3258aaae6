#include "ride/ride_driver.h"

#include "platform/system_services.h"

namespace dez4 {

qint64 rideNowMs() { return currentDateTime().toMSecsSinceEpoch(); }

RideDriver::RideDriver(RideHost &host) : host_(host) {}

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
    if (firstLinked <= host_.tapeCount())
      while (host_.tapePos() + 1 < firstLinked) host_.pressTapeNext();
  }
  setState(RideState::Running, RidePause::None, QString());
  if (source_) source_->rideStarted(rideNowMs());
}

void RideDriver::stop() {
  ++ride_;
  const bool wasRiding = state_ != RideState::Idle && state_ != RideState::Finished;
  setState(RideState::Idle, RidePause::None, QString());
  if (wasRiding && source_) source_->rideStopped();
}

void RideDriver::pause() {
  if (state_ != RideState::Running) return;
  setState(RideState::Paused, RidePause::User, QStringLiteral("一時停止中"));
  if (source_) source_->ridePaused(rideNowMs());
}

void RideDriver::resume() {
  if (state_ != RideState::Paused || pause_ == RidePause::Source) return;
  setState(RideState::Running, RidePause::None, QString());
  if (source_) source_->rideResumed(rideNowMs());
}

void RideDriver::operatorTookOver() {
  if (state_ != RideState::Running && !(state_ == RideState::Paused && pause_ == RidePause::Source)) return;
  const bool wasRunning = state_ == RideState::Running;
  setState(RideState::Paused, RidePause::Operator,
           QStringLiteral("手動で操作されたため一時停止しました。「再開」で続けます。"));
  if (wasRunning && source_) source_->ridePaused(rideNowMs());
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
  if (source_) source_->rideResumed(rideNowMs());
}

void RideDriver::departed(int stop) {
  const unsigned ride = ride_;
  host_.runInTurn([this, ride, stop] {
    if (ride == ride_) departedInTurn(stop);
  });
}

void RideDriver::departedInTurn(int stop) {
  if (state_ != RideState::Running) return;
  // A departure from a stop behind the bus (GPS jitter, a repeated event)
  // does nothing; one from a stop ahead (the operator stepped back while
  // paused) brings the board up to it, a step at a time.
  while (host_.currentStop() <= stop && host_.currentStop() < host_.rowCount() - 1) {
    const int before = host_.currentStop();
    stepOnce();
    if (host_.currentStop() == before) break;  // the board could not move
    if (stepped_) stepped_(host_.currentStop() + 1);
  }
}

bool RideDriver::linkedEntryAhead() const {
  for (int n = host_.tapePos() + 1; n <= host_.tapeCount(); ++n)
    if (host_.tapeEntryLinked(n)) return true;
  return false;
}

void RideDriver::stepOnce() {
  const int before = host_.currentStop();
  if (host_.tapeUsable() && linkedEntryAhead()) {
    // Unlinked entries met on the way (a line between two stops) are spoken
    // in order; the linked one steps the board. Past the last linked entry
    // (a farewell is left) the board steps by data alone.
    while (host_.tapePos() < host_.tapeCount()) {
      const bool linked = host_.tapeEntryLinked(host_.tapePos() + 1);
      host_.pressTapeNext();
      if (linked) break;
    }
  }
  if (host_.currentStop() == before) host_.pressStopForward();
}

void RideDriver::arrivedAtEnd() {
  const unsigned ride = ride_;
  host_.runInTurn([this, ride] {
    if (ride != ride_ || state_ != RideState::Running) return;
    // The bus has reached the terminus: the entry after the last linked one
    // (a farewell) is spoken now.
    if (host_.tapeUsable() && host_.tapePos() < host_.tapeCount() &&
        !host_.tapeEntryLinked(host_.tapePos() + 1))
      host_.pressTapeNext();
    setState(RideState::Finished, RidePause::None, QStringLiteral("終点に着きました。"));
    if (source_) source_->rideStopped();
  });
}

}  // namespace dez4
