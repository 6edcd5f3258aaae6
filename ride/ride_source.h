#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace dez4 {

struct LiveChoice;
struct RealtimeFeed;
struct RideTrip;

// What the ride follows, as the 運行 window names it.
enum class RideMode { None, Trip, Clock, Gps, Live };

// A source of motion for the ride driver: a timetable played by the clock, a
// GPS receiver, a live feed. The driver tells its source when the ride
// starts, pauses, resumes and ends; the source answers with the driver's
// departed(), arrivedAtEnd() and its own pauses. Times are the clock seam's
// milliseconds.
//
// The ride's runner holds one source for the mode chosen and asks it, in the
// second group below, for all that differs between the modes: how it begins,
// when it must be woken, what it shows. The defaults are those of a source
// the runner does not hold (one the driver is given by a mode's source).
class RideSource {
 public:
  virtual ~RideSource() = default;

  // The board stands at the first stop and the lamp test has ended; for a
  // source that waits for it, the opening announcements have ended too.
  virtual void rideStarted(qint64 nowMs) = 0;
  // Whether the trip starts only once the opening has been heard: a timed
  // ride's clock does, in real time whatever its speed; a bus followed by
  // GPS or a feed goes when it goes, the opening playing while it stands.
  virtual bool startsAfterOpening() const { return false; }
  virtual void ridePaused(qint64 nowMs) = 0;
  virtual void rideResumed(qint64 nowMs) = 0;
  virtual void rideStopped() = 0;

  // --- What the runner asks of the source of its mode. ---
  // The mode it follows; None once it has nothing more to ride (the clock
  // after its last trip).
  virtual RideMode mode() const { return RideMode::None; }
  // Begins the ride chosen (the driver has it as its source already).
  virtual void begin() {}
  // Does what is due now; the runner's timer calls it.
  virtual void wake(qint64 /*nowMs*/) {}
  // When it must be woken next; -1: not before something happens.
  virtual qint64 wakeAtMs(qint64 /*nowMs*/) const { return -1; }
  // The driver's state has changed.
  virtual void driverChanged() {}
  // The speed chosen in the window has changed.
  virtual void speedChanged(int /*speed*/, qint64 /*nowMs*/) {}
  // The window's lines: the trip (or what is followed), and the trip's own
  // clock (-1: the wall clock is shown).
  virtual QString tripText() const { return {}; }
  virtual qint64 rideClockMs(qint64 /*nowMs*/) const { return -1; }
  // The trip being played (null when none is).
  virtual const RideTrip *trip() const { return nullptr; }
  // Whether the feed's poller is the ride's own (the window may not poll it
  // for a list meanwhile).
  virtual bool holdsFeed() const { return false; }
  // The feed polled has answered: a new feed (false: the source is still
  // waiting for a bus to follow, and nothing more is due), a failure, or
  // the same feed again.
  virtual bool feedDecoded(const RealtimeFeed & /*feed*/, const std::vector<LiveChoice> & /*choices*/) {
    return true;
  }
  virtual void feedFailed(const QString & /*why*/) {}
  virtual void feedUnchanged() {}
};

}  // namespace dez4
