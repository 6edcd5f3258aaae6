#pragma once

#include <QString>
#include <functional>

namespace dez4 {

// Opens a folder in the desktop's file manager. Failures (an empty text, a
// missing folder) are ignored, as the options dialog expects.
void openInFileManager(const QString &folder);

// Replaces the file manager, for tests; an empty function puts it back.
void setFileManagerOpener(std::function<void(const QString &)> opener);

}  // namespace dez4
