#pragma once

// The automatic ride in the program: the ride driver on the control panel,
// the route's ride file, and the source of motion chosen (one trip played
// at a speed, the timetable followed at the wall clock's time, or a GPS
// receiver through gpsd), with the timer that wakes the source when it has
// something to do. The 運行 window and the command line drive it; it tells
// them of every change. No window of its own.

#include <QObject>
#include <QTimer>
#include <memory>

#include "gtfs/ride_file.h"
#include "ride/gps_ride.h"
#include "ride/ride_driver.h"
#include "ride/timetable_day.h"
#include "ride/timetable_ride.h"

namespace dez4 {

class frmCtl;
class GpsdClient;
class PanelRideHost;
class Settings;

class RideRunner : public QObject {
  Q_OBJECT

 public:
  enum class Mode { None, Trip, Clock, Gps };

  RideRunner(frmCtl &panel, Settings &settings, QObject *parent = nullptr);
  ~RideRunner() override;

  // Reads the route's ride file from the fare data folder. False, with the
  // reason as the message, when there is none or it cannot be read.
  bool loadRoute(const QString &route);
  const QString &route() const { return route_; }
  bool hasData() const { return loaded_; }
  const RideData &data() const { return data_; }

  // Each returns false with the reason as the message when it cannot start.
  bool playTrip(const QString &tripId, int speed);
  bool followClock(bool loop);
  bool followGps(const QString &address);
  void pause();
  void resume();
  void stop();
  void setSpeed(int speed);

  Mode mode() const { return mode_; }
  RideDriver &driver() { return driver_; }
  const RideDriver &driver() const { return driver_; }
  int speed() const { return speed_; }
  // What the window shows: the message (a problem, a pause, the next
  // departure), the trip's clock, the trip being played.
  QString message() const;
  QString clockText() const;
  QString tripText() const;

  // Lets the source do what is due now; the timer calls it, tests too.
  void poll();

 signals:
  void changed();
  // The ride stepped the board to this row.
  void stepped(int row);

 private:
  void setMessage(const QString &message);
  void schedule();
  void startTimetable(const TimetablePlan &plan, const RideTrip &trip, qint64 startAt);
  void clockStep();
  void driverChanged();
  void dropSources();
  QString rideFilePath(const QString &route) const;

  frmCtl &panel_;
  Settings &settings_;
  std::unique_ptr<PanelRideHost> host_;
  RideDriver driver_;
  QTimer timer_;

  QString route_;
  RideData data_;
  bool loaded_ = false;
  QString message_;
  Mode mode_ = Mode::None;
  int speed_ = 1;
  const RideTrip *trip_ = nullptr;
  std::unique_ptr<TimetableRide> timetable_;
  std::unique_ptr<GpsRide> gps_;
  std::unique_ptr<GpsdClient> gpsd_;
  // Following the clock: today's trips, the next to play, and the day.
  bool loop_ = false;
  QDate day_;
  std::vector<ScheduledTrip> dayTrips_;
  std::size_t nextTrip_ = 0;
};

// How long before a trip's first departure the clock ride sets the route,
// so that the lamp test and the opening announcements are over by then.
inline constexpr qint64 kClockRideLeadMs = 15'000;

}  // namespace dez4
