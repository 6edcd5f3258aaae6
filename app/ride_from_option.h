#pragma once

// The ride the command line's options ask for, started on the runner.

#include "app/ride_option.h"
#include "ride/ride_runner.h"

namespace dez4 {

// The live ride the command line's options ask for.
LiveRequest liveRequestOf(const RideOption &option);

// Starts the ride the options ask for on the route loaded; false, with the
// reason as the runner's message, when it cannot start.
bool startRideFromOption(RideRunner &runner, const RideOption &option);

}  // namespace dez4
