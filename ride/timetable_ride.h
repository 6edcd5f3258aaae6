#pragma once

// The timetable as a source of motion: plays a planned trip by the clock, at
// a speed of 1x to 60x. Every departure's moment is worked out from the
// trip's start (and the last pause or change of speed), never by adding
// waits, so a long trip does not drift. The window's timer calls poll() at
// nextDueMs(); a test moves the clock seam and calls poll() itself.

#include <QtGlobal>

#include "ride/ride_driver.h"
#include "ride/ride_source.h"
#include "ride/timetable_plan.h"

namespace dez4 {

class TimetableRide : public RideSource {
 public:
  TimetableRide(RideDriver &driver, TimetablePlan plan, int speed = 1);

  // The speeds the window offers; any other value is taken as the nearest.
  static constexpr int kSpeeds[] = {1, 2, 5, 10, 30, 60};
  // The shortest time a stop is shown: departures due closer together (stops
  // sharing a minute, played fast) are handed this far apart, the ride
  // catching up at the next longer wait, so that every stop is seen.
  static constexpr qint64 kShortestStopMs = 500;
  static int validSpeed(int speed);

  // Keeps the trip's time where it is and goes on at the new speed.
  void setSpeed(int speed, qint64 nowMs);
  int speed() const { return speed_; }

  // The first departure at this moment of the clock (for a ride that follows
  // the wall clock) instead of the moment the ride starts; a moment already
  // past joins the trip under way, at the stop it heads for.
  void setStartAt(qint64 wallMs) { startAt_ = wallMs; }

  // Hands the departures that are due to the driver, in order.
  void poll(qint64 nowMs);
  // The clock time at which poll() has something to do; -1 while nothing
  // can come (not started, paused, or done).
  qint64 nextDueMs() const;
  // The trip's time at nowMs, in milliseconds after midnight of its service
  // day, for the ride window's clock.
  qint64 tripClockMs(qint64 nowMs) const;
  // The next stop to leave (0-based); the stop count - 1 once only the end is left.
  std::size_t nextStop() const { return next_; }
  const TimetablePlan &plan() const { return plan_; }

  // RideSource
  void rideStarted(qint64 nowMs) override;
  void ridePaused(qint64 nowMs) override;
  void rideResumed(qint64 nowMs) override;
  void rideStopped() override;
  bool startsAfterOpening() const override { return true; }

 private:
  qint64 tripMs(qint64 nowMs) const;
  qint64 wallMsFor(qint64 tripMs) const;
  qint64 eventMs(std::size_t index) const;

  RideDriver &driver_;
  TimetablePlan plan_;
  int speed_ = 1;
  qint64 startAt_ = -1;
  bool running_ = false;
  bool done_ = false;
  // The trip time anchorTrip_ was at the clock's anchorWall_.
  qint64 anchorWall_ = 0;
  qint64 anchorTrip_ = 0;
  std::size_t next_ = 0;  // the next departure; departureMs.size() is the end
  qint64 handedAt_ = -1;  // the clock time the last departure was handed
};

}  // namespace dez4
