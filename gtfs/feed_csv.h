#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace dez4 {

// One file of a GTFS feed read as RFC 4180 CSV: a header line naming the
// columns, then one record a line. Fields may be quoted (holding commas,
// doubled quotes and line breaks); a BOM at the start and CRLF line ends are
// accepted, and blank lines are skipped. The text must be UTF-8.
struct GtfsCsvRecord {
  int line = 0;  // the line on which the record starts, 1-based
  std::vector<std::string> fields;

  // The field at a column from GtfsCsvTable::column, "" for -1 or a short record.
  const std::string &at(int column) const;
};

struct GtfsCsvTable {
  QString file;  // "stops.txt" and so on, for messages
  std::vector<std::string> header;
  std::vector<GtfsCsvRecord> records;

  // The position of a column by its name, -1 when the header lacks it.
  int column(std::string_view name) const;
};

struct GtfsCsvResult {
  GtfsCsvTable table;
  int line = 0;     // where the problem lies
  QString problem;  // empty when the text was read

  bool ok() const { return problem.isEmpty(); }
};

GtfsCsvResult readGtfsCsv(const QString &file, const QByteArray &bytes);

}  // namespace dez4
