#pragma once

// The process's resident memory for the benchmarks that print what they cost.
#include <QByteArray>
#include <QFile>
#include <cstring>

namespace dez4::bench {

// A field of the process's status ("VmRSS:" resident, "VmHWM:" its peak) in
// MB; 0 where the system keeps no such list.
inline double statusMb(const char *field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
  return 0;
}

// Starts the peak over from the resident memory of now.
inline void resetPeakMemory() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

}  // namespace dez4::bench
