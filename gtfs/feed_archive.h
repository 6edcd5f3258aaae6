#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace dez4 {

// The files of a feed, from a zip archive (read through libzip; no program is
// ever run) or from a folder. A feed zipped with its files inside a folder is
// read the same way. The archive and its members are read piece by piece,
// so neither a large zip nor a large stop_times.txt ever sits whole in memory.

// How much a feed may unpack to. No real feed comes near these; a zip that
// claims or turns out to hold more is refused rather than unpacked.
struct GtfsReadLimits {
  qint64 fileBytes = qint64(1) << 30;   // any one member
  qint64 totalBytes = qint64(2) << 30;  // all the members read, together
};

// One member, open for reading.
class GtfsMember {
 public:
  virtual ~GtfsMember() = default;
  // Up to max bytes into data: the count read, 0 at the end, -1 on failure
  // (then problem() tells why).
  virtual qint64 read(char *data, qint64 max) = 0;
  virtual QString problem() const = 0;
};

class GtfsArchive {
 public:
  virtual ~GtfsArchive() = default;
  // The member of that name; null when there is none (problem left empty)
  // or when it cannot be read (problem set).
  virtual std::unique_ptr<GtfsMember> open(const QString &name, QString &problem) = 0;
};

// A zip archive or a folder at path, of which the members named will be
// read; null with problem set when it cannot be read, or when the sizes of
// those members, as a zip archive states them, pass the bounds.
std::unique_ptr<GtfsArchive> openGtfsArchive(const QString &path, const QStringList &names, QString &problem,
                                             const GtfsReadLimits &limits = {});

// A zip archive held in memory (for the fuzz target), as above.
std::unique_ptr<GtfsArchive> openGtfsZipBytes(const QByteArray &zip, const QStringList &names,
                                              QString &problem, const GtfsReadLimits &limits = {});

// Files already in memory, by name.
std::unique_ptr<GtfsArchive> gtfsArchiveInMemory(QHash<QString, QByteArray> files);

}  // namespace dez4
