/*
 * Turns the parsed ride options into the single runner call that their source stands for and hands
 * back that call's success or failure.
 */
#include "app/ride_from_option.h"

namespace dez4 {

LiveRequest liveRequestOf(const RideOption &option) {
  LiveRequest request;
  request.url = option.liveUrl;
  // A vehicle wins over a trip: the trip id goes along only when no vehicle is named.
  request.target = {option.vehicle, option.vehicle.isEmpty() ? option.trip : QString()};
  request.pollSeconds = option.pollSeconds;
  return request;
}

bool startRideFromOption(RideRunner &runner, const RideOption &option) {
  switch (option.source) {
    case RideOption::Source::Trip:
      return runner.playTrip(option.trip, option.speed);
    case RideOption::Source::Clock:
      return runner.followClock(option.loop);
    case RideOption::Source::Gps:
      return runner.followGps(option.gpsAddress);
    case RideOption::Source::Live:
      return runner.followLive(liveRequestOf(option));
  }
  return false;
}

}  // namespace dez4
