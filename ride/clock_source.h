#pragma once

// The ride that follows the timetable at the wall clock's time (the window's
// "時刻表どおり" and the command line's --clock): each of today's trips is
// played at its time, joined at the stop it has reached when it is already
// under way, and with --loop the next days' trips follow.

#include <QDate>
#include <memory>
#include <vector>

#include "gtfs/ride_file.h"
#include "ride/ride_source.h"
#include "ride/ride_source_calls.h"
#include "ride/timetable_day.h"

namespace dez4 {

class RideDriver;
struct TimetablePlan;
class TimetableRide;

// How long before a trip's first departure the clock ride sets the route,
// so that the lamp test and the opening announcements are over by then.
inline constexpr qint64 kClockRideLeadMs = 15'000;

class ClockSource : public RideSource {
 public:
  ClockSource(RideDriver &driver, const RideData &data, const QString &route, bool loop, RideSourceCalls calls);
  ~ClockSource() override;

  void rideStarted(qint64 nowMs) override;
  bool startsAfterOpening() const override;
  void ridePaused(qint64 nowMs) override;
  void rideResumed(qint64 nowMs) override;
  void rideStopped() override;

  RideMode mode() const override { return over_ ? RideMode::None : RideMode::Clock; }
  void begin() override;
  void wake(qint64 nowMs) override;
  qint64 wakeAtMs(qint64 nowMs) const override;
  void driverChanged() override;
  QString tripText() const override;
  qint64 rideClockMs(qint64 nowMs) const override;
  const RideTrip *trip() const override { return trip_; }

 private:
  // Plays the trip due next, or tells when it departs, or that none is left.
  void step();
  void startTrip(const TimetablePlan &plan, const RideTrip &trip, qint64 startAt);
  bool betweenTrips() const;

  RideDriver &driver_;
  const RideData &data_;
  QString route_;
  bool loop_;
  RideSourceCalls calls_;
  // No trip is left to follow: the ride is over, its last trip still shown.
  bool over_ = false;
  // Today's trips, the next to play, and the day.
  QDate day_;
  std::vector<ScheduledTrip> dayTrips_;
  std::size_t nextTrip_ = 0;
  const RideTrip *trip_ = nullptr;
  std::unique_ptr<TimetableRide> timetable_;
};

}  // namespace dez4
