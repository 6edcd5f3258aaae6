/*
 * Turns the map of stored settings into the bytes of the block and back. Encoding builds the
 * entries first, because the header before them carries their total length. Decoding checks the
 * marker, reads the header, then takes entries through a bounds-checked reader until the body ends
 * or an entry is incomplete.
 */
#include "settings/own_settings_block.h"

#include <QtEndian>

#include "platform/failure.h"

namespace dez4 {

namespace {

constexpr quint8 kSecretFlag = 1;

void appendLittleEndian(QByteArray &out, quint32 value, int width) {
  for (int i = 0; i < width; ++i) out.append(char((value >> (8 * i)) & 0xFF));
}

class BlockReader {
 public:
  explicit BlockReader(QByteArrayView bytes) : bytes_(bytes) {}
  bool atEnd() const { return pos_ >= bytes_.size(); }
  // Low byte first: the bytes 34 12 with width 2 give 0x1234. Too few bytes leave value and
  // position untouched.
  bool number(int width, quint32 &value) {
    if (bytes_.size() - pos_ < width) return false;
    value = 0;
    for (int i = 0; i < width; ++i) value |= quint32(quint8(bytes_[pos_ + i])) << (8 * i);
    pos_ += width;
    return true;
  }
  bool bytes(quint32 count, QByteArray &out) {
    // Compared as unsigned 64-bit numbers, so a huge count is refused before it is converted to
    // qsizetype.
    if (quint64(bytes_.size() - pos_) < count) return false;
    out = bytes_.sliced(pos_, qsizetype(count)).toByteArray();
    pos_ += qsizetype(count);
    return true;
  }

 private:
  QByteArrayView bytes_;
  qsizetype pos_ = 0;
};

}  // namespace

QByteArray encodeOwnBlock(const OwnEntries &entries) {
  if (entries.isEmpty()) return {};
  QByteArray body;
  for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
    // The key's length field has two bytes, so a longer key could not be described.
    if (it.key().size() > 0xFFFF) raiseFailure(FailureCode::Overflow);
    body.append(char(it->secret ? kSecretFlag : 0));
    appendLittleEndian(body, quint32(it.key().size()), 2);
    body.append(it.key());
    appendLittleEndian(body, quint32(it->value.size()), 4);
    body.append(it->value);
    if (body.size() > kLargestOwnBlockBody) raiseFailure(FailureCode::Overflow);
  }
  // The explicit size keeps the literal's closing zero byte out of the block.
  QByteArray block(kOwnBlockMarker, kOwnBlockMarkerSize);
  appendLittleEndian(block, kOwnBlockVersion, 2);
  appendLittleEndian(block, quint32(body.size()), 4);
  return block + body;
}

OwnEntries decodeOwnBlock(QByteArrayView bytes) {
  OwnEntries entries;
  if (!bytes.startsWith(QByteArrayView(kOwnBlockMarker, kOwnBlockMarkerSize))) return entries;
  BlockReader header(bytes.sliced(kOwnBlockMarkerSize));
  quint32 version = 0, length = 0;
  if (!header.number(2, version) || !header.number(4, length)) return entries;
  // A length past the end takes what is there.
  const qsizetype available = bytes.size() - kOwnBlockHeaderSize;
  // The header was read whole, so available is not negative. A length of 100 with 60 bytes left
  // gives 60.
  const qsizetype bodySize = qMin(qMin(qsizetype(length), available), kLargestOwnBlockBody);
  BlockReader body(bytes.sliced(kOwnBlockHeaderSize, bodySize));
  // Each whole entry takes at least 7 bytes (1 + 2 + 4), so the loop always ends.
  while (!body.atEnd()) {
    quint32 flags = 0, keySize = 0, valueSize = 0;
    QByteArray key;
    OwnEntry entry;
    if (!body.number(1, flags) || !body.number(2, keySize) || !body.bytes(keySize, key) ||
        !body.number(4, valueSize) || !body.bytes(valueSize, entry.value))
      break;
    entry.secret = (flags & kSecretFlag) != 0;
    entries.insert(key, entry);
  }
  return entries;
}

}  // namespace dez4
