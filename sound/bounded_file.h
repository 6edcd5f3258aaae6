#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace dez4 {

// The bytes of a regular file no larger than maxBytes; nothing for a missing
// or unreadable file, a folder, a pipe or device (reading one could take
// without end) or a larger file. Reads at most maxBytes + 1 bytes whatever the
// file grows to meanwhile, so the caller can tell an oversize file.
std::optional<QByteArray> readBoundedFile(const QString &path, qint64 maxBytes);

}  // namespace dez4
