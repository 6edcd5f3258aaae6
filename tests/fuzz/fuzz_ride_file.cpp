// The ride file reader under libFuzzer: any bytes give a result within the
// bounds or a refusal, never a crash or a hang; what was read writes back to
// a file that reads the same, and every trip read can be planned or refused;
// stop_sequence numbers and the zone name stay within what the format allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gtfs/ride_file.h"
#include "ride/timetable_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const dez4::RideFileResult read = dez4::parseRideFile(bytes);
  if (!read.ok()) {
    if (!read.data.stops.empty() || !read.data.trips.empty()) std::abort();
    return 0;
  }
  const dez4::RideData &d = read.data;
  if (d.stops.size() < 2 || int(d.stops.size()) > dez4::kRideMaxStops ||
      int(d.trips.size()) > dez4::kRideMaxTrips)
    std::abort();
  if (!d.timeZone.isEmpty() && !dez4::isRideZoneName(d.timeZone)) std::abort();
  for (const dez4::RideTrip &trip : d.trips) {
    if (trip.times.size() != d.stops.size()) std::abort();
    if (!trip.sequences.empty() && trip.sequences.size() != d.stops.size()) std::abort();
    for (std::size_t i = 0; i < d.stops.size(); ++i)
      if (d.stopSequence(trip, i) < -1 || d.stopSequence(trip, i) > dez4::kRideMaxSequence) std::abort();
    const dez4::TimetablePlanResult plan = dez4::planTimetable(trip.times);
    if (plan.ok()) {
      for (std::size_t i = 1; i < plan.plan.departureMs.size(); ++i)
        if (plan.plan.departureMs[i] < plan.plan.departureMs[i - 1]) std::abort();
      if (!plan.plan.departureMs.empty() && plan.plan.endMs < plan.plan.departureMs.back()) std::abort();
    }
  }
  const QByteArray written = dez4::writeRideFile(d);
  const dez4::RideFileResult again = dez4::parseRideFile(written);
  if (!again.ok() || dez4::writeRideFile(again.data) != written) std::abort();
  return 0;
}
