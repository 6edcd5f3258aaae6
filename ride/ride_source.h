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

  // The board stands at the first stop and the lamp test has ended.
  virtual void rideStarted(qint64 nowMs) = 0;
  virtual void ridePaused(qint64 nowMs) = 0;
  virtual void rideResumed(qint64 nowMs) = 0;
  virtual void rideStopped() = 0;
};

}  // namespace dez4
