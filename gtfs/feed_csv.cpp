/*
 * Splits the bytes of an archive member into CSV records, through a 64 KiB buffer that fill()
 * renews. readHeader() has to come first, since column() searches the names it stores; after that
 * each next() call hands out one record parsed by readRecord(). The first problem stays: once
 * fail() has stored it, next() reads no further, so a caller tells the end of the file from a
 * failure by ok().
 */
#include "gtfs/feed_csv.h"

#include "platform/tool_language.h"

namespace dez4 {

namespace {

// at() returns a reference, so the empty field needs storage that outlives the call.
const std::string kNoField;
constexpr qsizetype kPiece = 1 << 16;

// Whether the text is well-formed UTF-8.
bool isUtf8(const std::string &text) {
  const auto *p = reinterpret_cast<const unsigned char *>(text.data());
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size;) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    unsigned min = 0;
    unsigned code = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + std::size_t(k) >= size || (p[i + std::size_t(k)] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i + std::size_t(k)] & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past U+10FFFF. E3 81 82 builds up 0x3, 0xC1,
    // then 0x3042, which is at least 0x800 and passes; C0 80 gives 0, below 0x80, and fails.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += std::size_t(extra) + 1;
  }
  return true;
}

QString tooLong() { return toolText("a record is longer than 1 MiB", "1 行が 1 MiB を超えています"); }

}  // namespace

const std::string &GtfsCsvRecord::at(int column) const {
  return column >= 0 && std::size_t(column) < fields.size() ? fields[std::size_t(column)] : kNoField;
}

GtfsCsvReader::GtfsCsvReader(QString file, GtfsMember &member) : file_(std::move(file)), member_(member) {}

int GtfsCsvReader::column(std::string_view name) const {
  for (std::size_t i = 0; i < header_.size(); ++i)
    if (header_[i] == name) return int(i);
  return -1;
}

bool GtfsCsvReader::fail(int line, const QString &text) {
  if (problem_.isEmpty()) {
    problemLine_ = line;
    problem_ = text;
  }
  return false;
}

// Makes at least one more byte available at pos_; false at the end or on a failure.
bool GtfsCsvReader::fill() {
  if (pos_ < buffer_.size()) return true;
  if (atEnd_ || !ok()) return false;
  // The old piece is used up by now and is overwritten, so no pointer into buffer_ may be kept
  // across a call.
  buffer_.resize(kPiece);
  pos_ = 0;
  const qint64 got = member_.read(buffer_.data(), kPiece);
  if (got < 0) {
    buffer_.clear();
    return fail(0, member_.problem());
  }
  buffer_.resize(qsizetype(got));
  if (got == 0) atEnd_ = true;
  if (!started_) {
    started_ = true;
    if (buffer_.startsWith("\xEF\xBB\xBF")) pos_ = 3;
    // A BOM may be all that the first piece holds, so the check for a remaining byte runs again.
    return fill();
  }
  return got > 0;
}

bool GtfsCsvReader::readRecord(GtfsCsvRecord &record) {
  record.fields.clear();
  record.line = line_;
  qsizetype length = 0;
  for (;;) {
    std::string field;
    if (fill() && buffer_[pos_] == '"') {
      const int startLine = line_;
      ++pos_;
      for (;;) {
        if (!fill()) {
          return ok() ? fail(startLine, toolText("a quoted field is not closed",
                                                 "引用符（\"）で始まる欄が閉じられていません"))
                      : false;
        }
        const char c = buffer_[pos_++];
        if (c == '"') {
          // fill() may load the next piece here, so a doubled quote split between two pieces is
          // still recognised; at the end of the text the field simply closes.
          if (fill() && buffer_[pos_] == '"') {
            field += '"';
            ++pos_;
            continue;
          }
          break;
        }
        if (c == '\n') ++line_;
        field += c;
        if (++length > kLongestRecord) return fail(record.line, tooLong());
      }
      if (fill() && buffer_[pos_] != ',' && buffer_[pos_] != '\n' && buffer_[pos_] != '\r')
        return fail(line_,
                    toolText("text follows a closing quote", "閉じた引用符（\"）の後に文字があります"));
    } else {
      while (fill()) {
        const char *data = buffer_.constData();
        const qsizetype start = pos_, size = buffer_.size();
        while (pos_ < size && data[pos_] != ',' && data[pos_] != '\n' && data[pos_] != '\r') ++pos_;
        field.append(data + start, std::size_t(pos_ - start));
        length += pos_ - start;
        if (pos_ < size || length > kLongestRecord) break;
      }
    }
    // fill() is also false after a failed read; without this check a cut-off field would pass for
    // a whole one.
    if (!ok()) return false;
    if (length > kLongestRecord) return fail(record.line, tooLong());
    if (!isUtf8(field))
      return fail(record.line, toolText("the text is not UTF-8", "文字コードが UTF-8 ではありません"));
    record.fields.push_back(std::move(field));
    // A comma promises another field, even an empty one: "a," at the end of the text gives "a" and
    // "".
    if (fill() && buffer_[pos_] == ',') {
      ++pos_;
      continue;
    }
    // End of the record: CRLF, LF, a lone CR or the end of the text.
    if (fill() && buffer_[pos_] == '\r') ++pos_;
    if (fill() && buffer_[pos_] == '\n') ++pos_;
    ++line_;
    return ok();
  }
}

bool GtfsCsvReader::next(GtfsCsvRecord &record) {
  while (ok() && fill()) {
    if (!readRecord(record)) return false;
    // A blank line parses as one empty field. So does a line holding only a pair of quotes, which
    // is skipped too.
    const bool blank = record.fields.size() == 1 && record.fields[0].empty();
    if (!blank) return true;
  }
  return false;
}

bool GtfsCsvReader::readHeader() {
  GtfsCsvRecord record;
  if (!next(record)) {
    return ok() ? fail(1, toolText("the file is empty (no header line)",
                                   "ファイルが空です（見出し行がありません）"))
                : false;
  }
  // Header names are taken without surrounding blanks, which some feeds carry.
  for (std::string &name : record.fields) {
    const auto begin = name.find_first_not_of(' ');
    const auto end = name.find_last_not_of(' ');
    name = begin == std::string::npos ? std::string() : name.substr(begin, end - begin + 1);
  }
  header_ = std::move(record.fields);
  return true;
}

}  // namespace dez4
