/*
 * Follows one bus through the decoded feeds and passes the runner's events on to a LiveRide.
 * begin() makes that ride at once when a vehicle or trip was given; otherwise the first
 * feedDecoded() with a bus on the route picks one. follow() makes the ride, tells the poller whose
 * stop times to keep and starts the driver. Until then live_ is null, so start, pause, wake and
 * failure calls do nothing.
 */
#include "ride/live_source.h"

#include "platform/cp932.h"

#include "platform/system_services.h"
#include "ride/realtime_poller.h"
#include "ride/ride_driver.h"
#include "ride/timetable_day.h"

namespace dez4 {

// driver and data are held by reference, as the poller is, so both must outlive this object.
LiveSource::LiveSource(RideDriver &driver, const RideData &data, const QString &route, RealtimePoller &poller,
                       LiveTarget target, RideSourceCalls calls)
    : driver_(driver),
      data_(data),
      route_(route),
      poller_(poller),
      target_(std::move(target)),
      calls_(std::move(calls)) {}

LiveSource::~LiveSource() = default;

void LiveSource::begin() {
  if (target_.vehicleId.isEmpty() && target_.vehicleKey.isEmpty() && target_.tripId.isEmpty()) {
    autoTarget_ = true;
    calls_.showMessage(QStringLiteral("運行情報を待っています: %1").arg(poller_.shownUrl()));
  } else {
    follow(target_);
  }
}

void LiveSource::follow(const LiveTarget &target) {
  autoTarget_ = false;
  live_ = std::make_unique<LiveRide>(driver_, data_.stops, target);
  // Copied once: a later setApproachLine() does not reach a ride already made, so the setting has
  // to come before follow().
  live_->setApproachLine(approachLine_);
  // Only the stop times of the route's trips and of the vehicle followed are
  // decoded: a large feed's stop times are most of its bytes.
  auto filter = std::make_shared<RealtimeStopFilter>();
  for (const RideTrip &trip : data_.trips) filter->tripIds.insert(trip.id.toStdString());
  if (!target.tripId.isEmpty()) filter->tripIds.insert(target.tripId.toStdString());
  // Key bytes from the feed are compared as they stand. A typed id may be in either encoding, so
  // both forms go into the filter, as realtimeIdIs() accepts both.
  if (!target.vehicleKey.isEmpty()) {
    filter->vehicleId = target.vehicleKey.toStdString();
  } else {
    filter->vehicleId = target.vehicleId.toStdString();
    if (fitsCp932(target.vehicleId)) filter->vehicleIdCp932 = toCp932(target.vehicleId).toStdString();
  }
  poller_.setStopFilter(std::move(filter));
  scheduled_ = false;
  driver_.start(route_);
  calls_.reschedule();
}

void LiveSource::scheduleFrom(const RealtimeFeed &feed) {
  // A trip update that gives only delays needs the trip's timetable, and the
  // trip's own stop_sequence numbers match its stops.
  if (scheduled_ || !live_) return;
  // Runs at each decoded feed until a trip is found in the ride file. A target trip comes first,
  // then the trip on the vehicle's position, then the one on its trip update.
  QString tripId = live_->target().tripId;
  if (tripId.isEmpty()) {
    if (const RealtimeVehicle *v = liveVehicle(feed, live_->target())) tripId = v->tripId;
    if (const RealtimeTripUpdate *u = liveUpdateOfVehicle(feed, live_->target()))
      if (tripId.isEmpty()) tripId = u->tripId;
  }
  const RideTrip *trip = data_.trip(tripId);
  // scheduled_ stays false here, so a trip that is not yet named or not in the ride file is looked
  // for again at the next feed.
  if (!trip) return;
  scheduled_ = true;
  std::vector<int> sequences;
  for (std::size_t i = 0; i < data_.stops.size(); ++i) sequences.push_back(data_.stopSequence(*trip, i));
  live_->setSequences(std::move(sequences));
  const QTimeZone zone = rideTimeZone(data_);
  // The day is today's date in the ride's zone, not the machine's. At UTC+9, 16:00 UTC is already
  // 01:00 of the next day, so midnight is 15:00 UTC, one hour ago.
  const QDateTime midnight(currentDateTime().toTimeZone(zone).date(), QTime(0, 0), zone);
  live_->setSchedule(trip->times, midnight.toMSecsSinceEpoch());
}

// Returns false only while no bus has been chosen and the feed shows none.
bool LiveSource::feedDecoded(const RealtimeFeed &feed, const std::vector<LiveChoice> &choices) {
  if (autoTarget_) {
    if (choices.empty()) {
      calls_.showMessage(
          QStringLiteral("運行情報に系統 %1 の車両がありません。現れるのを待っています。").arg(route_));
      return false;
    }
    const LiveChoice &first = choices.front();
    calls_.showMessage(QString());
    // A vehicle is preferred to a trip. Its trip id is left empty, so scheduleFrom() takes the
    // trip from the feed.
    follow(first.vehicleId.isEmpty() && first.vehicleKey.isEmpty()
               ? LiveTarget{{}, first.tripId, {}}
               : LiveTarget{first.vehicleId, {}, first.vehicleKey});
  }
  // The bus just chosen gets this same feed. The timetable goes in before the snapshot, which may
  // need it for an update that gives only delays.
  if (live_) {
    scheduleFrom(feed);
    live_->snapshot(feed, rideNowMs());
  }
  return true;
}

void LiveSource::feedFailed(const QString &why) {
  if (live_) live_->fetchFailed(why, rideNowMs());
}

void LiveSource::feedUnchanged() {
  if (live_) live_->poll(rideNowMs());
}

void LiveSource::rideStarted(qint64 nowMs) {
  if (live_) live_->rideStarted(nowMs);
}
void LiveSource::ridePaused(qint64 nowMs) {
  if (live_) live_->ridePaused(nowMs);
}
void LiveSource::rideResumed(qint64 nowMs) {
  if (live_) live_->rideResumed(nowMs);
}
void LiveSource::rideStopped() {
  if (live_) live_->rideStopped();
}

void LiveSource::wake(qint64 nowMs) {
  if (live_) live_->poll(nowMs);
}

// -1 means there is no ride to wake.
qint64 LiveSource::wakeAtMs(qint64) const { return live_ ? live_->nextDueMs() : -1; }

void LiveSource::driverChanged() {
  // The bus has arrived: the feed need not be asked again.
  if (driver_.state() == RideState::Finished) poller_.stop();
}

QString LiveSource::tripText() const {
  if (!live_) return QStringLiteral("ライブ %1").arg(poller_.shownUrl());
  const LiveTarget &t = live_->target();
  QString text = t.vehicleId.isEmpty() ? QStringLiteral("ライブ 便「%1」").arg(t.tripId)
                                       : QStringLiteral("ライブ 車両「%1」").arg(t.vehicleId);
  if (!live_->whereText().isEmpty()) text += QStringLiteral("  ") + live_->whereText();
  return text + QStringLiteral("  %1 秒ごと").arg(poller_.pollSeconds());
}

}  // namespace dez4
