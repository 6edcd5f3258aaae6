#include "ride/gps_ride.h"

#include <cmath>
#include <limits>

namespace dez4 {

GpsRide::GpsRide(RideDriver &driver, RouteLine route, double radiusMetres)
    : driver_(driver),
      route_(std::move(route)),
      radius_(radiusMetres > 0 ? radiusMetres : kDefaultRadiusMetres) {}

void GpsRide::rideStarted(qint64 nowMs) {
  riding_ = true;
  ended_ = false;
  next_ = 0;
  nearNext_ = false;
  approachedFor_ = -1;
  jumpedTo_.reset();
  jumpFixes_ = 0;
  lastGoodMs_ = nowMs;
  along_.reset();
  if (lost_) pauseFor(lostWhy_);
  // A position known before the start (the receiver was already talking)
  // counts as the first fix of the ride.
  if (last_ && !lost_) follow(*last_, 0);
}

void GpsRide::ridePaused(qint64) {}

void GpsRide::rideResumed(qint64 nowMs) {
  lastGoodMs_ = nowMs;
  // The bus may have gone on while the operator drove: the board catches up.
  if (next_ > 0) driver_.departed(next_ - 1);
}

void GpsRide::rideStopped() { riding_ = false; }

void GpsRide::pauseFor(const QString &message) { driver_.sourcePaused(message); }

void GpsRide::goodFixAgain() {
  if (driver_.state() == RideState::Paused && driver_.pauseReason() == RidePause::Source)
    driver_.sourceResumed();
}

void GpsRide::receiverLost(const QString &why) {
  lost_ = true;
  lostWhy_ = why;
  if (riding_) pauseFor(why);
}

void GpsRide::receiverFound() { lost_ = false; }

void GpsRide::fix(const GpsFix &fix) {
  if (!fix.valid) {
    if (riding_ && !ended_ && fix.atMs - lastGoodMs_ >= kFixGapMs)
      pauseFor(QStringLiteral("GPS の測位ができていません。一時停止しています。"));
    return;
  }
  if (last_ && distanceMetres(*last_, fix.position) > kJumpMetres) {
    // One wild fix, or the start of fixes at a new place: the new place is
    // believed once a few fixes agree on it.
    if (jumpedTo_ && distanceMetres(*jumpedTo_, fix.position) <= kJumpMetres) {
      ++jumpFixes_;
    } else {
      jumpFixes_ = 1;
    }
    jumpedTo_ = fix.position;
    if (jumpFixes_ < kFixesAfterJump) {
      if (riding_ && !ended_)
        pauseFor(
            QStringLiteral("GPS の位置が 1 km 以上跳びました。正しい位置が届くまで一時停止しています。"));
      return;
    }
  }
  jumpedTo_.reset();
  jumpFixes_ = 0;
  const double travelled = last_ ? distanceMetres(*last_, fix.position) : 0;
  last_ = fix.position;
  lastGoodMs_ = fix.atMs;
  if (!riding_ || ended_) return;
  goodFixAgain();
  follow(fix.position, travelled);
}

// Each line of the stretch that passes about as close to the bus as the
// nearest one could be where it is; the one that lies where the last place
// and the distance driven since put the bus is taken.
RouteLine::Projection GpsRide::place(const GeoPoint &p, int from, int to,
                                     std::optional<double> expected) const {
  from = std::max(0, from);
  to = std::min(route_.stopCount() - 1, to);
  if (from >= to || !expected) return route_.project(p, from, to);
  std::vector<RouteLine::Projection> lines;
  double nearest = std::numeric_limits<double>::infinity();
  for (int i = from; i < to; ++i) {
    lines.push_back(route_.project(p, i, i + 1));
    nearest = std::min(nearest, lines.back().offLine);
  }
  RouteLine::Projection best;
  double bestGap = std::numeric_limits<double>::infinity();
  for (const RouteLine::Projection &line : lines) {
    if (line.offLine > nearest + radius_) continue;
    const double gap = std::fabs(line.along - *expected);
    if (gap < bestGap) {
      bestGap = gap;
      best = line;
    }
  }
  return best;
}

void GpsRide::follow(const GeoPoint &p, double travelled) {
  const int last = route_.stopCount() - 1;
  const bool running = driver_.state() == RideState::Running;
  const std::optional<double> expected = along_ ? std::optional<double>(*along_ + travelled) : std::nullopt;
  while (next_ < last) {
    // The stretch around the bus: from the line before the stop to the line after it.
    const RouteLine::Projection at = place(p, next_ - 1, next_ + 1, expected);
    const double d = distanceMetres(p, route_.stop(next_));
    // Far enough along past the stop for 「次は」, having come close.
    const bool pastLinePoint = points_.nextLineAfter > 0 && (nearNext_ || d <= radius_) &&
                               at.along >= route_.stopAlong(next_) + points_.nextLineAfter;
    if (d <= radius_ && !pastLinePoint) {
      nearNext_ = true;
      along_ = at.along;
      break;
    }
    // Left after coming close (and not back the way it came), or passed by
    // without coming close.
    const bool left = nearNext_ && at.along > route_.stopAlong(next_) - radius_;
    const bool passed = at.along > route_.stopAlong(next_);
    along_ = at.along;
    if (!left && !passed && !pastLinePoint) break;
    if (running) driver_.departed(next_);
    ++next_;
    nearNext_ = false;
  }
  if (next_ < last && along_) askForApproach(p, *along_);
  if (next_ == last && !ended_) {
    const RouteLine::Projection at = route_.project(p, last - 1, last);
    along_ = at.along;
    askForApproach(p, at.along);
    if (distanceMetres(p, route_.stop(last)) <= radius_ || at.along >= route_.stopAlong(last)) {
      if (running) {
        ended_ = true;
        driver_.arrivedAtEnd();
      }
    }
  }
}

// Once per stop, and only for the stop the board has been brought to (the
// departure from the one before it has been made).
void GpsRide::askForApproach(const GeoPoint &p, double along) {
  if (!points_.approachOn || next_ < 1 || approachedFor_ >= next_) return;
  if (driver_.state() != RideState::Running) return;
  if (along < route_.stopAlong(next_) - points_.approachBefore &&
      distanceMetres(p, route_.stop(next_)) > points_.approachBefore)
    return;
  approachedFor_ = next_;
  driver_.approaching(next_);
}

void GpsRide::poll(qint64 nowMs) {
  if (riding_ && !ended_ && !lost_ && nowMs - lastGoodMs_ >= kFixGapMs)
    pauseFor(QStringLiteral("GPS の位置が %1 秒以上届いていません。一時停止しています。")
                 .arg((nowMs - lastGoodMs_) / 1000));
}

qint64 GpsRide::nextDueMs() const {
  if (!riding_ || ended_) return -1;
  return lastGoodMs_ + kFixGapMs;
}

}  // namespace dez4
