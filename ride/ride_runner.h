#pragma once

// The automatic ride in the program: the ride driver on the control panel,
// the route's ride file, and the source of motion chosen (one trip played
// at a speed, the timetable followed at the wall clock's time, or a GPS
// receiver through gpsd, or a bus followed live through its operator's
// GTFS-Realtime feed), with the timer that wakes the source when it has
// something to do. Each mode is a source of its own (ride/*_source.h); the
// runner holds the one chosen and asks it what differs. The 運行 window and
// the command line drive it; it tells them of every change. No window of
// its own, and no Qt Widgets.

#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

#include "gtfs/ride_file.h"
#include "ride/clock_source.h"
#include "ride/live_ride.h"
#include "ride/realtime_fetcher.h"
#include "ride/ride_driver.h"
#include "ride/ride_host.h"
#include "ride/ride_source.h"
#include "ride/ride_source_calls.h"

namespace dez4 {

class GpsRide;
class RealtimePoller;
class Settings;

// A live ride as the window or the command line asks for it.
struct LiveRequest {
  QString url;
  // What to follow; both empty: the first vehicle the feed shows on the route.
  LiveTarget target;
  int pollSeconds = 0;    // 0: the setting's
  bool remember = false;  // keep the URL and the poll in the settings
};

class RideRunner : public QObject {
  Q_OBJECT

 public:
  using Mode = RideMode;

  // The host is the control panel the ride presses; it outlives the runner.
  RideRunner(RideHost &host, Settings &settings, QObject *parent = nullptr);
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
  // The GPS ride being followed (null in other modes): where the bus was last seen.
  // The GPS ride under way, or null.
  const GpsRide *gpsRide() const;
  bool followLive(const LiveRequest &request);
  // Polls the feed without riding, so the window can list what it shows.
  bool watchLive(const QString &url, int pollSeconds);
  // The vehicles and trips the last feed showed on the route.
  const std::vector<LiveChoice> &liveChoices() const { return liveChoices_; }
  // The feed being polled (null when none is).
  RealtimePoller *livePoller() const { return poller_.get(); }
  // The access key the live ride sends, masked ("" when there is none),
  // and where it comes from.
  QString liveKeyText() const;
  // The URL and the poll last chosen in the window.
  QString settingsUrl() const;
  // A typed feed address as it may be shown: an access key in it taken out
  // (it is kept and sent as the secret it is).
  static QString withoutKey(const QString &typed);
  int settingsPoll() const;
  void pause();
  void resume();
  void stop();
  void setSpeed(int speed);

  Mode mode() const { return source_ ? source_->mode() : Mode::None; }
  RideDriver &driver() { return driver_; }
  const RideDriver &driver() const { return driver_; }
  int speed() const { return speed_; }
  // What the window shows: the message (a problem, a pause, the next
  // departure), the trip's clock, the trip being played.
  QString message() const;
  QString clockText() const;
  QString tripText() const;
  // The trip being played (null when none is).
  const RideTrip *trip() const { return source_ ? source_->trip() : nullptr; }

  // Lets the source do what is due now; the timer calls it, tests too.
  void poll();
  // The clock time (the clock seam's milliseconds) at which the timer calls
  // poll() next; -1 while it is not set.
  qint64 wakeAtMs() const { return timer_.isActive() ? wakeAtMs_ : -1; }

 signals:
  void changed();
  void liveChoicesChanged();
  // The ride stepped the board to this row.
  void stepped(int row);

 private:
  void setMessage(const QString &message);
  void schedule();
  // What a mode's source may ask of the runner.
  RideSourceCalls sourceCalls();
  // Rides with the source of the mode chosen, the ride before stopped.
  void ride(std::unique_ptr<RideSource> source);
  bool refuseWithoutData();
  void driverChanged();
  void dropSources();
  QString rideFilePath(const QString &route) const;
  bool preparePoller(const QString &url, int pollSeconds);
  FeedAccessKey liveKey() const;
  void liveFeed(const RealtimeFeed &feed);
  void liveFailed(const QString &message);
  void liveUnchanged();

  RideHost &host_;
  Settings &settings_;
  RideDriver driver_;
  QTimer timer_;
  qint64 wakeAtMs_ = -1;

  QString route_;
  RideData data_;
  bool loaded_ = false;
  QString message_;
  int speed_ = 1;
  // The source of the mode ridden (the driver's source too); null when none.
  std::unique_ptr<RideSource> source_;
  std::unique_ptr<RideSource> retired_;  // the source a stop ended, freed at the next ride
  // The feed a live ride follows, also polled for the window's list: the
  // network, the feed's poller, what the feed last showed on the route.
  std::unique_ptr<QNetworkAccessManager> network_;
  std::unique_ptr<RealtimePoller> poller_;
  std::vector<LiveChoice> liveChoices_;
  QString liveProblem_;
  // The access key last found in a typed address; it wins over the stored one.
  std::optional<FeedAccessKey> urlKey_;
};

}  // namespace dez4
