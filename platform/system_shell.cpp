#include "platform/system_shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace dez4 {

namespace {
std::function<void(const QString &)> &opener() {
  static std::function<void(const QString &)> f;
  return f;
}
}  // namespace

void openInFileManager(const QString &folder) {
  if (opener()) {
    opener()(folder);
    return;
  }
  // Only an existing folder is handed on, as a local file URL, so the text can
  // never be taken for a command or a web address.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).absolutePath()));
}

void setFileManagerOpener(std::function<void(const QString &)> f) { opener() = std::move(f); }

}  // namespace dez4
