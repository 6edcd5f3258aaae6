#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace dez4 {

// The operator page's key: 128 random bits from the system's generator,
// written as 32 lower-case hex digits (kept across starts by keepKey()). Whoever
// knows it can drive the board, so it is compared in constant time.
class AccessKey {
 public:
  static constexpr int kBytes = 16;

  // A fresh random key.
  AccessKey();
  // A given key (32 hex digits), for tests.
  static AccessKey fromHex(const QByteArray &hex);

  const QByteArray &hex() const { return hex_; }

  // True when the text is exactly the key. The time taken depends only on
  // the key's length, never on where the text first differs.
  bool matches(QByteArrayView text) const;

 private:
  QByteArray hex_;
};

}  // namespace dez4
