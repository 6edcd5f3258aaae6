#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "gtfs/feed_archive.h"

namespace dez4 {

// One file of a GTFS feed read as RFC 4180 CSV, record by record: a header
// line naming the columns, then one record a line. Fields may be quoted
// (holding commas, doubled quotes and line breaks); a BOM at the start and
// CRLF line ends are accepted, and blank lines are skipped. The text must be
// UTF-8. The file is read in pieces, so only one record is held at a time.
struct GtfsCsvRecord {
  int line = 0;  // the line on which the record starts, 1-based
  std::vector<std::string> fields;

  // The field at a column from GtfsCsvReader::column, "" for -1 or a short record.
  const std::string &at(int column) const;
};

class GtfsCsvReader {
 public:
  // A record longer than this is no record of a real feed (and would
  // otherwise let a file of one endless line fill the memory).
  static constexpr qsizetype kLongestRecord = qsizetype(1) << 20;

  GtfsCsvReader(QString file, GtfsMember &member);

  // Reads the header line; false with a problem when there is none.
  bool readHeader();
  const std::vector<std::string> &header() const { return header_; }
  // The position of a column by its name, -1 when the header lacks it.
  int column(std::string_view name) const;

  // The next record; false at the end of the file or on a problem.
  bool next(GtfsCsvRecord &record);

  const QString &file() const { return file_; }
  bool ok() const { return problem_.isEmpty(); }
  int problemLine() const { return problemLine_; }
  const QString &problem() const { return problem_; }

 private:
  bool fill();
  bool readRecord(GtfsCsvRecord &record);
  bool fail(int line, const QString &text);

  QString file_;
  GtfsMember &member_;
  QByteArray buffer_;
  qsizetype pos_ = 0;
  bool atEnd_ = false;
  bool started_ = false;
  int line_ = 1;
  std::vector<std::string> header_;
  int problemLine_ = 0;
  QString problem_;
};

}  // namespace dez4
