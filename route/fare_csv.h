#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "route/fare_table.h"

namespace dez4 {

// No fare CSV is larger: 301 rows of the longest names (65535 bytes, every
// character a doubled quote) and 150 six-character fares take under 40 MiB.
// Readers of a user's file read at most this much.
constexpr qint64 kLargestFareCsvBytes = 64 * 1024 * 1024;

// Fare data as CSV text, UTF-8, one line per row:
//   row,stop name,ticket number,fare 1,...,fare 150
// A name holding a comma, a quote or a line break is quoted, quotes doubled.
QByteArray fareRowsToCsv(const std::vector<FareRow> &rows);
QString csvField(const QString &text);

// What a diagnostic is about. Errors keep the rows from being written;
// notes tell of a guess the reader (or a tool) made; warnings tell of data the
// board cannot show as written. Errors come first, then notes, then warnings:
// isFareCsvError and isFareCsvNote go by that order.
enum class FareCsvKind {
  // Errors.
  EmptyFile,         // no bytes at all
  NoRows,            // only blank lines (or a header)
  UnknownEncoding,   // neither UTF-8 nor code page 932
  MixedEncoding,     // a UTF-8 line among code page 932 ones
  UnclosedQuote,     // a quoted field runs to the end of the file
  TooManyRows,       // more than 301 rows
  NoComma,           // a line of one field
  TabsNoComma,       // a line of tab-separated fields
  NotUtf8,           // a field that is not UTF-8
  NameOutsideCp932,  // a stop name code page 932 cannot hold
  NameTooLong,       // a stop name longer than 65535 bytes in code page 932
  TooManyFares,      // more than 150 fares
  NotANumber,        // a number field that holds no whole number
  NumberOutOfRange,  // a number outside signed 16 bits
  // Notes, neither errors nor warnings.
  HeaderSkipped,      // the first line was taken as a header
  NameMadeFullWidth,  // a data tool writes the name in full-width forms (toBoardWidth)
  // Warnings.
  RowNumbersDoNotCount,  // the row column does not count 1, 2, 3, ...
  TicketNumberEmpty,     // read as 0
  NameChangedByCp932,    // a character comes back from code page 932 as another
  FareTooWide,           // columns 1-40: above 999 or below -1
  FareTooWideDoubled,    // columns 1-40: the late-night tariff's double is above 999
  FareOverflowsDoubled,  // columns 1-40: the double overflows 16 bits
  NameKeptHalfWidth,     // a name kept with half-width characters, which the board garbles
};

bool isFareCsvError(FareCsvKind kind);
bool isFareCsvNote(FareCsvKind kind);

struct FareCsvDiagnostic {
  FareCsvKind kind = FareCsvKind::NoRows;
  int line = 0;    // line of the file, 1-based; 0 for the file as a whole
  int row = 0;     // fare row (1-based, the header not counted); 0 when none
  int column = 0;  // field of the line, 1-based; 0 for the whole line or file
  QString text;    // in the tools' language
  bool isError() const { return isFareCsvError(kind); }
};

// The text encoding a CSV was read in.
enum class CsvEncoding { Utf8, Cp932 };

struct FareCsvResult {
  // At most this many errors are listed; errorCount counts them all.
  static constexpr int kListedErrors = 20;

  std::vector<FareRow> rows;  // empty when there is an error
  std::vector<int> rowLines;  // the line each row was read from
  std::vector<FareCsvDiagnostic> warnings;
  std::vector<FareCsvDiagnostic> notes;  // what the reader took the file to be
  std::vector<FareCsvDiagnostic> errors;
  int errorCount = 0;
  CsvEncoding encoding = CsvEncoding::Utf8;
  // Whether field 1 is the row column, so that the stop name is field 2.
  bool hasRowColumn = false;

  bool ok() const { return errorCount == 0; }
};

// Reads fare rows from CSV text as fareRowsToCsv writes it. The text is UTF-8
// (with or without a byte order mark) or, when its bytes are not UTF-8, code
// page 932, as Japanese spreadsheets save CSV. The row column may be left out:
// it is taken to be there when a header says so ("row"/"行" first; "stop
// name"/"停留所名" first says it is not) or when the first field of every line
// is a whole number. A first line that holds no numbers is a header and is
// skipped. Blank lines are skipped; an empty number reads as 0 and missing
// fares as 0; number fields are read after NFKC, so full-width digits count.
// Every error is reported (up to kListedErrors listed), each with its line,
// row and field; see FareCsvKind for what is refused and what warned about.
FareCsvResult fareRowsFromCsv(const QByteArray &bytes);

}  // namespace dez4
