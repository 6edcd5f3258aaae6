#include "ride/clock_source.h"

#include "platform/system_services.h"
#include "ride/ride_driver.h"
#include "ride/timetable_ride.h"
#include "ride/trip_source.h"

namespace dez4 {

namespace {

// The longest the clock ride sleeps, so it notices a changed clock.
constexpr qint64 kLongestWaitMs = 60'000;

}  // namespace

ClockSource::ClockSource(RideDriver &driver, const RideData &data, const QString &route, bool loop,
                         RideSourceCalls calls)
    : driver_(driver), data_(data), route_(route), loop_(loop), calls_(std::move(calls)) {}

ClockSource::~ClockSource() = default;

void ClockSource::rideStarted(qint64 nowMs) {
  if (timetable_) timetable_->rideStarted(nowMs);
}
bool ClockSource::startsAfterOpening() const { return timetable_ && timetable_->startsAfterOpening(); }
void ClockSource::ridePaused(qint64 nowMs) {
  if (timetable_) timetable_->ridePaused(nowMs);
}
void ClockSource::rideResumed(qint64 nowMs) {
  if (timetable_) timetable_->rideResumed(nowMs);
}
void ClockSource::rideStopped() {
  if (timetable_) timetable_->rideStopped();
}

void ClockSource::begin() {
  day_ = currentDateTime().toTimeZone(rideTimeZone(data_)).date();
  dayTrips_ = tripsToFollow(data_, day_, rideTimeZone(data_), rideNowMs());
  nextTrip_ = 0;
  step();
}

bool ClockSource::betweenTrips() const {
  return !over_ && (driver_.state() == RideState::Idle || driver_.state() == RideState::Finished);
}

void ClockSource::step() {
  const qint64 now = rideNowMs();
  // A trip under way is joined at the stop it has reached (its departures
  // passed are made at once); only trips that have ended are passed by.
  while (nextTrip_ < dayTrips_.size() && dayTrips_[nextTrip_].endMs <= now) ++nextTrip_;
  for (int days = 0; nextTrip_ >= dayTrips_.size(); ++days) {
    if (!loop_ || days > 7) {
      over_ = true;
      calls_.showMessage(noTripLeftText(data_, currentDateTime().toTimeZone(rideTimeZone(data_)).date(), loop_));
      return;
    }
    day_ = day_.addDays(1);
    dayTrips_ = tripsStartingOn(data_, day_, rideTimeZone(data_));
    nextTrip_ = 0;
  }
  const ScheduledTrip &next = dayTrips_[nextTrip_];
  if (next.startMs - kClockRideLeadMs <= now) {
    ++nextTrip_;
    calls_.showMessage(QString());
    startTrip(next.plan, *next.trip, next.startMs);
    return;
  }
  const QTimeZone zone = rideTimeZone(data_);
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(next.startMs, zone);
  const QString day = at.date() == currentDateTime().toTimeZone(zone).date()
                          ? QString()
                          : at.date().toString(QStringLiteral("M/d "));
  calls_.showMessage(
      QStringLiteral("次の発車 %1%2 便「%3」%4")
          .arg(day, at.toString(QStringLiteral("HH:mm")), next.trip->id,
               next.trip->headsign.isEmpty() ? QString() : QStringLiteral(" %1行").arg(next.trip->headsign)));
}

void ClockSource::startTrip(const TimetablePlan &plan, const RideTrip &trip, qint64 startAt) {
  driver_.stop();
  timetable_.reset();
  // The clock's trips play in real time.
  timetable_ = std::make_unique<TimetableRide>(driver_, plan, 1);
  timetable_->setStartAt(startAt);
  trip_ = &trip;
  driver_.start(route_);
  calls_.reschedule();
}

void ClockSource::wake(qint64 nowMs) {
  if (timetable_) timetable_->poll(nowMs);
  if (betweenTrips()) step();
}

qint64 ClockSource::wakeAtMs(qint64 nowMs) const {
  qint64 due = timetable_ ? timetable_->nextDueMs() : -1;
  if (betweenTrips() && nextTrip_ < dayTrips_.size()) {
    const qint64 wake = dayTrips_[nextTrip_].startMs - kClockRideLeadMs;
    due = due < 0 ? wake : std::min(due, wake);
  }
  // Nothing due: it looks at the clock again before long.
  if (!over_ && due < 0) due = nowMs + kLongestWaitMs;
  return due;
}

void ClockSource::driverChanged() {
  // A trip has ended: the next is looked for once the driver's change is over.
  if (!over_ && driver_.state() == RideState::Finished) calls_.wakeSoon();
}

qint64 ClockSource::rideClockMs(qint64 nowMs) const {
  if (timetable_ && driver_.state() != RideState::Idle) return timetable_->tripClockMs(nowMs);
  return -1;
}

QString ClockSource::tripText() const {
  // The clock's times are those of the timetable's zone, named.
  const QString zone = over_ ? QString() : QStringLiteral("  ") + rideTimeZoneText(data_, currentDateTime());
  if (!trip_) return over_ ? QString() : QStringLiteral("時刻表どおり（時計）") + zone;
  return tripHeadText(*trip_) + zone;
}

}  // namespace dez4
