/*
 * Converts between clipboard text and rows of cells, in both directions. The parser walks the text
 * once, gathering characters into a cell, cells into a row and rows into the grid; the writer
 * quotes just the cells the parser would otherwise split or misread. Rows may differ in length.
 */
#include "editor/grid_text.h"

namespace dez4 {

QVector<QStringList> parseGridText(const QString &text) {
  QVector<QStringList> grid;
  QStringList row;
  QString cell;
  const qsizetype n = text.size();
  qsizetype i = 0;
  bool cellStarted = false;
  auto endRow = [&] {
    row << cell;
    grid << row;
    row.clear();
    cell.clear();
    cellStarted = false;
  };
  while (i < n) {
    const QChar c = text[i];
    // A quote opens a quoted cell only as its first character; later in a cell, as in 5"a, it is
    // plain text.
    if (!cellStarted && cell.isEmpty() && c == QLatin1Char('"')) {
      // A quoted cell, as Calc and Excel write one holding a tab or a line end.
      qsizetype j = i + 1;
      QString quoted;
      bool closed = false;
      while (j < n) {
        if (text[j] == QLatin1Char('"')) {
          if (j + 1 < n && text[j + 1] == QLatin1Char('"')) {
            quoted += QLatin1Char('"');
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        quoted += text[j++];
      }
      if (closed) {
        cell = quoted;
        cellStarted = true;
        i = j;
        continue;
      }
      // An unclosed quote is just a character.
    }
    if (c == QLatin1Char('\t')) {
      row << cell;
      cell.clear();
      cellStarted = false;
      ++i;
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
      ++i;
      endRow();
    } else {
      cell += c;
      cellStarted = true;
      ++i;
    }
  }
  // Ends a last row that has no line end. After "a" and a tab the row already holds a cell, so an
  // empty second one is added; after "a" and LF nothing is pending, so no empty row appears.
  if (cellStarted || !row.isEmpty() || !cell.isEmpty()) endRow();
  return grid;
}

QString gridToText(const QVector<QStringList> &grid) {
  QString out;
  for (const QStringList &row : grid) {
    for (qsizetype c = 0; c < row.size(); ++c) {
      if (c > 0) out += QLatin1Char('\t');
      QString cell = row[c];
      if (cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('\n')) ||
          cell.contains(QLatin1Char('\r')) || cell.contains(QLatin1Char('"'))) {
        // Doubled before the outer quotes go on, or those would be doubled too.
        cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        cell = QLatin1Char('"') + cell + QLatin1Char('"');
      }
      out += cell;
    }
    out += QLatin1Char('\n');
  }
  return out;
}

}  // namespace dez4
