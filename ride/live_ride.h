#pragma once

// A GTFS-Realtime feed as a source of motion: follows one vehicle (or the
// vehicle on one trip) through the feed's snapshots, one per poll.
//
// From a vehicle's position against its current stop k: approaching k
// (INCOMING_AT), standing at k (STOPPED_AT) or on the way to k
// (IN_TRANSIT_TO) all mean the bus has left the stop before k; standing at
// the last stop ends the ride. INCOMING_AT k, the board standing at k, asks
// for k's approach line when approach lines are on. Without a position, the trip's expected
// times play as the timetable does, re-timed at every snapshot. Stops are
// matched by stop id against the route's stops (the first match not behind
// the bus, for a loop that passes a stop twice), then by the stops'
// stop_sequence from the ride file; a ride file without them (written before
// they were kept) takes the sequence as the stop's place (1 for the first).
//
// Data older than two minutes, a fetch that keeps failing, or the vehicle
// missing from the feed pause the ride with the reason; fresh data resumes it.

#include <QString>
#include <vector>

#include "gtfs/ride_file.h"
#include "ride/realtime_feed.h"
#include "ride/ride_driver.h"
#include "ride/ride_source.h"

namespace dez4 {

// What to follow: a vehicle id, or else a trip id. A vehicle chosen from the
// feed's own list carries its id's bytes, which are matched as they are; one
// typed (--vehicle) matches its UTF-8 or CP932 form.
struct LiveTarget {
  QString vehicleId;
  QString tripId;
  // The vehicle id's bytes as the feed gives them, where they are not UTF-8.
  QByteArray vehicleKey = {};
};

// A vehicle or trip the feed shows on a route, for the 運行 window's choice.
struct LiveChoice {
  QString vehicleId;
  QString label;
  QString tripId;
  QByteArray vehicleKey;  // the id's bytes as the feed gives them
  QString plate;
};

// The target's vehicle and the trip update naming it, none when not in the feed.
const RealtimeVehicle *liveVehicle(const RealtimeFeed &feed, const LiveTarget &target);
const RealtimeTripUpdate *liveUpdateOfVehicle(const RealtimeFeed &feed, const LiveTarget &target);
std::vector<LiveChoice> liveChoices(const RealtimeFeed &feed, const RideData &route);

class LiveRide : public RideSource {
 public:
  static constexpr qint64 kStaleMs = 120000;
  // A feed time further ahead of the clock than this is not believed: the
  // data are taken to be as old as the first snapshot that brought it.
  static constexpr qint64 kAheadMs = 5 * 60000;

  LiveRide(RideDriver &driver, std::vector<RideStop> stops, LiveTarget target);

  // The followed trip's stop_sequence numbers (one per stop, -1 unknown),
  // where they differ from the stops'.
  void setSequences(std::vector<int> sequences);

  // The followed trip's timetable, for updates that give only a delay:
  // times of the stops and the clock's time at midnight of the service day.
  void setSchedule(std::vector<RideTime> times, qint64 serviceDayMs);

  // Whether INCOMING_AT for the stop ahead speaks its approach line (off by default).
  void setApproachLine(bool on) { approachLine_ = on; }

  // A newly decoded feed.
  void snapshot(const RealtimeFeed &feed, qint64 nowMs);
  // A poll that brought nothing new (304) keeps the last snapshot's age.
  void fetchFailed(const QString &why, qint64 nowMs);
  // Hands the expected departures that are due, and notices old data.
  void poll(qint64 nowMs);
  qint64 nextDueMs() const;

  // The stop whose departure is awaited next (0-based).
  int nextStop() const { return next_; }
  // Where the bus is, for the 運行 window ("" before the first snapshot),
  // and what is wrong with the feed's time if anything.
  QString whereText() const;
  const LiveTarget &target() const { return target_; }

  // RideSource
  void rideStarted(qint64 nowMs) override;
  void ridePaused(qint64 nowMs) override;
  void rideResumed(qint64 nowMs) override;
  void rideStopped() override;

 private:
  int stopIndex(const QString &stopId, int sequence, int from) const;
  void followPosition(const RealtimeVehicle &v);
  void planTimes(const RealtimeTripUpdate &u, qint64 nowMs);
  void reach(int next, bool atEnd);
  void askForApproach(int stop);
  void pauseFor(const QString &message);
  qint64 believedFeedMs(qint64 feedSeconds, qint64 nowMs);
  QString unusableSequence(const RealtimeVehicle &v) const;
  void freshAgain();
  QString targetName() const;

  RideDriver &driver_;
  std::vector<RideStop> stops_;
  LiveTarget target_;
  std::vector<int> sequences_;  // per stop, -1 unknown
  bool anySequence_ = false;
  std::vector<RideTime> schedule_;
  qint64 serviceDayMs_ = 0;
  bool riding_ = false;
  bool ended_ = false;
  int next_ = 0;        // stops 0 .. next_ - 1 have been left
  bool atEnd_ = false;  // the bus stands at the last stop
  // Expected departures (clock ms) from the trip's times; empty when the
  // bus is followed by its position.
  std::vector<qint64> expectedMs_;
  qint64 expectedEndMs_ = -1;
  bool predicted_ = false;  // the update predicted some of those times
  qint64 freshMs_ = 0;      // the clock time of the last fresh data
  QString failure_;         // why the last fetch failed
  QString where_;
  QString timeNotice_;      // the feed's time ahead of the clock, named
  qint64 aheadStamp_ = 0;   // that time (POSIX seconds), 0 when none is
  qint64 aheadSeenMs_ = 0;  // the clock's time when it first came
  bool approachLine_ = false;
};

}  // namespace dez4
