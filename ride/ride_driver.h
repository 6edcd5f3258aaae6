#pragma once

// The automatic ride: turns "departed stop r" from a source of motion (a
// timetable, a GPS receiver) into the control panel's own actions, as a
// driver at the panel would press them. With broadcast data and speech it
// presses 送り (the announcement, and the stop advance its entry links);
// otherwise データ送り. The entries before the first linked one (the
// destination announcement) play when the ride starts, so that each
// departure steps the board exactly once. It never steps past the last row,
// never goes back, and ignores a departure from a stop already passed.
//
// Every action runs in the panel's turn, in the order asked, so a press of
// the operator's is never lost or applied over a half-done step; a stop
// button pressed by hand pauses the ride until it is resumed.
//
// Each 送り waits until the announcement before it has been spoken to its
// end, so that the opening lines and the lines between two stops are heard
// whole; only a stop's own announcement still sounding when the bus leaves
// that stop is cut, being out of date. The wait is bounded by the bus: when it leaves the next stop while
// presses are still waiting, the board is brought up to it in order (a stop
// at least each shortest stop, where one is set), the entries it has not
// reached passed without speaking and the stop's own entry spoken over
// whatever still sounds.

#include <QString>
#include <functional>

#include "ride/ride_host.h"
#include "ride/ride_source.h"

namespace dez4 {

enum class RideState {
  Idle,      // no ride, or stopped
  Starting,  // route setting and its lamp test
  Running,
  Paused,
  Finished,  // arrived at the last stop
};

enum class RidePause {
  None,
  User,      // the window's pause
  Operator,  // a stop button pressed by hand
  Source,    // the source lost its way (no GPS fix); it resumes by itself
};

// How a departure from a stop ahead of the board, the bus having passed
// stops on the way unseen (a live feed that skipped polls), is shown.
enum class RideCatchUp {
  EachStop,  // each stop on the way is stepped to and announced in turn
  LastOnly,  // the stops on the way are stepped silently, the last announced
};

class RideDriver {
 public:
  explicit RideDriver(RideHost &host);
  ~RideDriver();
  RideDriver(const RideDriver &) = delete;
  RideDriver &operator=(const RideDriver &) = delete;

  // The source of motion for the next rides; not owned. May be null.
  void setSource(RideSource *source) { source_ = source; }
  RideSource *source() const { return source_; }
  // Called after every change of state or message.
  void setObserver(std::function<void()> changed) { changed_ = std::move(changed); }
  // Called after each step the ride made, with the row the board came to
  // (a stop-request lamp, a log of the ride).
  void setStepObserver(std::function<void(int row)> stepped) { stepped_ = std::move(stepped); }

  // The shortest time a stop stays on the board when the ride brings it up
  // to the bus one stop at a time (0, the default: no shortest). A step due
  // sooner waits for poll() at nextDueMs(); steps the source asks to be made
  // silently (RideCatchUp::LastOnly) are not held.
  static constexpr qint64 kShortestStopMs = 500;
  void setShortestStop(qint64 ms) { shortestStopMs_ = ms; }
  // The clock time at which a held step is due (-1: none), and the call
  // that makes it then (the runner's timer).
  qint64 nextDueMs() const { return stepDueMs_; }
  void poll(qint64 nowMs);

  // Sets the route at section 1; once the lamp test has ended, plays the
  // announcements before the first linked one and starts the source (a
  // source that asks for it once they have been heard: the lead-in).
  void start(const QString &route);
  void stop();
  void pause();
  // Resumes after any pause but the source's own, which the source ends.
  void resume();
  void operatorTookOver();
  void sourcePaused(const QString &message);
  void sourceResumed();

  // From the source: the bus left stop r (0-based, the row r + 1).
  void departed(int stop, RideCatchUp catchUp = RideCatchUp::EachStop);
  // From the source: the bus nears stop r (0-based); its approach line, the
  // entry after the stop's own, is spoken once the board stands at r and
  // the voice is free, unless the bus leaves r first.
  void approaching(int stop);
  // From the source: the bus is at the last stop; the ride ends.
  void arrivedAtEnd();

  RideState state() const { return state_; }
  RidePause pauseReason() const { return pause_; }
  // What the window shows under the clock: why the ride is paused, why it
  // could not start.
  const QString &message() const { return message_; }
  const QString &route() const { return route_; }

 private:
  void startInTurn();
  void departedInTurn(int stop, RideCatchUp catchUp);
  // Makes the presses due, one at a time, until one must wait for the voice.
  void work();
  void workInTurn();
  void waitForVoice();
  void dropWork();
  bool linkedEntryAhead() const;
  void setState(RideState state, RidePause pause, const QString &message);
  void notify();

  RideHost &host_;
  RideSource *source_ = nullptr;
  std::function<void()> changed_;
  std::function<void(int)> stepped_;
  RideState state_ = RideState::Idle;
  RidePause pause_ = RidePause::None;
  QString message_;
  QString route_;
  // Counts rides, so that an action asked for an earlier ride (still
  // waiting its turn) does nothing to a later one.
  unsigned ride_ = 0;

  // The presses still due: the opening entries before firstLinked_ (0 when
  // none are left), the board up to the stop target_ (CurrentStop), the
  // steps up to silentTo_ made without speaking, the farewell.
  int firstLinked_ = 0;
  int target_ = 0;
  int silentTo_ = 0;
  // The bus has left a stop while presses for the one before were still
  // due: the board is brought up without waiting for the voice.
  bool rush_ = false;
  bool farewell_ = false;
  int approachStop_ = -1;  // the stop whose approach line is due (-1: none)
  bool waiting_ = false;   // for the announcement being spoken to end
  // The last entry spoken was a stop's own (linked) announcement; a
  // departure from that stop does not wait for it to end.
  bool stopLineSounding_ = false;
  bool cutStaleLine_ = false;
  // The source is told of the start once the opening has been heard.
  bool leadIn_ = false;
  qint64 shortestStopMs_ = 0;
  qint64 lastStepMs_ = -1;  // when the ride last stepped the board
  qint64 stepDueMs_ = -1;   // a step held for the shortest stop
  bool noHold_ = false;     // the steps due are not held: a feed's silent catch-up, the terminus
};

// The clock seam's time in milliseconds.
qint64 rideNowMs();

}  // namespace dez4
