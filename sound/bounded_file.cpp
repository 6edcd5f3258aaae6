#include "sound/bounded_file.h"

#include <QFile>
#include <QFileInfo>

namespace dez4 {

std::optional<QByteArray> readBoundedFile(const QString &path, qint64 maxBytes) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > maxBytes) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.read(maxBytes + 1);
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

}  // namespace dez4
