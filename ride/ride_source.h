#pragma once

#include <QtGlobal>

namespace dez4 {

// A source of motion for the ride driver: a timetable played by the clock, a
// GPS receiver, and later a live feed. The driver tells its source when the
// ride starts, pauses, resumes and ends; the source answers with the
// driver's departed(), arrivedAtEnd() and its own pauses. Times are the
// clock seam's milliseconds.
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
};

}  // namespace dez4
