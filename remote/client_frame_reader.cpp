#include "remote/client_frame_reader.h"

#include <QtEndian>

namespace dez4 {

namespace {

constexpr int kOpcodePing = 0x9;
constexpr quint8 kMaskBit = 0x80;

// The bytes of a frame's head after its first two: the extended length.
int extendedLengthBytes(quint8 second) {
  const int length = second & 0x7f;
  return length == 126 ? 2 : length == 127 ? 8 : 0;
}

}  // namespace

ClientFrameReader::Seen ClientFrameReader::read(QByteArrayView bytes) {
  Seen seen;
  seen.unmasked = unmasked_;
  while (!bytes.isEmpty() && !unmasked_) {
    if (bodyLeft_ > 0) {
      const qsizetype skipped = qsizetype(std::min<quint64>(bodyLeft_, quint64(bytes.size())));
      bodyLeft_ -= quint64(skipped);
      bytes = bytes.sliced(skipped);
      continue;
    }
    head_.append(bytes.front());
    bytes = bytes.sliced(1);
    if (head_.size() < 2) continue;
    const auto second = quint8(head_[1]);
    if (head_.size() == 2) {
      // The mask bit comes in the second byte: no need to wait for more.
      if (!(second & kMaskBit)) {
        unmasked_ = seen.unmasked = true;
        break;
      }
      if ((quint8(head_[0]) & 0x0f) == kOpcodePing) ++seen.pings;
    }
    const int extended = extendedLengthBytes(second);
    if (head_.size() < 2 + extended) continue;
    quint64 length = second & 0x7f;
    if (extended == 2) length = qFromBigEndian<quint16>(head_.constData() + 2);
    if (extended == 8) length = qFromBigEndian<quint64>(head_.constData() + 2);
    // The four bytes of the mask, then the payload.
    bodyLeft_ = 4 + std::min<quint64>(length, ~quint64(0) - 4);
    head_.clear();
  }
  return seen;
}

}  // namespace dez4
