#pragma once

// What a mode's source may ask of the ride's runner that holds it.

#include <QString>
#include <functional>

namespace dez4 {

struct RideSourceCalls {
  // The window's message line: a pause, the next departure, a problem.
  std::function<void(const QString &)> showMessage;
  // The source's next moment has changed: the runner's timer is set again.
  std::function<void()> reschedule;
  // Wakes the source once the event loop turns (not inside the driver's
  // own change).
  std::function<void()> wakeSoon;
};

}  // namespace dez4
