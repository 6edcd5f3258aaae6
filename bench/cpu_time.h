#pragma once

// The CPU time the process has used, user and system, for the measuring
// programs that print a share of one core.
#include <sys/resource.h>

namespace dez4::bench {

inline double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace dez4::bench
