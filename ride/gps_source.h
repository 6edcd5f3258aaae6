#pragma once

// The ride that follows a GPS receiver through gpsd (the window's "GPS" and
// the command line's --gps): the bus's fixes placed on the route's stops.

#include <memory>

#include "gtfs/ride_file.h"
#include "ride/gps_geometry.h"
#include "ride/gpsd_client.h"
#include "ride/ride_source.h"
#include "ride/ride_source_calls.h"

namespace dez4 {

class GpsRide;
class RideDriver;

class GpsSource : public RideSource {
 public:
  // The ride of the route's stops from the gpsd at address (host:port);
  // null, with the reason, when a stop has no position or the address
  // cannot be read.
  static std::unique_ptr<GpsSource> make(RideDriver &driver, const RideData &data, const QString &route,
                                         const QString &address, double radiusMetres, RideSourceCalls calls,
                                         QString &problem);
  GpsSource(RideDriver &driver, const QString &route, RouteLine line, GpsdAddress address, double radiusMetres,
            RideSourceCalls calls);
  ~GpsSource() override;

  void rideStarted(qint64 nowMs) override;
  void ridePaused(qint64 nowMs) override;
  void rideResumed(qint64 nowMs) override;
  void rideStopped() override;

  RideMode mode() const override { return RideMode::Gps; }
  void begin() override;
  void wake(qint64 nowMs) override;
  qint64 wakeAtMs(qint64 nowMs) const override;
  QString tripText() const override;

  // Where 「次は」 and the approach line are spoken, from the ride's settings.
  void setAnnouncePoints(const GpsAnnouncePoints &points) { announce_ = points; }

  // The ride itself, once it has begun.
  const GpsRide *gpsRide() const { return gps_.get(); }

 private:
  RideDriver &driver_;
  QString route_;
  RouteLine line_;
  GpsdAddress address_;
  double radius_;
  GpsAnnouncePoints announce_;
  RideSourceCalls calls_;
  std::unique_ptr<GpsRide> gps_;
  std::unique_ptr<GpsdClient> gpsd_;
};

}  // namespace dez4
