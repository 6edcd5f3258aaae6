/*
 * Packs a scroll state and the current clock into one binary message of fixed size.
 */
#include "remote/scroll_run.h"

#include <QtEndian>
#include <cstring>

namespace dez4 {

namespace {

void putDouble(char *to, double value) {
  // The bits pass through an integer because the byte order is set on integers.
  quint64 bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  qToLittleEndian<quint64>(bits, to);
}

}  // namespace

QByteArray scrollRunMessage(const ScrollRun &run, qint64 nowMs) {
  QByteArray message(kScrollRunMessageSize, '\0');
  message[0] = 'R';
  message[1] = char(run.phase);
  message[2] = char(run.firstPause ? 1 : 0);
  const double fields[] = {double(nowMs),           double(run.atMs),       run.position,
                           double(run.pauseLeftMs), double(run.stepBudget), double(run.speed),
                           double(run.waitMs),      double(run.stripWidth)};
  // Field i starts at byte 3 + 8 * i: position (i = 2) at 19, stripWidth (i = 7) at 59, ending at
  // 67, the message's size.
  for (size_t i = 0; i < std::size(fields); ++i) putDouble(message.data() + 3 + 8 * i, fields[i]);
  return message;
}

}  // namespace dez4
