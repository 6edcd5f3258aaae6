/*
 * Gives the feed reader one way to pull named files out of a folder, a zip archive or a table in
 * memory, as streams of bytes. Opening yields a member, or null: with the problem text left alone
 * when the name is absent, with it set when the file is there but cannot be used. Members from
 * folders and zips draw on one budget shared through their archive, so the bytes they yield are
 * bounded both singly and together. A zip must be started before a member is opened, since
 * starting is what hands the bytes or the file to libzip.
 */
#include "gtfs/feed_archive.h"

#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "platform/tool_language.h"
#include "platform/user_file.h"

namespace dez4 {

namespace {

QString sizeText(qint64 bytes) {
  return bytes >= (qint64(1) << 30)
             ? QStringLiteral("%1 GiB").arg(double(bytes) / double(qint64(1) << 30), 0, 'f', 1)
             : QStringLiteral("%1 MiB").arg(double(bytes) / double(1 << 20), 0, 'f', 1);
}

QString tooLargeText(qint64 bound) {
  return toolText("unpacks to more than %1, more than any feed holds",
                  "展開すると %1 を超え、フィードとして大きすぎます")
      .arg(sizeText(bound));
}

// An empty text stands for no error, as elsewhere in the reader. ReadError leaves the switch for
// the general text at the end, which also answers a value without a case.
QString userFileText(UserFileError error) {
  switch (error) {
    case UserFileError::None:
      return {};
    case UserFileError::Missing:
      return toolText("no such file", "ファイルがありません");
    case UserFileError::NotRegularFile:
      return toolText("not a regular file (a folder, a pipe or a device)",
                      "普通のファイルではありません（フォルダー・パイプ・デバイスなど）");
    case UserFileError::PermissionDenied:
      return toolText("may not be read (permission denied)", "読む権限がありません");
    case UserFileError::TooLarge:
      return toolText("too large", "大きすぎます");
    case UserFileError::ReadError:
      break;
  }
  return toolText("cannot be read", "読めません");
}

// What every member of one archive may read, together.
struct ReadBudget {
  GtfsReadLimits limits;
  // Bytes yielded so far by all members of the archive, closed ones included; it is never set
  // back.
  qint64 read = 0;
};

// Counts what a member yields against its own bound and the archive's total,
// so a member that unpacks to more than it claimed is stopped all the same.
class CountedMember : public GtfsMember {
 public:
  explicit CountedMember(std::shared_ptr<ReadBudget> budget) : budget_(std::move(budget)) {}

  // The one way in for callers, final so that a subclass cannot pass by the counting; subclasses
  // supply readRaw instead. A failure is lasting: once a problem is set, every later call returns
  // -1 without touching the source.
  qint64 read(char *data, qint64 max) final {
    if (!problem_.isEmpty()) return -1;
    const qint64 got = readRaw(data, max);
    // The failing readRaw has set the text through fail, so only the -1 is passed on.
    if (got < 0) return -1;
    own_ += got;
    budget_->read += got;
    // Reaching the bound exactly is allowed. With a bound of 100, two reads of 60 bring own_ to
    // 60, then 120, and the second returns -1 although its bytes are already in the buffer.
    if (own_ > budget_->limits.fileBytes) return fail(tooLargeText(budget_->limits.fileBytes));
    if (budget_->read > budget_->limits.totalBytes)
      return fail(toolText("the feed ", "フィード全体が") + tooLargeText(budget_->limits.totalBytes));
    return got;
  }
  QString problem() const final { return problem_; }

 protected:
  // Returns the bytes read, 0 at the end, or -1 after calling fail. Without fail, the caller would
  // see an error with an empty problem.
  virtual qint64 readRaw(char *data, qint64 max) = 0;
  // Returns -1 so that a read can record the text and give up in one statement.
  qint64 fail(const QString &text) {
    problem_ = text;
    return -1;
  }

 private:
  std::shared_ptr<ReadBudget> budget_;
  qint64 own_ = 0;
  QString problem_;
};

class FolderMember final : public CountedMember {
 public:
  FolderMember(std::shared_ptr<ReadBudget> budget, std::unique_ptr<QFile> file)
      : CountedMember(std::move(budget)), file_(std::move(file)) {}

 private:
  qint64 readRaw(char *data, qint64 max) override {
    const qint64 got = file_->read(data, max);
    return got < 0 ? fail(toolText("cannot be read: ", "読めません: ") + file_->errorString()) : got;
  }
  std::unique_ptr<QFile> file_;
};

class FolderArchive final : public GtfsArchive {
 public:
  FolderArchive(const QString &path, const GtfsReadLimits &limits)
      : dir_(path), budget_(std::make_shared<ReadBudget>(ReadBudget{limits})) {}

  std::unique_ptr<GtfsMember> open(const QString &name, QString &problem) override {
    UserFileError error = UserFileError::None;
    std::unique_ptr<QFile> file = openUserFile(dir_.filePath(name), &error);
    // Absence is no problem here: problem stays as it was, and the caller decides whether the file
    // was required.
    if (error == UserFileError::Missing) return nullptr;
    if (!file) {
      problem = userFileText(error);
      return nullptr;
    }
    // Refuses early by the size on disk. The count kept while reading still applies, as a file can
    // grow after this; the total over all files is checked only there.
    if (file->size() > budget_->limits.fileBytes) {
      problem = tooLargeText(budget_->limits.fileBytes);
      return nullptr;
    }
    return std::make_unique<FolderMember>(budget_, std::move(file));
  }

 private:
  QDir dir_;
  std::shared_ptr<ReadBudget> budget_;
};

struct ZipCloser {
  // Discarding closes the archive without writing anything back and frees its source, and with it
  // the file or buffer source libzip was given.
  void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t *file) const { zip_fclose(file); }
};

class ZipMember final : public CountedMember {
 public:
  ZipMember(std::shared_ptr<ReadBudget> budget, std::shared_ptr<zip_t> zip, zip_file_t *file)
      : CountedMember(std::move(budget)), zip_(std::move(zip)), file_(file) {}

 private:
  qint64 readRaw(char *data, qint64 max) override {
    const zip_int64_t got = zip_fread(file_.get(), data, zip_uint64_t(max));
    if (got < 0)
      return fail(toolText("cannot be read from the archive: ", "zip ファイルから読めません: ") +
                  QString::fromUtf8(zip_file_strerror(file_.get())));
    return got;
  }
  std::shared_ptr<zip_t> zip_;  // the archive outlives its open members
  // Declared after zip_ and so destroyed before it: the member is closed while its archive is
  // still open.
  std::unique_ptr<zip_file_t, ZipFileCloser> file_;
};

class ZipArchive final : public GtfsArchive {
 public:
  // From bytes in memory (kept here while libzip reads them), or else from
  // an open file, which libzip reads as it goes (the file handle is its).
  ZipArchive(QByteArray bytes, int fd, const GtfsReadLimits &limits)
      : bytes_(std::move(bytes)), fd_(fd), budget_(std::make_shared<ReadBudget>(ReadBudget{limits})) {}

  // False with problem set when the bytes are no zip archive libzip can read
  // or when the members named state sizes beyond the bounds.
  bool start(const QStringList &names, QString &problem) {
    // Ownership moves step by step: handle to FILE, FILE to source, source to archive. Each step
    // that fails must release what the step before held, and nothing more, or a handle would leak
    // or be closed twice.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = nullptr;
    if (fd_ >= 0) {
      // The source takes the file on success; the FILE takes the handle.
      FILE *file = fdopen(fd_, "rb");
      if (!file) ::close(fd_);
      source = file ? zip_source_filep_create(file, 0, -1, &error) : nullptr;
      if (file && !source) std::fclose(file);
      // The handle now belongs to the FILE or is closed, so its number must not be used again.
      fd_ = -1;
    } else {
      source = zip_source_buffer_create(bytes_.constData(), zip_uint64_t(bytes_.size()), 0, &error);
    }
    zip_t *zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!zip) {
      // libzip takes the source over only when the open succeeds.
      if (source) zip_source_free(source);
      problem = toolText("not a zip archive that can be read: ", "読める zip ファイルではありません: ") +
                QString::fromUtf8(zip_error_strerror(&error));
      // Freed after the message is built, since the text may live inside the error.
      zip_error_fini(&error);
      return false;
    }
    zip_error_fini(&error);
    zip_.reset(zip, ZipCloser());
    zip_uint64_t total = 0;
    for (const QString &name : names) {
      zip_stat_t stat;
      // Names that are absent or have no stated size add nothing. With a total bound of 200,
      // stated sizes of 150 and 80 make 230 and refuse the feed before any member is opened.
      if (locate(name, stat) >= 0 && (stat.valid & ZIP_STAT_SIZE)) total += stat.size;
    }
    if (total > zip_uint64_t(budget_->limits.totalBytes)) {
      problem = toolText("the feed ", "フィード全体が") + tooLargeText(budget_->limits.totalBytes);
      return false;
    }
    return true;
  }

  std::unique_ptr<GtfsMember> open(const QString &name, QString &problem) override {
    zip_stat_t stat;
    const zip_int64_t index = locate(name, stat);
    if (index < 0) return nullptr;
    // Without a stated size neither bound could be checked beforehand, so the member is refused,
    // while start merely skips it.
    if (!(stat.valid & ZIP_STAT_SIZE)) {
      problem = toolText("cannot be read from the archive", "zip ファイルから読めません");
      return nullptr;
    }
    // The sizes the archive states are checked before anything is unpacked.
    claimed_ += stat.size;
    if (stat.size > zip_uint64_t(budget_->limits.fileBytes)) {
      problem = tooLargeText(budget_->limits.fileBytes);
      return nullptr;
    }
    if (claimed_ > zip_uint64_t(budget_->limits.totalBytes)) {
      problem = toolText("the feed ", "フィード全体が") + tooLargeText(budget_->limits.totalBytes);
      return nullptr;
    }
    zip_file_t *file = zip_fopen_index(zip_.get(), zip_uint64_t(index), 0);
    if (!file) {
      problem = toolText("cannot be read from the archive: ", "zip ファイルから読めません: ") +
                QString::fromUtf8(zip_strerror(zip_.get()));
      return nullptr;
    }
    return std::make_unique<ZipMember>(budget_, zip_, file);
  }

 private:
  // The index of a member, -1 when there is none, and its stated size.
  zip_int64_t locate(const QString &name, zip_stat_t &stat) const {
    // The name is looked up without its folder and without regard to case.
    const zip_int64_t index =
        zip_name_locate(zip_.get(), name.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_NODIR);
    zip_stat_init(&stat);
    if (index < 0) return -1;
    // The member exists but its details could not be had: clearing valid makes open report a
    // problem instead of treating the file as absent.
    if (zip_stat_index(zip_.get(), zip_uint64_t(index), 0, &stat) != 0) stat.valid = 0;
    return index;
  }

  QByteArray bytes_;  // libzip reads the archive from here, or else from fd_
  int fd_ = -1;
  std::shared_ptr<ReadBudget> budget_;
  std::shared_ptr<zip_t> zip_;
  zip_uint64_t claimed_ = 0;
};

class MemoryMember final : public GtfsMember {
 public:
  explicit MemoryMember(QByteArray bytes) : bytes_(std::move(bytes)) {}
  qint64 read(char *data, qint64 max) override {
    // At the end this is 0, which tells the caller there is no more.
    const qint64 got = std::min(max, bytes_.size() - pos_);
    std::copy_n(bytes_.constData() + pos_, got, data);
    pos_ += got;
    return got;
  }
  QString problem() const override { return {}; }

 private:
  QByteArray bytes_;
  qint64 pos_ = 0;
};

class MemoryArchive final : public GtfsArchive {
 public:
  explicit MemoryArchive(QHash<QString, QByteArray> files) : files_(std::move(files)) {}
  // Names must match exactly, case included, unlike in a zip, and no limits apply.
  std::unique_ptr<GtfsMember> open(const QString &name, QString &) override {
    const auto found = files_.find(name);
    return found == files_.end() ? nullptr : std::make_unique<MemoryMember>(found.value());
  }

 private:
  QHash<QString, QByteArray> files_;
};

}  // namespace

std::unique_ptr<GtfsArchive> openGtfsZipBytes(const QByteArray &zip, const QStringList &names,
                                              QString &problem, const GtfsReadLimits &limits) {
  // A handle of -1 selects the bytes as the source.
  auto archive = std::make_unique<ZipArchive>(zip, -1, limits);
  if (!archive->start(names, problem)) return nullptr;
  return archive;
}

std::unique_ptr<GtfsArchive> openGtfsArchive(const QString &path, const QStringList &names, QString &problem,
                                             const GtfsReadLimits &limits) {
  if (QFileInfo(path).isDir()) return std::make_unique<FolderArchive>(path, limits);
  // The zip archive is read from the file as libzip needs its parts, never whole.
  UserFileError error = UserFileError::None;
  const std::unique_ptr<QFile> file = openUserFile(path, &error);
  if (error == UserFileError::Missing) {
    problem = toolText("no such file or folder", "ファイルもフォルダーもありません");
    return nullptr;
  }
  if (!file) {
    problem = userFileText(error);
    return nullptr;
  }
  // Compares the packed size with the bound for the unpacked total, before libzip sees the file.
  if (file->size() > limits.totalBytes) {
    problem = tooLargeText(limits.totalBytes);
    return nullptr;
  }
  // The QFile closes its own handle when this function returns, so the archive gets a duplicate
  // that stays open for later reads.
  const int fd = ::dup(file->handle());
  if (fd < 0) {
    problem = userFileText(UserFileError::ReadError);
    return nullptr;
  }
  auto archive = std::make_unique<ZipArchive>(QByteArray(), fd, limits);
  if (!archive->start(names, problem)) return nullptr;
  return archive;
}

std::unique_ptr<GtfsArchive> gtfsArchiveInMemory(QHash<QString, QByteArray> files) {
  return std::make_unique<MemoryArchive>(std::move(files));
}

}  // namespace dez4
