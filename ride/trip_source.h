#pragma once

// The ride of one trip of the ride file, played at a speed from its first
// departure (the window's "便" and the command line's --trip).

#include <memory>

#include "gtfs/ride_file.h"
#include "ride/ride_source.h"
#include "ride/ride_source_calls.h"
#include "ride/timetable_plan.h"

namespace dez4 {

class RideDriver;
class TimetableRide;

class TripSource : public RideSource {
 public:
  // The trip of the route's ride data; null, with the reason, when the route
  // has no such trip or its times cannot be ridden.
  static std::unique_ptr<TripSource> make(RideDriver &driver, const RideData &data, const QString &route,
                                          const QString &tripId, int speed, RideSourceCalls calls,
                                          QString &problem);
  TripSource(RideDriver &driver, const QString &route, const RideTrip &trip, TimetablePlan plan, int speed,
             RideSourceCalls calls);
  ~TripSource() override;

  void rideStarted(qint64 nowMs) override;
  bool startsAfterOpening() const override;
  void ridePaused(qint64 nowMs) override;
  void rideResumed(qint64 nowMs) override;
  void rideStopped() override;

  RideMode mode() const override { return RideMode::Trip; }
  void begin() override;
  void wake(qint64 nowMs) override;
  qint64 wakeAtMs(qint64 nowMs) const override;
  void speedChanged(int speed, qint64 nowMs) override;
  QString tripText() const override;
  qint64 rideClockMs(qint64 nowMs) const override;
  const RideTrip *trip() const override { return &trip_; }

 private:
  RideDriver &driver_;
  QString route_;
  const RideTrip &trip_;
  TimetablePlan plan_;
  int speed_;
  RideSourceCalls calls_;
  std::unique_ptr<TimetableRide> timetable_;
};

// A trip as the window names it: "便「id」 HH:MM 発" and where it goes.
QString tripHeadText(const RideTrip &trip);

}  // namespace dez4
