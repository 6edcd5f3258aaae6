/*
 * Reduces readUserFile's result to its bytes or nothing, dropping the failure's kind.
 */
#include "sound/bounded_file.h"

#include "platform/user_file.h"

namespace dez4 {

std::optional<QByteArray> readBoundedFile(const QString &path, qint64 maxBytes) {
  UserFileBytes read = readUserFile(path, maxBytes);
  if (!read.ok()) return std::nullopt;
  // Returning a member does not move it implicitly.
  return std::move(read.bytes);
}

}  // namespace dez4
