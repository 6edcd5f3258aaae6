#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "route/fare_table.h"

namespace dez4 {

// Fare data as CSV text, UTF-8, one line per row:
//   row,stop name,ticket number,fare 1,...,fare 150
// A name holding a comma, a quote or a line break is quoted, quotes doubled.
QByteArray fareRowsToCsv(const std::vector<FareRow> &rows);
QString csvField(const QString &text);

struct FareCsvResult {
  std::vector<FareRow> rows;
  // Where the first problem lies (1-based; column 0 for the file as a whole)
  // and what it is; an empty problem means the rows are good to write.
  int line = 0;
  int column = 0;
  QString problem;

  bool ok() const { return problem.isEmpty(); }
};

// Reads fare rows from CSV text as fareRowsToCsv writes it. The row column may
// be left out: it is taken to be there when the first column of every line
// counts 1, 2, 3, ... An optional header line starts with "row" or "stop name"
// (or "行", "停留所名"). Blank lines are skipped; an empty number reads as 0 and
// missing fares as 0. Refused: a name that code page 932 cannot hold, a number
// outside signed 16 bits, more than 301 rows, more than 150 fares, text that is
// not UTF-8, an unclosed quote, and a file without rows.
FareCsvResult fareRowsFromCsv(const QByteArray &utf8);

}  // namespace dez4
