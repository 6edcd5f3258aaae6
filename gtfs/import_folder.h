#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace dez4 {

// The output folder of an import. An import writes into a new or empty
// folder, or into one an earlier import made: each import leaves a list of
// the files it wrote there (kImportManifest), and only those may be replaced
// without asking. A file of the user's own in their way is replaced only
// when asked, and kept beside as NAME.bak.

inline constexpr char kImportManifest[] = "import-gtfs-files.txt";

// The files an earlier import listed in the folder; none when it holds no list.
QStringList earlierImportFiles(const QString &outDir);

// The manifest's bytes for the files of this import and of earlier ones still there.
QByteArray importManifest(QStringList files);

// Of the files made, those already in the folder that no earlier import wrote.
QStringList filesInTheWay(const QString &outDir, const QStringList &made, const QStringList &earlier);

// Of the files an earlier import listed, those still there that this import
// does not write again: left behind, they would stay drivable beside the new
// routes, out of step with routes.csv and names.csv.
QStringList filesLeftOver(const QString &outDir, const QStringList &made, const QStringList &earlier);

// Removes these files of the folder; returns those that could not be removed,
// with problem set to why for the first of them.
QStringList removeImportFiles(const QString &outDir, const QStringList &files, QString &problem);

// Moves the finished files into the folder: the temporary folder itself when
// the folder does not exist yet, else file by file, each of backUp first
// renamed to NAME.bak. False with problem set when a move fails.
bool moveImportInto(QTemporaryDir &temp, const QString &outDir, const QStringList &backUp, QString &problem);

}  // namespace dez4
