#include "ride/live_ride.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>

#include "ride/timetable_plan.h"

namespace dez4 {

std::vector<LiveChoice> liveChoices(const RealtimeFeed &feed, const RideData &route) {
  QSet<QString> trips;
  for (const auto &t : route.trips) trips.insert(t.id);
  std::vector<LiveChoice> out;
  QSet<QString> seen;
  for (const auto &v : feed.vehicles) {
    if (!trips.contains(v.tripId) || seen.contains(v.tripId)) continue;
    seen.insert(v.tripId);
    out.push_back({v.vehicleId, v.label, v.tripId, v.vehicleKey, v.plate});
  }
  for (const auto &u : feed.tripUpdates) {
    if (!trips.contains(u.tripId) || seen.contains(u.tripId)) continue;
    seen.insert(u.tripId);
    out.push_back({u.vehicleId, QString(), u.tripId, u.vehicleKey, QString()});
  }
  return out;
}

const RealtimeVehicle *liveVehicle(const RealtimeFeed &feed, const LiveTarget &target) {
  return target.vehicleKey.isEmpty() ? feed.vehicle(target.vehicleId) : feed.vehicleByKey(target.vehicleKey);
}

const RealtimeTripUpdate *liveUpdateOfVehicle(const RealtimeFeed &feed, const LiveTarget &target) {
  return target.vehicleKey.isEmpty() ? feed.tripUpdateOfVehicle(target.vehicleId)
                                     : feed.tripUpdateOfVehicleKey(target.vehicleKey);
}

LiveRide::LiveRide(RideDriver &driver, std::vector<RideStop> stops, LiveTarget target)
    : driver_(driver), stops_(std::move(stops)), target_(std::move(target)) {
  std::vector<int> sequences;
  // Read from stops_, because the parameter has already been moved from.
  for (const RideStop &s : stops_) sequences.push_back(s.sequence);
  setSequences(std::move(sequences));
}

void LiveRide::setSequences(std::vector<int> sequences) {
  // Padded with -1 or cut to one number per stop, since stopIndex() indexes this list by stop. If
  // no number is known, a feed's sequence is taken as the stop's place instead.
  sequences.resize(stops_.size(), -1);
  sequences_ = std::move(sequences);
  anySequence_ = std::any_of(sequences_.begin(), sequences_.end(), [](int s) { return s >= 0; });
}

// planTimes() uses these times only when there is exactly one per stop; with another count it
// works as if there were no timetable.
void LiveRide::setSchedule(std::vector<RideTime> times, qint64 serviceDayMs) {
  schedule_ = std::move(times);
  serviceDayMs_ = serviceDayMs;
}

QString LiveRide::targetName() const {
  return target_.vehicleId.isEmpty() ? QStringLiteral("便 %1").arg(target_.tripId)
                                     : QStringLiteral("車両 %1").arg(target_.vehicleId);
}

void LiveRide::rideStarted(qint64 nowMs) {
  riding_ = true;
  ended_ = false;
  // The two minutes of patience count from the start, so a ride begun before any data came is not
  // paused at the first poll.
  freshMs_ = nowMs;
  // A snapshot that came before the start puts the board where the bus is.
  if (next_ > 0 || atEnd_) reach(next_, atEnd_);
}

void LiveRide::ridePaused(qint64) {}

void LiveRide::rideResumed(qint64) {
  // The bus went on while the ride was paused: the board catches up.
  if (next_ > 0 || atEnd_) reach(next_, atEnd_);
}

void LiveRide::rideStopped() { riding_ = false; }

void LiveRide::pauseFor(const QString &message) {
  if (riding_ && !ended_) driver_.sourcePaused(message);
}

// Lifts only a pause that has the Source reason; a pause for another reason stays.
void LiveRide::freshAgain() {
  if (driver_.state() == RideState::Paused && driver_.pauseReason() == RidePause::Source)
    driver_.sourceResumed();
}

// Searches from the given stop to the end, then the stops before it. For stops A B C A, id A gives
// 3 from 2 but 0 from 0. An id that matches nothing falls through to the sequence number. A
// negative start counts as 0.
int LiveRide::stopIndex(const QString &stopId, int sequence, int from) const {
  const int count = int(stops_.size());
  if (!stopId.isEmpty()) {
    for (int i = std::max(0, from); i < count; ++i)
      if (stops_[size_t(i)].id == stopId) return i;
    for (int i = 0; i < std::min(from, count); ++i)
      if (stops_[size_t(i)].id == stopId) return i;
  }
  if (sequence < 0) return -1;
  // Once any number is known, places are not used as a substitute: with 10, 20, 30 stored, a
  // feed's 2 gives -1, not the second stop.
  if (anySequence_) {
    for (int i = std::max(0, from); i < count; ++i)
      if (sequences_[size_t(i)] == sequence) return i;
    for (int i = 0; i < std::min(from, count); ++i)
      if (sequences_[size_t(i)] == sequence) return i;
    return -1;
  }
  if (sequence >= 1 && sequence <= count) return sequence - 1;
  return -1;
}

void LiveRide::reach(int next, bool atEnd) {
  const int last = int(stops_.size()) - 1;
  next = std::clamp(next, 0, std::max(0, last));
  // A snapshot that names an earlier stop leaves the progress as it is, so the board does not step
  // back.
  if (next > next_) next_ = next;
  if (atEnd) atEnd_ = true;
  // The progress above is already stored when this returns; rideStarted() and rideResumed() call
  // again to hand it over.
  if (!riding_ || ended_ || driver_.state() != RideState::Running) return;
  // One departure for the furthest stop left: the driver steps the board
  // once for every stop up to it, so stops passed between two polls are
  // each shown in turn, and only the last is announced.
  if (next_ > 0) driver_.departed(next_ - 1, RideCatchUp::LastOnly);
  if (atEnd_) {
    ended_ = true;
    driver_.arrivedAtEnd();
  }
}

void LiveRide::followPosition(const RealtimeVehicle &v) {
  // Matching starts at the stop before the bus, so a loop's second pass of
  // a stop is found once the first lies behind.
  const int k = stopIndex(v.stopId, v.stopSequence, next_ - 1);
  if (k < 0) {
    where_ = v.stopId.isEmpty()
                 ? QStringLiteral("停留所の順番 %1 は系統にありません").arg(v.givenStopSequence)
                 : QStringLiteral("停留所 %1 は系統にありません").arg(v.stopId);
    return;
  }
  const QString &name = stops_[size_t(k)].name;
  const int last = int(stops_.size()) - 1;
  switch (v.status) {
    case VehicleStopStatus::IncomingAt:
      where_ = QStringLiteral("%1 に接近中").arg(name);
      break;
    case VehicleStopStatus::StoppedAt:
      where_ = QStringLiteral("%1 に停車中").arg(name);
      break;
    case VehicleStopStatus::InTransitTo:
      where_ = QStringLiteral("%1 へ向かっています").arg(name);
      break;
  }
  reach(k, v.status == VehicleStopStatus::StoppedAt && k == last);
  if (v.status == VehicleStopStatus::IncomingAt) askForApproach(k);
}

// The driver speaks the line only for the stop the board stands at, and
// only while it is the next entry, so a stale or repeated INCOMING_AT says
// nothing more.
void LiveRide::askForApproach(int stop) {
  if (!approachLine_ || stop < 1) return;
  if (!riding_ || ended_ || driver_.state() != RideState::Running) return;
  driver_.approaching(stop);
}

void LiveRide::planTimes(const RealtimeTripUpdate &u, qint64 nowMs) {
  const int count = int(stops_.size());
  if (count < 2) return;
  // Expected time of each stop in POSIX seconds, -1 where none is known.
  std::vector<qint64> arrival(size_t(count), -1), departure(size_t(count), -1);
  const bool scheduled = int(schedule_.size()) == count;
  const qint64 dayS = serviceDayMs_ / 1000;
  auto planned = [&](int i, bool dep) -> qint64 {
    if (!scheduled) return -1;
    const RideTime &t = schedule_[size_t(i)];
    const int s =
        dep ? (t.departure >= 0 ? t.departure : t.arrival) : (t.arrival >= 0 ? t.arrival : t.departure);
    return s < 0 ? -1 : dayS + s;
  };
  auto timeOf = [&](const RealtimeStopEvent &e, qint64 plan, int &delay) -> qint64 {
    if (e.hasTime) {
      if (plan >= 0) delay = int(e.time - plan);
      return e.time;
    }
    if (e.hasDelay) delay = e.delay;
    return plan >= 0 ? plan + delay : -1;
  };
  // Walk the stops in order; a delay given at one stop holds for the stops
  // after it until another is given.
  int delay = 0;
  int from = 0;
  std::vector<const RealtimeStopTime *> at(size_t(count), nullptr);
  for (const auto &s : u.stops) {
    const int i = stopIndex(s.stopId, s.stopSequence, from);
    if (i < 0) continue;
    at[size_t(i)] = &s;
    from = i;
  }
  // An update left without the stops ahead (all passed and dropped) says
  // nothing new: the times already planned stand.
  if (!expectedMs_.empty() && std::none_of(at.begin(), at.end(), [](auto *s) { return s != nullptr; }))
    return;
  bool seenUpdate = false;
  predicted_ = false;
  for (int i = 0; i < count; ++i) {
    const RealtimeStopTime *s = at[size_t(i)];
    if (s) {
      seenUpdate = true;
      const bool arrivalGiven = s->arrival.hasTime || s->arrival.hasDelay;
      const bool departureGiven = s->departure.hasTime || s->departure.hasDelay;
      predicted_ = predicted_ || arrivalGiven || departureGiven;
      // A stop given only its departure (as most producers send it) is
      // reached then too: the timetable's arrival would hold an early bus back.
      if (arrivalGiven || !departureGiven) arrival[size_t(i)] = timeOf(s->arrival, planned(i, false), delay);
      departure[size_t(i)] = timeOf(s->departure, planned(i, true), delay);
      if (!arrivalGiven && departureGiven) arrival[size_t(i)] = departure[size_t(i)];
    } else if (seenUpdate || scheduled) {
      const qint64 a = planned(i, false), d = planned(i, true);
      arrival[size_t(i)] = a < 0 ? -1 : a + (seenUpdate ? delay : 0);
      departure[size_t(i)] = d < 0 ? -1 : d + (seenUpdate ? delay : 0);
    }
  }
  // Stops before the first the update gives have been left (producers drop
  // the stops passed): they are due now, one a second in order, never
  // later than that stop's own time, nor spread over the time ahead.
  const auto firstGiven = std::find_if(at.begin(), at.end(), [](auto *s) { return s != nullptr; });
  const int f = int(firstGiven - at.begin());
  if (f > 0 && f < count) {
    qint64 given = departure[size_t(f)];
    if (arrival[size_t(f)] >= 0 && (given < 0 || arrival[size_t(f)] < given)) given = arrival[size_t(f)];
    const qint64 leftBy = given < 0 ? nowMs / 1000 : std::min(nowMs / 1000, given);
    for (int i = 0; i < f; ++i) arrival[size_t(i)] = departure[size_t(i)] = leftBy - (f - i);
  }
  // Stops before the first known time leave at it; the last stop without a
  // time is reached at the last known.
  qint64 first = -1, lastKnown = -1;
  for (int i = 0; i < count; ++i) {
    for (qint64 t : {arrival[size_t(i)], departure[size_t(i)]})
      if (t >= 0) {
        if (first < 0) first = t;
        lastKnown = std::max(lastKnown, t);
      }
  }
  if (first < 0) return;
  std::vector<RideTime> times(static_cast<size_t>(count));
  qint64 floor = 0;
  // Seconds after the first known time, never going back (a feed's times
  // may); a stop left without any is spread by the plan.
  for (int i = 0; i < count; ++i) {
    qint64 a = arrival[size_t(i)], d = departure[size_t(i)];
    if (i == 0 && a < 0 && d < 0) d = first;
    if (i == count - 1 && a < 0 && d < 0) a = lastKnown;
    if (a >= 0) floor = std::max(floor, a - first), times[size_t(i)].arrival = int(floor);
    if (d >= 0) floor = std::max(floor, d - first), times[size_t(i)].departure = int(floor);
  }
  const TimetablePlanResult plan = planTimetable(times);
  if (!plan.ok()) return;
  const qint64 base = (first + plan.plan.firstDeparture) * 1000;
  expectedMs_.clear();
  for (qint64 ms : plan.plan.departureMs) expectedMs_.push_back(base + ms);
  expectedEndMs_ = base + plan.plan.endMs;
}

QString LiveRide::whereText() const {
  if (timeNotice_.isEmpty()) return where_;
  return where_.isEmpty() ? timeNotice_ : where_ + QStringLiteral("  ") + timeNotice_;
}

// A feed's clock (or ours) set years ahead would keep its data fresh for
// ever; such a time is named and counts from when it first came.
qint64 LiveRide::believedFeedMs(qint64 feedSeconds, qint64 nowMs) {
  const qint64 feedMs = feedSeconds * 1000;
  if (feedSeconds <= 0 || feedMs - nowMs <= kAheadMs) {
    timeNotice_.clear();
    aheadStamp_ = 0;
    return feedMs;
  }
  if (feedSeconds != aheadStamp_) {
    aheadStamp_ = feedSeconds;
    aheadSeenMs_ = nowMs;
  }
  const qint64 minutes = (feedMs - nowMs) / 60000;
  const QString ahead = minutes < 120       ? QStringLiteral("%1 分").arg(minutes)
                        : minutes < 48 * 60 ? QStringLiteral("%1 時間").arg(minutes / 60)
                                            : QStringLiteral("%1 日").arg(minutes / (24 * 60));
  timeNotice_ =
      QStringLiteral("運行情報の時刻 %1 は時計より %2 先です。受け取った時刻とみなしています。")
          .arg(QDateTime::fromSecsSinceEpoch(feedSeconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
               ahead);
  return aheadSeenMs_;
}

// A current_stop_sequence given but past any route's (2^32 - 1, say), with
// no stop id beside it: the vehicle is there but says nothing usable.
QString LiveRide::unusableSequence(const RealtimeVehicle &v) const {
  if (!v.stopId.isEmpty() || v.stopSequence >= 0 || v.givenStopSequence < 0) return QString();
  return QStringLiteral(
             "%1 の停留所の順番 (current_stop_sequence %2) が大きすぎて使えません。"
             "正しい位置を待っています。")
      .arg(targetName())
      .arg(v.givenStopSequence);
}

void LiveRide::snapshot(const RealtimeFeed &feed, qint64 nowMs) {
  failure_.clear();
  const qint64 feedMs = believedFeedMs(feed.timestamp, nowMs);
  if (feed.timestamp > 0 && nowMs - feedMs > kStaleMs) {
    pauseFor(QStringLiteral("運行情報が %1 分以上更新されていません。新しい情報を待っています。")
                 .arg((nowMs - feedMs) / 60000));
    return;
  }
  const bool byVehicle = !target_.vehicleId.isEmpty() || !target_.vehicleKey.isEmpty();
  const RealtimeVehicle *v = byVehicle ? liveVehicle(feed, target_) : feed.vehicleOnTrip(target_.tripId);
  const bool positioned = v && (!v->stopId.isEmpty() || v->stopSequence >= 0);
  const RealtimeTripUpdate *u = nullptr;
  if (!positioned) {
    if (!target_.tripId.isEmpty()) u = feed.tripUpdate(target_.tripId);
    if (!u && v) u = feed.tripUpdate(v->tripId);
    if (!u && byVehicle) u = liveUpdateOfVehicle(feed, target_);
  }
  if (!positioned && !u) {
    if (v && !unusableSequence(*v).isEmpty()) {
      freshMs_ = nowMs;  // the feed is there, only the position is not
      where_ = unusableSequence(*v);
      pauseFor(where_);
      return;
    }
    pauseFor(QStringLiteral("%1 が運行情報にありません。戻るのを待っています。").arg(targetName()));
    return;
  }
  freshMs_ = nowMs;
  freshAgain();
  if (positioned) {
    expectedMs_.clear();
    expectedEndMs_ = -1;
    followPosition(*v);
  } else {
    planTimes(*u, nowMs);
    poll(nowMs);
  }
}

// A failure does not pause at once: expected departures go on until the data is over two minutes
// old, and then the reason is shown.
void LiveRide::fetchFailed(const QString &why, qint64 nowMs) {
  failure_ = why;
  poll(nowMs);
}

void LiveRide::poll(qint64 nowMs) {
  if (!riding_ || ended_) return;
  if (nowMs - freshMs_ > kStaleMs) {
    pauseFor(failure_.isEmpty()
                 ? QStringLiteral("運行情報が %1 分以上届いていません。新しい情報を待っています。")
                       .arg((nowMs - freshMs_) / 60000)
                 : QStringLiteral("運行情報を取得できません: %1").arg(failure_));
    return;
  }
  if (expectedMs_.empty()) return;
  int next = next_;
  while (next < int(expectedMs_.size()) && expectedMs_[size_t(next)] <= nowMs) ++next;
  const bool end = next == int(expectedMs_.size()) && expectedEndMs_ <= nowMs;
  if (next != next_ || end) {
    // Times the feed predicted, or only the timetable's.
    where_ = predicted_ ? QStringLiteral("予測時刻で運行中") : QStringLiteral("予定時刻で運行中");
    reach(next, end);
  }
}

qint64 LiveRide::nextDueMs() const {
  if (!riding_ || ended_) return -1;
  // Paused, nothing is due: fresh data (brought by the poller's own timer)
  // or the operator's resume wakes the ride. A time already past, as the
  // staleness check's or a departure's is during a pause, would have the
  // timer fire at once, again and again.
  if (driver_.state() != RideState::Running) return -1;
  qint64 due = freshMs_ + kStaleMs + 1;
  if (next_ < int(expectedMs_.size()))
    due = std::min(due, expectedMs_[size_t(next_)]);
  else if (!expectedMs_.empty())
    due = std::min(due, expectedEndMs_);
  return due;
}

}  // namespace dez4
