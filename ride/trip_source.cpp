/*
 * Plays one planned trip by passing ride events, timer wakes and speed changes on to an inner
 * TimetableRide. make() finds the trip and plans its times; begin() builds the inner ride and
 * starts the driver. Until begin() has run, events are dropped and wakeAtMs() and rideClockMs()
 * return -1.
 */
#include "ride/trip_source.h"

#include "ride/ride_driver.h"
#include "ride/timetable_ride.h"

namespace dez4 {

std::unique_ptr<TripSource> TripSource::make(RideDriver &driver, const RideData &data, const QString &route,
                                             const QString &tripId, int speed, RideSourceCalls calls,
                                             QString &problem) {
  const RideTrip *trip = data.trip(tripId);
  if (!trip) {
    problem = QStringLiteral("系統 %1 に便「%2」はありません。").arg(route, tripId);
    return nullptr;
  }
  TimetablePlanResult planned = planTimetable(trip->times);
  if (!planned.ok()) {
    problem = QStringLiteral("便「%1」は走れません: %2").arg(tripId, planned.problem);
    return nullptr;
  }
  // The source keeps a reference to the RideTrip, not a copy, so the trip must outlive it.
  return std::make_unique<TripSource>(driver, route, *trip, std::move(planned.plan), speed, std::move(calls));
}

TripSource::TripSource(RideDriver &driver, const QString &route, const RideTrip &trip, TimetablePlan plan,
                       int speed, RideSourceCalls calls)
    : driver_(driver),
      route_(route),
      trip_(trip),
      plan_(std::move(plan)),
      speed_(speed),
      calls_(std::move(calls)) {}

TripSource::~TripSource() = default;

void TripSource::begin() {
  driver_.stop();
  // Built before driver_.start(), since a rideStarted() that finds timetable_ null is dropped. The
  // plan is copied, so begin() can run again.
  timetable_ = std::make_unique<TimetableRide>(driver_, plan_, speed_);
  driver_.start(route_);
  calls_.reschedule();
}

void TripSource::rideStarted(qint64 nowMs) {
  if (timetable_) timetable_->rideStarted(nowMs);
}
bool TripSource::startsAfterOpening() const { return timetable_ && timetable_->startsAfterOpening(); }
void TripSource::ridePaused(qint64 nowMs) {
  if (timetable_) timetable_->ridePaused(nowMs);
}
void TripSource::rideResumed(qint64 nowMs) {
  if (timetable_) timetable_->rideResumed(nowMs);
}
void TripSource::rideStopped() {
  if (timetable_) timetable_->rideStopped();
}

void TripSource::wake(qint64 nowMs) {
  if (timetable_) timetable_->poll(nowMs);
}

qint64 TripSource::wakeAtMs(qint64) const { return timetable_ ? timetable_->nextDueMs() : -1; }

void TripSource::speedChanged(int speed, qint64 nowMs) {
  // Kept here too, so that a later begin() starts at this speed.
  speed_ = speed;
  if (timetable_) timetable_->setSpeed(speed, nowMs);
}

qint64 TripSource::rideClockMs(qint64 nowMs) const {
  // timetable_ stays in place after a stop, so the driver's state decides whether there is a clock
  // to show.
  if (timetable_ && driver_.state() != RideState::Idle) return timetable_->tripClockMs(nowMs);
  return -1;
}

QString TripSource::tripText() const {
  // speed_ is the value as asked for; the inner ride's speed is the one it plays at.
  return tripHeadText(trip_) + QStringLiteral("  %1×").arg(timetable_ ? timetable_->speed() : speed_);
}

QString tripHeadText(const RideTrip &trip) {
  const TimetablePlanResult plan = planTimetable(trip.times);
  QString text = QStringLiteral("便「%1」 %2 発").arg(trip.id, rideTimeText(plan.plan.firstDeparture));
  if (!trip.headsign.isEmpty()) text += QStringLiteral(" %1行").arg(trip.headsign);
  return text;
}

}  // namespace dez4
