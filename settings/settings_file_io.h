#pragma once

// Reading and writing the settings file's bytes. Writing goes to a temporary
// file in the same folder that replaces the old file only once it is
// complete, so a failed save or a killed process leaves the previous file as
// it was, never a torn or empty one.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "platform/failure.h"

namespace dez4 {

struct SettingsFileBytes {
  QByteArray bytes;
  // 53 when there is no file; 70, 75 or 57 when it cannot be read (75 also
  // for anything that is not a regular file).
  std::optional<Failure> failure;
};

// The whole file, up to the largest size a settings file can have.
SettingsFileBytes readSettingsFileBytes(const QString &path);

// Writes the bytes as the whole file, creating its folder when needed. On a
// failure (70 no permission, 75 no access, 76 no folder, 57 write error,
// 61 disk full) the previous file is left untouched. beforeReplace runs when
// every byte is in the temporary file and the old file is still in place.
// ownerOnly makes the file readable and writable by its owner alone (it holds
// a secret); otherwise a file that was so stays so.
std::optional<Failure> writeSettingsFileBytes(const QString &path, const QByteArray &bytes,
                                              const std::function<void()> &beforeReplace = {},
                                              bool ownerOnly = false);

// A settings file read with a secret in it that others than its owner can
// read or write (it was copied, or made so by hand) is made the owner's
// alone. What standard error should say about it; empty when the file was
// already the owner's alone (or the system has no such permissions).
QString makeSecretFileOwnerOnly(const QString &path);

}  // namespace dez4
