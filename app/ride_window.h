#pragma once

// The 運行 window, a window of our own opened from the control panel's
// right-button menu: the route's trips by first departure with their
// service days, the choice of source (one trip at a speed, the timetable at
// the clock's time, GPS, a bus followed live through a GTFS-Realtime feed), start, pause, resume and stop, a
// clock of the trip's time and the ride's messages (never a box, so nothing blocks the board). The rules live
// in RideRunner; this only shows and asks.

#include <QTimer>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace dez4 {

class RideRunner;
class RideWindowStops;
struct LiveRequest;
struct RideOption;

class RideWindow : public QWidget {
  Q_OBJECT

 public:
  explicit RideWindow(RideRunner &runner, QWidget *parent = nullptr);

  // Loads the route and lists its trips.
  void showRoute(const QString &route);
  // Shows a live ride's URL, poll and target (the command line's).
  void showLive(const LiveRequest &request);
  // Shows the ride the command line asks for as though chosen here: the
  // source, the trip and its speed, the loop, the gpsd address.
  void showOption(const RideOption &option);
  // Brings the clock and the countdown up to the time; the window's timer
  // calls it several times a second, a test after moving the clock.
  void tick();
  // Puts the window at the top-right of the screen's area and keeps it
  // there, within the area, however its texts change.
  void placeWithin(const QRect &area);

  QLineEdit *routeEdit() const { return route_; }
  QTreeWidget *tripList() const { return trips_; }
  QComboBox *speedBox() const { return speed_; }
  QRadioButton *tripChoice() const { return byTrip_; }
  QRadioButton *clockChoice() const { return byClock_; }
  QRadioButton *gpsChoice() const { return byGps_; }
  QRadioButton *liveChoice() const { return byLive_; }
  QCheckBox *loopBox() const { return loop_; }
  QLineEdit *gpsAddressEdit() const { return gpsAddress_; }
  QLineEdit *liveUrlEdit() const { return liveUrl_; }
  QPushButton *liveListButton() const { return liveList_; }
  QComboBox *liveTargetBox() const { return liveTarget_; }
  QSpinBox *livePollBox() const { return livePoll_; }
  QLabel *liveKeyLabel() const { return liveKey_; }
  QPushButton *startButton() const { return start_; }
  QPushButton *pauseButton() const { return pause_; }
  QPushButton *resumeButton() const { return resume_; }
  QPushButton *stopButton() const { return stop_; }
  QLabel *clockLabel() const { return clock_; }
  QLabel *messageLabel() const { return message_; }
  QLabel *tripLabel() const { return trip_; }
  // The stops of the trip being played (else of the trip chosen) with their
  // times, the current one marked; "停留所 k / N" and the countdown.
  QTreeWidget *stopList() const;
  QLabel *progressLabel() const;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void fillTrips();
  void fillLiveTargets();
  void startRide();
  void refresh();
  void keepWithinArea();
  void fillStops();
  void showProgress();

  RideRunner &runner_;
  QLineEdit *route_ = nullptr;
  QPushButton *load_ = nullptr;
  QTreeWidget *trips_ = nullptr;
  QRadioButton *byTrip_ = nullptr;
  QRadioButton *byClock_ = nullptr;
  QRadioButton *byGps_ = nullptr;
  QButtonGroup *sources_ = nullptr;
  QCheckBox *loop_ = nullptr;
  QLineEdit *gpsAddress_ = nullptr;
  QRadioButton *byLive_ = nullptr;
  QLineEdit *liveUrl_ = nullptr;
  QPushButton *liveList_ = nullptr;
  QComboBox *liveTarget_ = nullptr;
  QSpinBox *livePoll_ = nullptr;
  QLabel *liveKey_ = nullptr;
  QComboBox *speed_ = nullptr;
  QPushButton *start_ = nullptr;
  QPushButton *pause_ = nullptr;
  QPushButton *resume_ = nullptr;
  QPushButton *stop_ = nullptr;
  QLabel *clock_ = nullptr;
  QLabel *trip_ = nullptr;
  QLabel *state_ = nullptr;
  QLabel *message_ = nullptr;
  QTimer clockTimer_;
  QRect area_;  // where placeWithin() keeps the window; invalid: anywhere
  RideWindowStops *stops_ = nullptr;
};

}  // namespace dez4
