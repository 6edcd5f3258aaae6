/*
 * Plays a planned trip by mapping clock time to trip time from an anchor, a pair of moments known
 * to coincide, scaled by the speed. Starting, pausing, resuming and changing speed move the
 * anchor; poll() hands the driver what is due, and nextDueMs() tells when to call it again.
 */
#include "ride/timetable_ride.h"

#include <algorithm>
#include <cstdlib>

namespace dez4 {

TimetableRide::TimetableRide(RideDriver &driver, TimetablePlan plan, int speed)
    : driver_(driver), plan_(std::move(plan)), speed_(validSpeed(speed)) {}

int TimetableRide::validSpeed(int speed) {
  int best = kSpeeds[0];
  for (const int s : kSpeeds)
    if (std::abs(s - speed) < std::abs(best - speed)) best = s;
  return best;
}

qint64 TimetableRide::tripMs(qint64 nowMs) const {
  if (!running_) return anchorTrip_;
  return anchorTrip_ + (nowMs - anchorWall_) * speed_;
}

// The first clock millisecond at which the trip has reached tripMs.
qint64 TimetableRide::wallMsFor(qint64 tripMs) const {
  // Rounded up: 25 ms ahead at speed 10 is 3 ms of clock time. After 2 ms the trip would be at 20
  // and poll() would find nothing due.
  const qint64 ahead = tripMs - anchorTrip_;
  return anchorWall_ + (ahead <= 0 ? 0 : (ahead + speed_ - 1) / speed_);
}

qint64 TimetableRide::eventMs(std::size_t index) const {
  return index < plan_.departureMs.size() ? plan_.departureMs[index] : plan_.endMs;
}

void TimetableRide::setSpeed(int speed, qint64 nowMs) {
  // Taken before the speed changes, so the time already ridden counts at the old speed.
  anchorTrip_ = tripMs(nowMs);
  anchorWall_ = nowMs;
  speed_ = validSpeed(speed);
}

void TimetableRide::rideStarted(qint64 nowMs) {
  next_ = 0;
  handedAt_ = -1;
  done_ = false;
  running_ = true;
  anchorTrip_ = 0;
  anchorWall_ = startAt_ >= 0 ? startAt_ : nowMs;
  // A trip joined under way (started at a moment already past): the stops
  // it has left are passed at once, only the one it heads for announced.
  std::size_t passed = 0;
  while (passed < plan_.departureMs.size() && tripMs(nowMs) >= plan_.departureMs[passed]) ++passed;
  // With departures at 0, 60000 and 120000, joining at 70000 gives passed = 2: stop 1 is handed
  // over and next_ is 2. A single due departure is left to poll().
  if (passed > 1) {
    next_ = passed;
    driver_.departed(int(passed - 1), RideCatchUp::LastOnly);
  }
  poll(nowMs);
}

void TimetableRide::ridePaused(qint64 nowMs) {
  anchorTrip_ = tripMs(nowMs);
  anchorWall_ = nowMs;
  running_ = false;
}

void TimetableRide::rideResumed(qint64 nowMs) {
  if (done_) return;
  anchorWall_ = nowMs;
  running_ = true;
  poll(nowMs);
}

void TimetableRide::rideStopped() {
  running_ = false;
  done_ = true;
}

void TimetableRide::poll(qint64 nowMs) {
  while (running_ && !done_ && tripMs(nowMs) >= eventMs(next_)) {
    if (next_ < plan_.departureMs.size()) {
      // Departures that fall due together are handed over at least kShortestStopMs apart;
      // nextDueMs() adds the same wait. The trip's end is not held back.
      if (handedAt_ >= 0 && nowMs - handedAt_ < kShortestStopMs) break;
      handedAt_ = nowMs;
      driver_.departed(int(next_++));
    } else {
      done_ = true;
      driver_.arrivedAtEnd();
    }
  }
}

qint64 TimetableRide::nextDueMs() const {
  if (!running_ || done_) return -1;
  const qint64 due = wallMsFor(eventMs(next_));
  const bool departure = next_ < plan_.departureMs.size();
  return departure && handedAt_ >= 0 ? std::max(due, handedAt_ + kShortestStopMs) : due;
}

qint64 TimetableRide::tripClockMs(qint64 nowMs) const {
  const qint64 trip = done_ ? plan_.endMs : std::max<qint64>(0, std::min(tripMs(nowMs), plan_.endMs));
  return qint64(plan_.firstDeparture) * 1000 + trip;
}

}  // namespace dez4
