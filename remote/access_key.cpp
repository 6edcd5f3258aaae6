#include "remote/access_key.h"

#include <QRandomGenerator>
#include <array>

namespace dez4 {

AccessKey::AccessKey() {
  std::array<quint32, kBytes / 4> words{};
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  hex_ = QByteArray(reinterpret_cast<const char *>(words.data()), kBytes).toHex();
}

AccessKey AccessKey::fromHex(const QByteArray &hex) {
  AccessKey key;
  key.hex_ = hex;
  return key;
}

bool AccessKey::matches(QByteArrayView text) const {
  // Every byte of the key is compared whatever the text holds; a text of
  // another length fails only after the whole loop.
  unsigned difference = unsigned(text.size() != hex_.size());
  for (qsizetype i = 0; i < hex_.size(); ++i) {
    const char given = i < text.size() ? text[i] : '\0';
    difference |= unsigned(static_cast<unsigned char>(given ^ hex_[i]));
  }
  return difference == 0;
}

}  // namespace dez4
