#include "gtfs/feed_archive.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "platform/tool_language.h"

namespace dez4 {

namespace {

// No file of a real feed comes near this; a larger one is refused rather
// than unpacked into memory.
constexpr zip_uint64_t kLargestFile = zip_uint64_t(1) << 30;

struct ZipCloser {
  void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t *file) const { zip_fclose(file); }
};

GtfsArchive readFolder(const QString &path, const QStringList &names) {
  GtfsArchive archive;
  const QDir dir(path);
  for (const QString &name : names) {
    QFile file(dir.filePath(name));
    if (!file.exists()) continue;
    if (!file.open(QIODevice::ReadOnly) || file.size() > qint64(kLargestFile)) {
      archive.problem =
          name + QStringLiteral(": ") + toolText("cannot be read: ", "読めません: ") + file.errorString();
      return archive;
    }
    archive.files.insert(name, file.readAll());
  }
  return archive;
}

GtfsArchive readZip(const QString &path, const QStringList &names) {
  GtfsArchive archive;
  int error = 0;
  std::unique_ptr<zip_t, ZipCloser> zip(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
  if (!zip) {
    zip_error_t detail;
    zip_error_init_with_code(&detail, error);
    archive.problem =
        toolText("not a zip archive that can be read: ", "読める zip ファイルではありません: ") +
        QString::fromUtf8(zip_error_strerror(&detail));
    zip_error_fini(&detail);
    return archive;
  }
  for (const QString &name : names) {
    // The name is looked up without its folder and without regard to case.
    const zip_int64_t index =
        zip_name_locate(zip.get(), name.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_NODIR);
    if (index < 0) continue;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip.get(), zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > kLargestFile) {
      archive.problem = name + QStringLiteral(": ") +
                        toolText("cannot be read from the archive", "zip ファイルから読めません");
      return archive;
    }
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(zip.get(), zip_uint64_t(index), 0));
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    if (!file || zip_fread(file.get(), bytes.data(), stat.size) != zip_int64_t(stat.size)) {
      archive.problem = name + QStringLiteral(": ") +
                        toolText("cannot be read from the archive: ", "zip ファイルから読めません: ") +
                        QString::fromUtf8(zip_strerror(zip.get()));
      return archive;
    }
    archive.files.insert(name, bytes);
  }
  return archive;
}

}  // namespace

GtfsArchive readGtfsArchive(const QString &path, const QStringList &names) {
  const QFileInfo info(path);
  if (info.isDir()) return readFolder(path, names);
  if (!info.exists()) {
    GtfsArchive archive;
    archive.problem = toolText("no such file or folder", "ファイルもフォルダーもありません");
    return archive;
  }
  return readZip(path, names);
}

}  // namespace dez4
