#pragma once

#include <QDateTime>
#include <functional>

namespace dez4 {

// The program's pauses, event passes and clock go through these functions, so
// that a test can skip a pause, count event passes and fix the date.

// Pauses the calling thread for the given milliseconds; input that arrives
// meanwhile is handled afterwards.
void sleepMs(int milliseconds);

// Lets pending window events be handled once.
void processEvents();

// The system's local date and time.
QDateTime currentDateTime();

struct SystemHooks {
  std::function<void(int)> sleep;
  std::function<void()> processEvents;
  std::function<QDateTime()> now;
};

// Replaces any of the three services; empty members keep the real one.
void setSystemHooks(SystemHooks hooks);
SystemHooks systemHooks();

}  // namespace dez4
