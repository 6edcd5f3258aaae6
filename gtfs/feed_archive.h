#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace dez4 {

// The files of a feed, read whole into memory from a zip archive (through
// libzip; no program is ever run) or from a folder. A feed zipped with its
// files inside a folder is read the same way.
struct GtfsArchive {
  QHash<QString, QByteArray> files;  // by file name, for the names asked for that exist
  QString problem;                   // empty when the source could be read

  bool ok() const { return problem.isEmpty(); }
};

GtfsArchive readGtfsArchive(const QString &path, const QStringList &names);

}  // namespace dez4
