#pragma once

// The ride that follows a bus live through its operator's GTFS-Realtime feed
// (the window's "ライブ" and the command line's --live): one vehicle, one
// trip, or the first bus the feed shows on the route.

#include <memory>

#include "gtfs/ride_file.h"
#include "ride/live_ride.h"
#include "ride/ride_source.h"
#include "ride/ride_source_calls.h"

namespace dez4 {

class RealtimePoller;
class RideDriver;

class LiveSource : public RideSource {
 public:
  // The poller is the runner's, already set to the feed; it outlives the
  // source. Both target ids empty: the first bus on the route is followed.
  LiveSource(RideDriver &driver, const RideData &data, const QString &route, RealtimePoller &poller,
             LiveTarget target, RideSourceCalls calls);
  ~LiveSource() override;

  void rideStarted(qint64 nowMs) override;
  void ridePaused(qint64 nowMs) override;
  void rideResumed(qint64 nowMs) override;
  void rideStopped() override;

  RideMode mode() const override { return RideMode::Live; }
  void begin() override;
  void wake(qint64 nowMs) override;
  qint64 wakeAtMs(qint64 nowMs) const override;
  void driverChanged() override;
  QString tripText() const override;
  bool holdsFeed() const override { return true; }
  bool feedDecoded(const RealtimeFeed &feed, const std::vector<LiveChoice> &choices) override;
  void feedFailed(const QString &why) override;
  void feedUnchanged() override;

  // Whether an INCOMING_AT for the stop ahead speaks its approach line.
  void setApproachLine(bool on) { approachLine_ = on; }

 private:
  void follow(const LiveTarget &target);
  // Gives the ride the timetable of the trip followed, once the feed names it.
  void scheduleFrom(const RealtimeFeed &feed);

  RideDriver &driver_;
  const RideData &data_;
  QString route_;
  RealtimePoller &poller_;
  LiveTarget target_;
  RideSourceCalls calls_;
  bool autoTarget_ = false;
  bool approachLine_ = false;
  bool scheduled_ = false;
  std::unique_ptr<LiveRide> live_;
};

}  // namespace dez4
