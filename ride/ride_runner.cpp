#include "ride/ride_runner.h"

#include "platform/cp932.h"
#include "platform/system_services.h"
#include "ride/feed_url_key.h"
#include "ride/gpsd_client.h"
#include "ride/live_settings.h"
#include "ride/realtime_poller.h"
#include "route/fare_file_path.h"
#include "settings/own_setting_keys.h"
#include "settings/settings.h"

namespace dez4 {

namespace {

// The longest the timer sleeps, so a clock ride notices a changed clock.
constexpr qint64 kLongestWaitMs = 60'000;
// A GPS ride paused for want of fixes looks again this often.
constexpr qint64 kGpsLookMs = 1000;

QString clockOf(qint64 msAfterMidnight) {
  const qint64 s = msAfterMidnight / 1000;
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600, 2, 10, QLatin1Char('0'))
      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

RideRunner::RideRunner(RideHost &host, Settings &settings, QObject *parent)
    : QObject(parent), host_(host), settings_(settings), driver_(host_) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &RideRunner::poll);
  host_.setOperatorPressHandler([this] { driver_.operatorTookOver(); });
  driver_.setObserver([this] { driverChanged(); });
  driver_.setStepObserver([this](int row) { emit stepped(row); });
  driver_.setShortestStop(RideDriver::kShortestStopMs);
  speed_ = TimetableRide::validSpeed(settings_.own().value(own::kRideSpeed));
}

RideRunner::~RideRunner() {
  driver_.setObserver({});
  driver_.stop();
  dropSources();
}

QString RideRunner::rideFilePath(const QString &route) const {
  return withFinalSeparator(settings_.text(QStringLiteral("FareDataFolder"))) + routeNumberText(route) +
         QStringLiteral("ride.csv");
}

bool RideRunner::loadRoute(const QString &route) {
  stop();
  route_ = route;
  loaded_ = false;
  data_ = {};
  const RideFileResult read = readRideFile(rideFilePath(route));
  if (!read.ok()) {
    setMessage(
        read.line > 0
            ? QStringLiteral("系統 %1 の運行データ %2 行目: %3").arg(route).arg(read.line).arg(read.problem)
            : QStringLiteral("系統 %1: %2").arg(route, read.problem));
    return false;
  }
  data_ = read.data;
  loaded_ = true;
  setMessage(data_.trips.empty() ? QStringLiteral("系統 %1 の運行データには便がありません。").arg(route)
                                 : QString());
  return true;
}

void RideRunner::setMessage(const QString &message) {
  message_ = message;
  emit changed();
}

void RideRunner::dropSources() {
  driver_.setSource(nullptr);
  timetable_.reset();
  gps_.reset();
  gpsd_.reset();
  live_.reset();
  if (poller_) poller_->stop();
  liveProblem_.clear();
  liveAutoTarget_ = false;
  liveScheduled_ = false;
  trip_ = nullptr;
}

void RideRunner::startTimetable(const TimetablePlan &plan, const RideTrip &trip, qint64 startAt) {
  driver_.stop();
  timetable_.reset();
  timetable_ = std::make_unique<TimetableRide>(driver_, plan, mode_ == Mode::Clock ? 1 : speed_);
  if (startAt >= 0) timetable_->setStartAt(startAt);
  trip_ = &trip;
  driver_.setSource(timetable_.get());
  driver_.start(route_);
  schedule();
}

bool RideRunner::playTrip(const QString &tripId, int speed) {
  if (!loaded_) {
    setMessage(message_.isEmpty() ? QStringLiteral("運行データが読み込まれていません。") : message_);
    return false;
  }
  const RideTrip *trip = data_.trip(tripId);
  if (!trip) {
    setMessage(QStringLiteral("系統 %1 に便「%2」はありません。").arg(route_, tripId));
    return false;
  }
  const TimetablePlanResult planned = planTimetable(trip->times);
  if (!planned.ok()) {
    setMessage(QStringLiteral("便「%1」は走れません: %2").arg(tripId, planned.problem));
    return false;
  }
  stop();
  mode_ = Mode::Trip;
  speed_ = TimetableRide::validSpeed(speed);
  settings_.own().setValue(own::kRideSpeed, speed_);
  setMessage(QString());
  startTimetable(planned.plan, *trip, -1);
  return true;
}

bool RideRunner::followClock(bool loop) {
  if (!loaded_) {
    setMessage(message_.isEmpty() ? QStringLiteral("運行データが読み込まれていません。") : message_);
    return false;
  }
  stop();
  mode_ = Mode::Clock;
  loop_ = loop;
  day_ = currentDateTime().toTimeZone(rideTimeZone(data_)).date();
  dayTrips_ = tripsToFollow(data_, day_, rideTimeZone(data_), rideNowMs());
  nextTrip_ = 0;
  clockStep();
  schedule();
  return mode_ == Mode::Clock;
}

void RideRunner::clockStep() {
  const qint64 now = rideNowMs();
  // A trip under way is joined at the stop it has reached (its departures
  // passed are made at once); only trips that have ended are passed by.
  while (nextTrip_ < dayTrips_.size() && dayTrips_[nextTrip_].endMs <= now) ++nextTrip_;
  for (int days = 0; nextTrip_ >= dayTrips_.size(); ++days) {
    if (!loop_ || days > 7) {
      mode_ = Mode::None;
      setMessage(noTripLeftText(data_, currentDateTime().toTimeZone(rideTimeZone(data_)).date(), loop_));
      return;
    }
    day_ = day_.addDays(1);
    dayTrips_ = tripsStartingOn(data_, day_, rideTimeZone(data_));
    nextTrip_ = 0;
  }
  const ScheduledTrip &next = dayTrips_[nextTrip_];
  if (next.startMs - kClockRideLeadMs <= now) {
    ++nextTrip_;
    setMessage(QString());
    startTimetable(next.plan, *next.trip, next.startMs);
    return;
  }
  const QTimeZone zone = rideTimeZone(data_);
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(next.startMs, zone);
  const QString day = at.date() == currentDateTime().toTimeZone(zone).date()
                          ? QString()
                          : at.date().toString(QStringLiteral("M/d "));
  setMessage(
      QStringLiteral("次の発車 %1%2 便「%3」%4")
          .arg(day, at.toString(QStringLiteral("HH:mm")), next.trip->id,
               next.trip->headsign.isEmpty() ? QString() : QStringLiteral(" %1行").arg(next.trip->headsign)));
}

bool RideRunner::followGps(const QString &address) {
  if (!loaded_) {
    setMessage(message_.isEmpty() ? QStringLiteral("運行データが読み込まれていません。") : message_);
    return false;
  }
  std::vector<GeoPoint> points;
  for (std::size_t i = 0; i < data_.stops.size(); ++i) {
    const RideStop &s = data_.stops[i];
    if (!s.hasPosition) {
      setMessage(QStringLiteral("停留所 %1「%2」の位置がないため GPS で走れません。").arg(i + 1).arg(s.name));
      return false;
    }
    points.push_back({s.latitude, s.longitude});
  }
  const QString text = address.isEmpty() ? settings_.own().value(own::kRideGpsAddress) : address;
  const std::optional<GpsdAddress> where = parseGpsdAddress(text);
  if (!where) {
    setMessage(QStringLiteral("gpsd の場所「%1」が読めません（ホスト:ポート）。").arg(text));
    return false;
  }
  stop();
  mode_ = Mode::Gps;
  setMessage(QString());
  gps_ = std::make_unique<GpsRide>(driver_, RouteLine(std::move(points)),
                                   settings_.own().value(own::kRideGpsRadius));
  gps_->setAnnouncePoints({double(settings_.own().value(own::kRideNextLineAfter)),
                           settings_.own().value(own::kRideApproachOn),
                           double(settings_.own().value(own::kRideApproachBefore))});
  gpsd_ = std::make_unique<GpsdClient>();
  connect(gpsd_.get(), &GpsdClient::fixReceived, this, [this](const GpsFix &fix) {
    if (gps_) gps_->fix(fix);
    schedule();
  });
  connect(gpsd_.get(), &GpsdClient::receiverLost, this, [this](const QString &why) {
    if (gps_) gps_->receiverLost(why);
    setMessage(why);
  });
  connect(gpsd_.get(), &GpsdClient::receiverFound, this, [this] {
    if (gps_) gps_->receiverFound();
    setMessage(QString());
  });
  driver_.setSource(gps_.get());
  gpsd_->start(*where);
  driver_.start(route_);
  schedule();
  return true;
}

FeedAccessKey RideRunner::liveKey() const {
  if (urlKey_) return *urlKey_;
  const OwnSettings &own = settings_.own();
  FeedAccessKey key;
  key.value = qEnvironmentVariableIsSet(kFeedKeyVariable) ? qEnvironmentVariable(kFeedKeyVariable)
                                                          : own.value(own::kRideLiveKey);
  key.host = own.value(own::kRideLiveKeyHost);
  key.name = own.value(own::kRideLiveKeyName);
  key.place =
      own.value(own::kRideLiveKeyInQuery) ? FeedAccessKey::Place::Query : FeedAccessKey::Place::Header;
  return key;
}

QString RideRunner::liveKeyText() const {
  const FeedAccessKey key = liveKey();
  if (key.value.isEmpty()) return QString();
  return QStringLiteral("%1（%2）")
      .arg(maskedKey(key.value), qEnvironmentVariableIsSet(kFeedKeyVariable)
                                     ? QString::fromLatin1(kFeedKeyVariable)
                                     : QStringLiteral("設定"));
}

QString RideRunner::settingsUrl() const { return settings_.own().value(own::kRideLiveUrl); }

QString RideRunner::withoutKey(const QString &typed) {
  const auto keyed = takeKeyFromUrl(QUrl(typed.trimmed(), QUrl::StrictMode));
  return keyed ? keyed->url.toString() : typed.trimmed();
}
int RideRunner::settingsPoll() const { return settings_.own().value(own::kRideLivePoll); }

bool RideRunner::preparePoller(const QString &text, int pollSeconds) {
  if (!network_) network_ = std::make_unique<QNetworkAccessManager>();
  if (!poller_) {
    poller_ = std::make_unique<RealtimePoller>(*network_);
    connect(poller_.get(), &RealtimePoller::feedDecoded, this, &RideRunner::liveFeed);
    connect(poller_.get(), &RealtimePoller::failed, this, &RideRunner::liveFailed);
    connect(poller_.get(), &RealtimePoller::unchanged, this, &RideRunner::liveUnchanged);
  }
  poller_->stop();
  QUrl url(text.trimmed(), QUrl::StrictMode);
  if (const auto keyed = takeKeyFromUrl(url)) {
    urlKey_ = keyed->key;
    url = keyed->url;
  } else if (urlKey_ && url.host().compare(urlKey_->host, Qt::CaseInsensitive) != 0) {
    urlKey_.reset();  // a key of another host's address
  }
  // A stored key name or key that would write a header of its own.
  const QString refused = urlKey_ ? QString() : liveKeySettingsRefusal(settings_.own());
  if (!refused.isEmpty()) {
    setMessage(refused);
    return false;
  }
  poller_->setAccessKey(liveKey());
  // Listing what runs on the route needs no stop times at all.
  poller_->setStopFilter(std::make_shared<const RealtimeStopFilter>());
  poller_->setUrl(url);
  const QString scheme = url.scheme().toLower();
  if (text.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
    setMessage(
        text.trimmed().isEmpty()
            ? QStringLiteral("運行情報 (GTFS-Realtime) の URL を入れてください。")
            : QStringLiteral("運行情報の URL が正しくありません (https:// か http:// で始めてください): %1")
                  .arg(poller_->shownUrl()));
    return false;
  }
  poller_->setPollSeconds(pollSeconds > 0 ? pollSeconds : settings_.own().value(own::kRideLivePoll));
  return true;
}

bool RideRunner::watchLive(const QString &url, int pollSeconds) {
  if (mode_ == Mode::Live) return false;
  if (!preparePoller(url, pollSeconds)) return false;
  liveChoices_.clear();
  emit liveChoicesChanged();
  setMessage(QString());
  poller_->start();
  return true;
}

bool RideRunner::followLive(const LiveRequest &request) {
  if (!loaded_) {
    setMessage(message_.isEmpty() ? QStringLiteral("運行データが読み込まれていません。") : message_);
    return false;
  }
  // A feed already polled for the window's list starts the ride at once.
  const bool sameFeed =
      poller_ && poller_->lastFeed() && poller_->url() == QUrl(withoutKey(request.url), QUrl::StrictMode);
  stop();
  if (!preparePoller(request.url, request.pollSeconds)) return false;
  if (request.remember) {
    settings_.own().setValue(own::kRideLiveUrl, withoutKey(request.url));
    if (urlKey_) {
      settings_.own().setValue(own::kRideLiveKey, urlKey_->value);
      settings_.own().setValue(own::kRideLiveKeyName, urlKey_->name);
      settings_.own().setValue(own::kRideLiveKeyHost, urlKey_->host);
      settings_.own().setValue(own::kRideLiveKeyInQuery, true);
    }
    settings_.own().setValue(own::kRideLivePoll, poller_->pollSeconds());
  }
  mode_ = Mode::Live;
  setMessage(QString());
  if (request.target.vehicleId.isEmpty() && request.target.tripId.isEmpty()) {
    liveAutoTarget_ = true;
    setMessage(QStringLiteral("運行情報を待っています: %1").arg(poller_->shownUrl()));
  } else {
    startLive(request.target);
  }
  if (sameFeed && poller_->lastFeed()) liveFeed(*poller_->lastFeed());
  poller_->start();
  return true;
}

void RideRunner::startLive(const LiveTarget &target) {
  liveAutoTarget_ = false;
  live_ = std::make_unique<LiveRide>(driver_, data_.stops, target);
  live_->setApproachLine(settings_.own().value(own::kRideApproachOn));
  // Only the stop times of the route's trips and of the vehicle followed are
  // decoded: a large feed's stop times are most of its bytes.
  auto filter = std::make_shared<RealtimeStopFilter>();
  for (const RideTrip &trip : data_.trips) filter->tripIds.insert(trip.id.toStdString());
  if (!target.tripId.isEmpty()) filter->tripIds.insert(target.tripId.toStdString());
  if (!target.vehicleKey.isEmpty()) {
    filter->vehicleId = target.vehicleKey.toStdString();
  } else {
    filter->vehicleId = target.vehicleId.toStdString();
    if (fitsCp932(target.vehicleId)) filter->vehicleIdCp932 = toCp932(target.vehicleId).toStdString();
  }
  poller_->setStopFilter(std::move(filter));
  liveScheduled_ = false;
  driver_.setSource(live_.get());
  driver_.start(route_);
  schedule();
}

void RideRunner::scheduleLive(const RealtimeFeed &feed) {
  // A trip update that gives only delays needs the trip's timetable, and the
  // trip's own stop_sequence numbers match its stops.
  if (liveScheduled_ || !live_) return;
  QString tripId = live_->target().tripId;
  if (tripId.isEmpty()) {
    if (const RealtimeVehicle *v = liveVehicle(feed, live_->target())) tripId = v->tripId;
    if (const RealtimeTripUpdate *u = liveUpdateOfVehicle(feed, live_->target()))
      if (tripId.isEmpty()) tripId = u->tripId;
  }
  const RideTrip *trip = data_.trip(tripId);
  if (!trip) return;
  liveScheduled_ = true;
  std::vector<int> sequences;
  for (std::size_t i = 0; i < data_.stops.size(); ++i) sequences.push_back(data_.stopSequence(*trip, i));
  live_->setSequences(std::move(sequences));
  const QTimeZone zone = rideTimeZone(data_);
  const QDateTime midnight(currentDateTime().toTimeZone(zone).date(), QTime(0, 0), zone);
  live_->setSchedule(trip->times, midnight.toMSecsSinceEpoch());
}

void RideRunner::liveFeed(const RealtimeFeed &feed) {
  liveChoices_ = dez4::liveChoices(feed, data_);
  emit liveChoicesChanged();
  liveProblem_.clear();
  if (mode_ == Mode::Live && liveAutoTarget_) {
    if (liveChoices_.empty()) {
      setMessage(
          QStringLiteral("運行情報に系統 %1 の車両がありません。現れるのを待っています。").arg(route_));
      return;
    }
    const LiveChoice &first = liveChoices_.front();
    setMessage(QString());
    startLive(first.vehicleId.isEmpty() && first.vehicleKey.isEmpty()
                  ? LiveTarget{{}, first.tripId, {}}
                  : LiveTarget{first.vehicleId, {}, first.vehicleKey});
  }
  if (live_) {
    scheduleLive(feed);
    live_->snapshot(feed, rideNowMs());
  }
  schedule();
  emit changed();
}

void RideRunner::liveFailed(const QString &message) {
  liveProblem_ = message;
  if (live_) live_->fetchFailed(message, rideNowMs());
  schedule();
  emit changed();
}

void RideRunner::liveUnchanged() {
  liveProblem_.clear();
  if (live_) live_->poll(rideNowMs());
  schedule();
  emit changed();
}

// The source's next moment changes with the pause: the timer is set again
// (while paused it sleeps, so a resume must wake it).
void RideRunner::pause() {
  driver_.pause();
  schedule();
}

void RideRunner::resume() {
  driver_.resume();
  schedule();
}

void RideRunner::stop() {
  timer_.stop();
  const bool wasRiding = mode_ != Mode::None;
  mode_ = Mode::None;
  driver_.stop();
  dropSources();
  if (wasRiding) setMessage(QString());
}

void RideRunner::setSpeed(int speed) {
  speed_ = TimetableRide::validSpeed(speed);
  settings_.own().setValue(own::kRideSpeed, speed_);
  if (timetable_ && mode_ == Mode::Trip) timetable_->setSpeed(speed_, rideNowMs());
  schedule();
  emit changed();
}

void RideRunner::poll() {
  const qint64 now = rideNowMs();
  driver_.poll(now);
  if (timetable_) timetable_->poll(now);
  if (gps_) gps_->poll(now);
  if (live_) live_->poll(now);
  if (mode_ == Mode::Clock && (driver_.state() == RideState::Idle || driver_.state() == RideState::Finished))
    clockStep();
  schedule();
}

void RideRunner::schedule() {
  const qint64 now = rideNowMs();
  qint64 due = -1;
  if (timetable_) due = timetable_->nextDueMs();
  if (gps_ && gps_->nextDueMs() >= 0) due = std::max(gps_->nextDueMs(), now + kGpsLookMs / 4);
  if (gps_ && driver_.state() == RideState::Paused) due = now + kGpsLookMs;
  if (live_ && live_->nextDueMs() >= 0)
    due = due < 0 ? live_->nextDueMs() : std::min(due, live_->nextDueMs());
  if (mode_ == Mode::Clock && nextTrip_ < dayTrips_.size() &&
      (driver_.state() == RideState::Idle || driver_.state() == RideState::Finished)) {
    const qint64 wake = dayTrips_[nextTrip_].startMs - kClockRideLeadMs;
    due = due < 0 ? wake : std::min(due, wake);
  }
  if (driver_.nextDueMs() >= 0) due = due < 0 ? driver_.nextDueMs() : std::min(due, driver_.nextDueMs());
  if (mode_ == Mode::Clock && due < 0) due = now + kLongestWaitMs;
  if (due < 0) {
    timer_.stop();
    return;
  }
  const qint64 wait = std::clamp<qint64>(due - now, 0, kLongestWaitMs);
  wakeAtMs_ = now + wait;
  timer_.start(int(wait));
}

void RideRunner::driverChanged() {
  // The ride file's stops must be the fare data's rows, or the board would
  // step out of step with the bus.
  if (driver_.state() == RideState::Running && host_.rowCount() != int(data_.stops.size())) {
    const QString problem =
        QStringLiteral("運賃データの停留所数 (%1) と運行データの停留所数 (%2) が合いません。")
            .arg(host_.rowCount())
            .arg(data_.stops.size());
    stop();
    setMessage(problem);
    return;
  }
  if (mode_ == Mode::Clock && driver_.state() == RideState::Finished)
    QTimer::singleShot(0, this, &RideRunner::poll);
  // The bus has arrived: the feed need not be asked again.
  if (mode_ == Mode::Live && driver_.state() == RideState::Finished && poller_) poller_->stop();
  // The source's next moment may have come with the change (the trip's clock
  // starting after the opening).
  schedule();
  emit changed();
}

QString RideRunner::message() const {
  const QString &ride = driver_.message();
  QStringList lines;
  for (const QString *line : {&ride, &message_, &liveProblem_})
    if (!line->isEmpty() && !lines.contains(*line)) lines << *line;
  return lines.join(QLatin1Char('\n'));
}

QString RideRunner::clockText() const {
  const qint64 now = rideNowMs();
  if (timetable_ && driver_.state() != RideState::Idle) return clockOf(timetable_->tripClockMs(now));
  if (mode_ == Mode::None) return QStringLiteral("--:--:--");
  return clockOf(currentDateTime().toTimeZone(rideTimeZone(data_)).time().msecsSinceStartOfDay());
}

QString RideRunner::tripText() const {
  if (mode_ == Mode::Live) {
    if (!live_) return QStringLiteral("ライブ %1").arg(poller_ ? poller_->shownUrl() : QString());
    const LiveTarget &t = live_->target();
    QString text = t.vehicleId.isEmpty() ? QStringLiteral("ライブ 便「%1」").arg(t.tripId)
                                         : QStringLiteral("ライブ 車両「%1」").arg(t.vehicleId);
    if (!live_->whereText().isEmpty()) text += QStringLiteral("  ") + live_->whereText();
    return text + QStringLiteral("  %1 秒ごと").arg(poller_ ? poller_->pollSeconds() : 0);
  }
  if (mode_ == Mode::Gps && gps_) return QStringLiteral("GPS 追従（半径 %1 m）").arg(int(gps_->radius()));
  // The clock mode's times are those of the timetable's zone, named.
  const QString zone =
      mode_ == Mode::Clock ? QStringLiteral("  ") + rideTimeZoneText(data_, currentDateTime()) : QString();
  if (!trip_) return mode_ == Mode::Clock ? QStringLiteral("時刻表どおり（時計）") + zone : QString();
  const TimetablePlanResult plan = planTimetable(trip_->times);
  QString text = QStringLiteral("便「%1」 %2 発").arg(trip_->id, rideTimeText(plan.plan.firstDeparture));
  if (!trip_->headsign.isEmpty()) text += QStringLiteral(" %1行").arg(trip_->headsign);
  if (mode_ == Mode::Trip) text += QStringLiteral("  %1×").arg(timetable_ ? timetable_->speed() : speed_);
  return text + zone;
}

}  // namespace dez4
