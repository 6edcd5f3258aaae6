// The GTFS-Realtime feed decoder under libFuzzer, and the live ride on what
// it decoded: any bytes give a feed or a refusal, never a crash or a hang,
// and no feed moves the board back or past its last row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ride/live_ride.h"
#include "ride/realtime_feed.h"
#include "tests/ride/recording_ride_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  // A ride reads only the stop times of its route's trips: that reading
  // holds too, and refuses nothing the whole reading accepts.
  dez4::RealtimeStopFilter route;
  route.tripIds = {"T1", "T"};
  route.vehicleId = "1";
  const dez4::RealtimeFeedResult filtered = dez4::decodeRealtimeFeed(bytes, &route);
  const dez4::RealtimeFeedResult read = dez4::decodeRealtimeFeed(bytes);
  if (read.ok() && !filtered.ok()) std::abort();
  if (!read.ok()) {
    if (read.problem.isEmpty()) std::abort();
    return 0;
  }
  dez4::test::RecordingRideHost host;
  host.rows = 5;
  host.speech = false;
  dez4::RideDriver driver(host);
  std::vector<dez4::RideStop> stops;
  for (const char *id : {"S1", "S2", "S3", "S1", "S5"})
    stops.push_back({QString::fromLatin1(id), {}, false, 0, 0});
  dez4::LiveTarget target;
  if (!read.feed.vehicles.empty()) target.vehicleId = read.feed.vehicles.front().vehicleId;
  if (!read.feed.tripUpdates.empty()) target.tripId = read.feed.tripUpdates.front().tripId;
  dez4::LiveRide ride(driver, stops, target);
  driver.setSource(&ride);
  driver.start(QStringLiteral("1"));
  const qint64 now =
      read.feed.timestamp > 0 && read.feed.timestamp < (qint64(1) << 40) ? read.feed.timestamp * 1000 : 0;
  int last = host.stop;
  for (int i = 0; i < 3; ++i) {
    ride.snapshot(read.feed, now + i * 15000);
    ride.poll(now + i * 15000 + 1000000);
    if (host.stop < last || host.stop < 0 || host.stop >= host.rows) std::abort();
    last = host.stop;
  }
  return 0;
}
