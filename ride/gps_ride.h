#pragma once

// A GPS receiver as a source of motion. The bus has left stop r when it has
// been within the radius of stop r and is now beyond it, or when it passed
// stop r without coming that close (it is now farther along the route).
// Stops closer together than twice the radius still step one at a time, in
// order. Where the road runs out to a stop and back (a branch whose next stop
// lies beside the one before it), the place along the route is the one that
// follows from the last place and the distance driven, so the bus never
// jumps ahead to the way back. No fix for a while, a lost receiver, or a jump of more than 1 km
// pause the ride with a message; good fixes resume it.
//
// The announcements are anchored to the road: the stop is also left (and
// 「次は」 spoken) once the bus is a set distance past it along the route, so
// the line comes at the same place at every stop whatever the radius; the
// approach line of the stop ahead, when turned on, is asked for a set
// distance before it.

#include <QString>
#include <optional>

#include "ride/gps_geometry.h"
#include "ride/ride_driver.h"
#include "ride/ride_source.h"

namespace dez4 {

// Where along the road the ride's announcements are made, in metres.
struct GpsAnnouncePoints {
  double nextLineAfter = 30;  // past the stop left (0: on leaving its radius only)
  bool approachOn = false;
  double approachBefore = 200;  // before the stop ahead
};

struct GpsFix {
  bool valid = false;  // a 2D or 3D fix with a position
  GeoPoint position;
  qint64 atMs = 0;  // the clock seam's time when it came
};

class GpsRide : public RideSource {
 public:
  static constexpr double kDefaultRadiusMetres = 40;
  static constexpr double kJumpMetres = 1000;
  // Without a good fix for this long the ride pauses.
  static constexpr qint64 kFixGapMs = 5000;
  // Fixes that agree with each other after a jump, before the new place is believed.
  static constexpr int kFixesAfterJump = 3;

  GpsRide(RideDriver &driver, RouteLine route, double radiusMetres = kDefaultRadiusMetres);

  void setAnnouncePoints(const GpsAnnouncePoints &points) { points_ = points; }
  const GpsAnnouncePoints &announcePoints() const { return points_; }

  void fix(const GpsFix &fix);
  // The receiver (gpsd) is gone, or back.
  void receiverLost(const QString &why);
  void receiverFound();
  // Notices a gap in the fixes.
  void poll(qint64 nowMs);
  qint64 nextDueMs() const;

  // The stop whose departure is awaited next (0-based).
  int nextStop() const { return next_; }
  double radius() const { return radius_; }
  const RouteLine &route() const { return route_; }
  // The last good position (none before the first fix).
  const std::optional<GeoPoint> &lastPosition() const { return last_; }

  // RideSource
  void rideStarted(qint64 nowMs) override;
  void ridePaused(qint64 nowMs) override;
  void rideResumed(qint64 nowMs) override;
  void rideStopped() override;

 private:
  void follow(const GeoPoint &p, double travelled);
  RouteLine::Projection place(const GeoPoint &p, int from, int to, std::optional<double> expected) const;
  void pauseFor(const QString &message);
  void goodFixAgain();
  void askForApproach(const GeoPoint &p, double along);

  RideDriver &driver_;
  RouteLine route_;
  double radius_;
  GpsAnnouncePoints points_;
  int approachedFor_ = -1;  // the stop whose approach line was last asked for
  bool riding_ = false;
  bool ended_ = false;
  int next_ = 0;
  bool nearNext_ = false;         // has been within the radius of the next stop
  std::optional<GeoPoint> last_;  // the last good position
  std::optional<double> along_;   // where it lay along the route
  qint64 lastGoodMs_ = 0;
  std::optional<GeoPoint> jumpedTo_;  // where fixes after a jump agree to be
  int jumpFixes_ = 0;
  bool lost_ = false;
  QString lostWhy_;
};

}  // namespace dez4
