#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "platform/failure.h"
#include "route/fare_table.h"

namespace dez4 {

// How a fare data load ended.
enum class FareLoadOutcome {
  Loaded,
  FileMissing,        // failure 53, "指定した系統のデータがありません..."
  NoRows,             // N = 0, also a file too short to hold N
  SectionBeyondRows,  // N - 1 less than the section (every negative N included)
  TooManyRows,        // N > 301: failure 9
  Truncated,          // the file ends inside a row: failure 62
  ReadFailure,        // not a regular file (75), or it cannot be read: its failure
};

struct FareLoadResult {
  FareLoadOutcome outcome = FareLoadOutcome::Loaded;
  // N after a successful load, 0 after a failure.
  int rowCount = 0;
  // The row count the file announces, 0 when the file could not be read that far.
  int announcedRows = 0;
  // The failure behind the outcome; number 0 for NoRows and SectionBeyondRows,
  // which are the loader's own messages rather than failures of the system.
  Failure failure;
  // The exact text of the message box the load shows; empty after success.
  QString message;
  // For a file that ends inside a row: the row (1-based) and the byte count
  // it ended at; 0 otherwise.
  int endedInRow = 0;
  qsizetype endedAtByte = 0;
  // After a failure of readFareFile: the file and what went wrong with it, in
  // the simulator's Japanese, for standard error and the windows of our own.
  // The message box keeps the system's text, which names no file.
  QString detail;

  bool ok() const { return outcome == FareLoadOutcome::Loaded; }
};

// A fare data file read into rows, not yet put into any table.
struct FareFileData {
  FareLoadResult result;
  std::vector<FareRow> rows;  // N rows after success, none after a failure
  qsizetype bytesUsed = 0;    // bytes up to the end of the N-th row; the rest is never read
};

// Reads fare data from bytes in memory, in one pass, with the loader's checks
// in the loader's order. Section 0 checks only that the file can be read at
// all (no route setting asks for section 0).
FareFileData readFareData(QByteArrayView bytes, int section);

// Reads a whole fare data file into memory, then as readFareData.
FareFileData readFareFile(const QString &path, int section);

// Loads the route's fare data file into the table. On success the table holds
// the N rows, rows N+1 to 301 are empty, and rowCount is N. On any failure the
// table is exactly as before; nothing is shown here (see showFareLoadMessage).
FareLoadResult LoadFareFile(FareTable &table, const QString &folder, const QString &routeText, int section);

// Shows the message of a failed load: OK only, no icon, the application title.
// Returns whether a message was shown (false after success).
bool showFareLoadMessage(const FareLoadResult &result);

// The bytes of a fare data file holding the given rows, names in code page 932.
// Reading them back gives the same rows for names that code page 932 can hold.
QByteArray encodeFareFile(const std::vector<FareRow> &rows);

}  // namespace dez4
