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

// Something in the data that the board cannot show as written; the rows are
// still good to write.
struct FareCsvWarning {
  int line = 0;
  int column = 0;
  QString text;
};

// The text encoding a CSV was read in.
enum class CsvEncoding { Utf8, Cp932 };

struct FareCsvResult {
  std::vector<FareRow> rows;
  std::vector<FareCsvWarning> warnings;
  CsvEncoding encoding = CsvEncoding::Utf8;
  // Where the first problem lies (1-based; column 0 for the file as a whole)
  // and what it is; an empty problem means the rows are good to write.
  int line = 0;
  int column = 0;
  QString problem;

  bool ok() const { return problem.isEmpty(); }
};

// Reads fare rows from CSV text as fareRowsToCsv writes it. The text is UTF-8
// (with or without a byte order mark) or, when its bytes are not UTF-8, code
// page 932, as Japanese spreadsheets save CSV. The row column may be left out:
// it is taken to be there when the first column of every line counts 1, 2, 3,
// ... An optional header line starts with "row" or "stop name" (or "行",
// "停留所名"). Blank lines are skipped; an empty number reads as 0 and missing
// fares as 0. Refused: a line without a comma, a name that code page 932
// cannot hold, a number outside signed 16 bits, more than 301 rows, more than
// 150 fares, text that is neither UTF-8 nor code page 932, an unclosed quote,
// and a file without rows.
// Warned about: a fare in columns 1 to 40 that the three-digit slots cannot
// show (above 999 or below -1), one that overflows when the late-night tariff
// doubles it, an empty ticket number, and a name that comes back from code
// page 932 changed.
FareCsvResult fareRowsFromCsv(const QByteArray &bytes);

}  // namespace dez4
