#pragma once

// A stop renamed in the editor keeps its reading: the lines of readings.csv
// that give the old name a reading are changed to give it to the new one.
// Only the written form of a line changes; its reading, any spoken form,
// comments, blank lines and line ends stay byte for byte.

#include <QByteArray>
#include <QString>

namespace dez4 {

struct ReadingsRename {
  QByteArray bytes;  // the file after the change
  int lines = 0;     // lines changed; 0 when none gives the old name a reading
};

// The written forms are compared as the readings table compares them (NFKC),
// so the board's full-width form of a name finds the feed's half-width line.
// A new name holding a comma or starting with '#' cannot stand in the file:
// nothing changes then.
ReadingsRename renameInReadings(const QByteArray &bytes, const QString &from, const QString &to);

}  // namespace dez4
