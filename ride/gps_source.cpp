/*
 * Joins a gpsd connection to a ride that follows the bus along the route's stops. Reports from the
 * client pass into the GPS ride, which works on the shared driver, while the callbacks ask for a
 * new wake time or show the receiver's state. Until begin() has built both parts, the ride events
 * and wake() do nothing.
 */
#include "ride/gps_source.h"

#include "ride/gps_ride.h"
#include "ride/ride_driver.h"

namespace dez4 {

namespace {

// A GPS ride paused for want of fixes looks again this often.
constexpr qint64 kGpsLookMs = 1000;

}  // namespace

std::unique_ptr<GpsSource> GpsSource::make(RideDriver &driver, const RideData &data, const QString &route,
                                           const QString &address, double radiusMetres, RideSourceCalls calls,
                                           QString &problem) {
  std::vector<GeoPoint> points;
  // Points keep the order of the stops, so one index serves both; a single stop without a position
  // refuses the whole ride.
  for (std::size_t i = 0; i < data.stops.size(); ++i) {
    const RideStop &s = data.stops[i];
    if (!s.hasPosition) {
      problem = QStringLiteral("停留所 %1「%2」の位置がないため GPS で走れません。").arg(i + 1).arg(s.name);
      return nullptr;
    }
    points.push_back({s.latitude, s.longitude});
  }
  // An empty address is accepted and means localhost:2947.
  const std::optional<GpsdAddress> where = parseGpsdAddress(address);
  if (!where) {
    problem = QStringLiteral("gpsd の場所「%1」が読めません（ホスト:ポート）。").arg(address);
    return nullptr;
  }
  return std::make_unique<GpsSource>(driver, route, RouteLine(std::move(points)), *where, radiusMetres,
                                     std::move(calls));
}

GpsSource::GpsSource(RideDriver &driver, const QString &route, RouteLine line, GpsdAddress address,
                     double radiusMetres, RideSourceCalls calls)
    : driver_(driver),
      route_(route),
      line_(std::move(line)),
      address_(std::move(address)),
      radius_(radiusMetres),
      calls_(std::move(calls)) {}

GpsSource::~GpsSource() = default;

void GpsSource::begin() {
  gps_ = std::make_unique<GpsRide>(driver_, line_, radius_);
  gps_->setAnnouncePoints(announce_);
  gpsd_ = std::make_unique<GpsdClient>();
  GpsdClient *client = gpsd_.get();
  QObject::connect(client, &GpsdClient::fixReceived, client, [this](const GpsFix &fix) {
    if (gps_) gps_->fix(fix);
    calls_.reschedule();
  });
  QObject::connect(client, &GpsdClient::receiverLost, client, [this](const QString &why) {
    if (gps_) gps_->receiverLost(why);
    calls_.showMessage(why);
  });
  QObject::connect(client, &GpsdClient::receiverFound, client, [this] {
    if (gps_) gps_->receiverFound();
    calls_.showMessage(QString());
  });
  // start() tries to connect at once and may signal found or lost before it returns, so the ride
  // and the handlers must already be in place.
  gpsd_->start(address_);
  driver_.start(route_);
  calls_.reschedule();
}

void GpsSource::rideStarted(qint64 nowMs) {
  if (gps_) gps_->rideStarted(nowMs);
}
void GpsSource::ridePaused(qint64 nowMs) {
  if (gps_) gps_->ridePaused(nowMs);
}
void GpsSource::rideResumed(qint64 nowMs) {
  if (gps_) gps_->rideResumed(nowMs);
}
void GpsSource::rideStopped() {
  if (gps_) gps_->rideStopped();
}

void GpsSource::wake(qint64 nowMs) {
  // Silence from the receiver brings no signal, so a gap in the fixes is noticed here.
  if (gps_) gps_->poll(nowMs);
}

qint64 GpsSource::wakeAtMs(qint64 nowMs) const {
  if (!gps_) return -1;
  qint64 due = -1;
  // A due time already past would fire the timer again and again, so the wake is at least 250 ms
  // away: at 10000, due 10100 becomes 10250.
  if (gps_->nextDueMs() >= 0) due = std::max(gps_->nextDueMs(), nowMs + kGpsLookMs / 4);
  // A pause overrides that time, even when nothing is due: at 10000 the next look is at 11000.
  if (driver_.state() == RideState::Paused) due = nowMs + kGpsLookMs;
  return due;
}

QString GpsSource::tripText() const {
  return gps_ ? QStringLiteral("GPS 追従（半径 %1 m）").arg(int(gps_->radius())) : QString();
}

}  // namespace dez4
