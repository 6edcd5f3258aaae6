/*
 * Runs one ride at a time: it reads a route's ride data, makes a source of motion from it (a trip,
 * the clock, GPS or a live feed) and hands that to the driver, which works the host. A single
 * timer drives both: schedule() sets it for whichever of source and driver is due first, and
 * poll() serves them and sets it again. Decoded feeds and fetch failures come in as the poller's
 * signals and go on to the source, if there is one. A route must be loaded before a ride, and the
 * old ride is stopped before a new source takes its place.
 */
#include "ride/ride_runner.h"

#include "platform/system_services.h"
#include "ride/feed_url_key.h"
#include "ride/gps_source.h"
#include "ride/live_settings.h"
#include "ride/live_source.h"
#include "ride/realtime_poller.h"
#include "ride/timetable_day.h"
#include "ride/timetable_ride.h"
#include "ride/trip_source.h"
#include "route/fare_file_path.h"
#include "settings/own_setting_keys.h"
#include "settings/settings.h"

namespace dez4 {

namespace {

// The longest the timer sleeps, so a clock ride notices a changed clock.
constexpr qint64 kLongestWaitMs = 60'000;

// Hours do not wrap at 24, so a trip past midnight reads on: 90,061,500 ms is 90,061 s and gives
// 25:01:01. Parts of a second are cut off.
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
  // Each wake is set by hand in schedule(), so a path that changes what is due must call it or the
  // ride sleeps on.
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &RideRunner::poll);
  host_.setOperatorPressHandler([this] { driver_.operatorTookOver(); });
  driver_.setObserver([this] { driverChanged(); });
  driver_.setStepObserver([this](int row) { emit stepped(row); });
  driver_.setShortestStop(RideDriver::kShortestStopMs);
  speed_ = TimetableRide::validSpeed(settings_.own().value(own::kRideSpeed));
}

// The observer goes first, so that the driver's last change does not call back into a runner being
// destroyed. The driver stops while its source still exists, because it tells the source that the
// ride has ended.
RideRunner::~RideRunner() {
  driver_.setObserver({});
  driver_.stop();
  dropSources();
}

QString RideRunner::rideFilePath(const QString &route) const {
  return withFinalSeparator(settings_.text(QStringLiteral("FareDataFolder"))) + routeNumberText(route) +
         QStringLiteral("ride.csv");
}

// The ride ends before data_ is replaced, since its source was made from that data. After a failed
// read loaded_ stays false and the message tells why; a file without trips still counts as loaded
// and returns true.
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

// The driver holds a plain pointer it does not own, so it is cleared before the source is
// destroyed. The poller is only stopped, and serves the next live ride.
void RideRunner::dropSources() {
  driver_.setSource(nullptr);
  source_.reset();
  if (poller_) poller_->stop();
  liveProblem_.clear();
}

// The third call polls through the event loop, not at once, so a source can ask for it from inside
// its own code without being entered again.
RideSourceCalls RideRunner::sourceCalls() {
  return {[this](const QString &message) { setMessage(message); }, [this] { schedule(); },
          [this] { QTimer::singleShot(0, this, &RideRunner::poll); }};
}

// True means refused. The message of a failed load is kept, as it says more than the general one.
bool RideRunner::refuseWithoutData() {
  if (loaded_) return false;
  setMessage(message_.isEmpty() ? QStringLiteral("運行データが読み込まれていません。") : message_);
  return true;
}

// The source must be with the driver before begin(), and the old message is cleared before it, so
// that whatever begin() reports stays. The ride may already be over when begin() returns, leaving
// source_ null; schedule() allows for that.
void RideRunner::ride(std::unique_ptr<RideSource> source) {
  retired_.reset();
  source_ = std::move(source);
  driver_.setSource(source_.get());
  setMessage(QString());
  source_->begin();
  schedule();
}

// The source is made before stop(), so a trip that cannot be played leaves the present ride
// running and the saved speed as it was.
bool RideRunner::playTrip(const QString &tripId, int speed) {
  if (refuseWithoutData()) return false;
  QString problem;
  auto source = TripSource::make(driver_, data_, route_, tripId, TimetableRide::validSpeed(speed),
                                 sourceCalls(), problem);
  if (!source) {
    setMessage(problem);
    return false;
  }
  stop();
  speed_ = TimetableRide::validSpeed(speed);
  settings_.own().setValue(own::kRideSpeed, speed_);
  ride(std::move(source));
  return true;
}

bool RideRunner::followClock(bool loop) {
  if (refuseWithoutData()) return false;
  stop();
  ride(std::make_unique<ClockSource>(driver_, data_, route_, loop, sourceCalls()));
  // The day may have no trip left to follow.
  return mode() != Mode::None;
}

const GpsRide *RideRunner::gpsRide() const {
  const auto *gps = dynamic_cast<const GpsSource *>(source_.get());
  return gps ? gps->gpsRide() : nullptr;
}

// An empty address means the saved one. As with a trip, a refusal comes before stop() and leaves
// the present ride alone.
bool RideRunner::followGps(const QString &address) {
  if (refuseWithoutData()) return false;
  QString problem;
  auto source = GpsSource::make(driver_, data_, route_,
                                address.isEmpty() ? settings_.own().value(own::kRideGpsAddress) : address,
                                settings_.own().value(own::kRideGpsRadius), sourceCalls(), problem);
  if (!source) {
    setMessage(problem);
    return false;
  }
  source->setAnnouncePoints({double(settings_.own().value(own::kRideNextLineAfter)),
                             settings_.own().value(own::kRideApproachOn),
                             double(settings_.own().value(own::kRideApproachBefore))});
  stop();
  ride(std::move(source));
  return true;
}

// A key taken from the URL wins as a whole. Otherwise the environment variable replaces only the
// saved value, even when it is set but empty; host, name and place still come from the settings.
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

// Gives the form that is saved and compared with the poller's URL, which never holds the key
// either. Without a key in it, the text comes back as typed, only trimmed.
QString RideRunner::withoutKey(const QString &typed) {
  const auto keyed = takeKeyFromUrl(QUrl(typed.trimmed(), QUrl::StrictMode));
  return keyed ? keyed->url.toString() : typed.trimmed();
}
int RideRunner::settingsPoll() const { return settings_.own().value(own::kRideLivePoll); }

bool RideRunner::preparePoller(const QString &text, int pollSeconds) {
  if (!network_) network_ = std::make_unique<QNetworkAccessManager>();
  // Made once and kept, so its signals are connected once and each feed is handled once.
  if (!poller_) {
    poller_ = std::make_unique<RealtimePoller>(*network_);
    connect(poller_.get(), &RealtimePoller::feedDecoded, this, &RideRunner::liveFeed);
    connect(poller_.get(), &RealtimePoller::failed, this, &RideRunner::liveFailed);
    connect(poller_.get(), &RealtimePoller::unchanged, this, &RideRunner::liveUnchanged);
  }
  // Stopped before its URL and key change; on a refusal below it stays stopped.
  poller_->stop();
  QUrl url(text.trimmed(), QUrl::StrictMode);
  // A key found in the URL is kept for later addresses of the same host, so the address without
  // its key, as withoutKey() gives it, still works in this session.
  if (const auto keyed = takeKeyFromUrl(url)) {
    urlKey_ = keyed->key;
    url = keyed->url;
  } else if (urlKey_ && url.host().compare(urlKey_->host, Qt::CaseInsensitive) != 0) {
    urlKey_.reset();  // a key of another host's address
  }
  // A stored key name or key that would write a header of its own.
  const QString refused = urlKey_ ? QString() : liveKeySettingsRefusal(settings_.own());
  // The saved key settings are checked only when they will be used, that is, without a key from a
  // URL.
  if (!refused.isEmpty()) {
    setMessage(refused);
    return false;
  }
  poller_->setAccessKey(liveKey());
  // Listing what runs on the route needs no stop times at all.
  poller_->setStopFilter(std::make_shared<const RealtimeStopFilter>());
  // Set before the checks, because the refusal below shows the address through shownUrl(), with
  // the key masked.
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
  // Zero or less asks for the saved interval.
  poller_->setPollSeconds(pollSeconds > 0 ? pollSeconds : settings_.own().value(own::kRideLivePoll));
  return true;
}

bool RideRunner::watchLive(const QString &url, int pollSeconds) {
  // A live ride's poller is its own: the window's list comes from its feed.
  if (source_ && source_->holdsFeed()) return false;
  if (!preparePoller(url, pollSeconds)) return false;
  // The list of the feed watched before must not stand until the first answer of this one.
  liveChoices_.clear();
  emit liveChoicesChanged();
  setMessage(QString());
  poller_->start();
  return true;
}

bool RideRunner::followLive(const LiveRequest &request) {
  if (refuseWithoutData()) return false;
  // A feed already polled for the window's list starts the ride at once.
  const bool sameFeed =
      poller_ && poller_->lastFeed() && poller_->url() == QUrl(withoutKey(request.url), QUrl::StrictMode);
  // sameFeed had to be worked out above, as stop() and preparePoller() both change the poller it
  // looks at.
  stop();
  if (!preparePoller(request.url, request.pollSeconds)) return false;
  // Saved only once preparePoller() has accepted the address. The key goes into settings of its
  // own, marked as a query key because it came from the URL.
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
  auto source = std::make_unique<LiveSource>(driver_, data_, route_, *poller_, request.target, sourceCalls());
  source->setApproachLine(settings_.own().value(own::kRideApproachOn));
  ride(std::move(source));
  // Handed over after ride(), when the source can take it, and before polling starts, so the older
  // feed comes first. The feed is looked up again because the poller was stopped and set anew in
  // between.
  if (sameFeed && poller_->lastFeed()) liveFeed(*poller_->lastFeed());
  poller_->start();
  return true;
}

void RideRunner::liveFeed(const RealtimeFeed &feed) {
  liveChoices_ = dez4::liveChoices(feed, data_);
  emit liveChoicesChanged();
  liveProblem_.clear();
  // Without a source the feed only fills the list. A source that returns false ends the handling
  // here, with no new timer and no changed().
  if (source_ && !source_->feedDecoded(feed, liveChoices_)) return;
  schedule();
  emit changed();
}

// Kept apart from message_, so that the next good answer can clear it without wiping what else is
// shown.
void RideRunner::liveFailed(const QString &message) {
  liveProblem_ = message;
  if (source_) source_->feedFailed(message);
  schedule();
  emit changed();
}

// An unchanged answer also shows that the feed can be reached again, so the last failure is
// cleared.
void RideRunner::liveUnchanged() {
  liveProblem_.clear();
  if (source_) source_->feedUnchanged();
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
  const bool wasRiding = mode() != Mode::None;
  // The source hears the ride end from the driver, but its mode is over:
  // the driver's change during the stop asks nothing more of it. It is kept
  // until the next ride, as the stop may come from inside one of its own
  // calls (a route setting that fails as it begins).
  retired_ = std::move(source_);
  // The driver still points at the retired source and tells it of the end; dropSources() then
  // takes the pointer away.
  driver_.stop();
  dropSources();
  // Cleared only after a ride, so a load problem outlives a stop with nothing running. A caller
  // with its own message must set it after stop().
  if (wasRiding) setMessage(QString());
}

void RideRunner::setSpeed(int speed) {
  speed_ = TimetableRide::validSpeed(speed);
  settings_.own().setValue(own::kRideSpeed, speed_);
  if (source_) source_->speedChanged(speed_, rideNowMs());
  schedule();
  emit changed();
}

// A held step is made before the source may report new motion. source_ is tested after the
// driver's turn, since a change there can end the ride.
void RideRunner::poll() {
  const qint64 now = rideNowMs();
  driver_.poll(now);
  if (source_) source_->wake(now);
  schedule();
}

void RideRunner::schedule() {
  const qint64 now = rideNowMs();
  qint64 due = source_ ? source_->wakeAtMs(now) : -1;
  // -1 means nothing due, so a plain minimum would let it win. With the source due in 9,000 ms and
  // a held step in 300 ms, the timer gets 300.
  if (driver_.nextDueMs() >= 0) due = due < 0 ? driver_.nextDueMs() : std::min(due, driver_.nextDueMs());
  if (due < 0) {
    timer_.stop();
    return;
  }
  // An overdue moment waits 0 ms. One 150 s away sleeps 60 s, finds nothing due and is set again.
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
    // This comes back into driverChanged() with the driver idle, so the check above does not run
    // twice. The message follows because stop() clears it.
    stop();
    setMessage(problem);
    return;
  }
  if (source_) source_->driverChanged();
  // The source's next moment may have come with the change (the trip's clock
  // starting after the opening).
  schedule();
  emit changed();
}

QString RideRunner::message() const {
  const QString &ride = driver_.message();
  // The ride's own line comes first, then the runner's, then the feed's; empty and repeated lines
  // are left out.
  QStringList lines;
  for (const QString *line : {&ride, &message_, &liveProblem_})
    if (!line->isEmpty() && !lines.contains(*line)) lines << *line;
  return lines.join(QLatin1Char('\n'));
}

QString RideRunner::clockText() const {
  const qint64 now = rideNowMs();
  // A source's clock wins when it has one. Otherwise a ride shows the time of day in the ride
  // data's time zone, which may not be the computer's.
  const qint64 tripClock = source_ ? source_->rideClockMs(now) : -1;
  if (tripClock >= 0) return clockOf(tripClock);
  if (mode() == Mode::None) return QStringLiteral("--:--:--");
  return clockOf(currentDateTime().toTimeZone(rideTimeZone(data_)).time().msecsSinceStartOfDay());
}

QString RideRunner::tripText() const { return source_ ? source_->tripText() : QString(); }

}  // namespace dez4
