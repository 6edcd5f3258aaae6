#include "gtfs/feed_csv.h"

#include "platform/tool_language.h"

namespace dez4 {

namespace {

const std::string kNoField;

// The line of the first byte that is not part of well-formed UTF-8, or 0.
int firstBadUtf8Line(const QByteArray &bytes) {
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
  const qsizetype size = bytes.size();
  int line = 1;
  for (qsizetype i = 0; i < size;) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      if (c == '\n') ++line;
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
      return line;
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= size || (p[i + k] & 0xC0) != 0x80) return line;
      code = (code << 6) | (p[i + k] & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return line;
    i += extra + 1;
  }
  return 0;
}

}  // namespace

const std::string &GtfsCsvRecord::at(int column) const {
  return column >= 0 && std::size_t(column) < fields.size() ? fields[std::size_t(column)] : kNoField;
}

int GtfsCsvTable::column(std::string_view name) const {
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return int(i);
  return -1;
}

GtfsCsvResult readGtfsCsv(const QString &file, const QByteArray &bytes) {
  GtfsCsvResult result;
  result.table.file = file;
  if (const int bad = firstBadUtf8Line(bytes)) {
    result.line = bad;
    result.problem = toolText("the text is not UTF-8", "文字コードが UTF-8 ではありません");
    return result;
  }
  const char *data = bytes.constData();
  const qsizetype size = bytes.size();
  qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  int line = 1;
  bool first = true;
  while (pos < size) {
    GtfsCsvRecord record;
    record.line = line;
    for (;;) {
      std::string field;
      if (pos < size && data[pos] == '"') {
        const int startLine = line;
        ++pos;
        for (;;) {
          if (pos >= size) {
            result.line = startLine;
            result.problem =
                toolText("a quoted field is not closed", "引用符（\"）で始まる欄が閉じられていません");
            return result;
          }
          const char c = data[pos++];
          if (c == '"') {
            if (pos < size && data[pos] == '"') {
              field += '"';
              ++pos;
              continue;
            }
            break;
          }
          if (c == '\n') ++line;
          field += c;
        }
        if (pos < size && data[pos] != ',' && data[pos] != '\n' && data[pos] != '\r') {
          result.line = line;
          result.problem = toolText("text follows a closing quote", "閉じた引用符（\"）の後に文字があります");
          return result;
        }
      } else {
        const qsizetype start = pos;
        while (pos < size && data[pos] != ',' && data[pos] != '\n' && data[pos] != '\r') ++pos;
        field.assign(data + start, std::size_t(pos - start));
      }
      record.fields.push_back(std::move(field));
      if (pos < size && data[pos] == ',') {
        ++pos;
        continue;
      }
      // End of the record: CRLF, LF, a lone CR or the end of the text.
      if (pos < size && data[pos] == '\r') ++pos;
      if (pos < size && data[pos] == '\n') ++pos;
      ++line;
      break;
    }
    const bool blank = record.fields.size() == 1 && record.fields[0].empty();
    if (blank) continue;
    if (first) {
      // Header names are taken without surrounding blanks, which some feeds carry.
      for (std::string &name : record.fields) {
        const auto begin = name.find_first_not_of(' ');
        const auto end = name.find_last_not_of(' ');
        name = begin == std::string::npos ? std::string() : name.substr(begin, end - begin + 1);
      }
      result.table.header = std::move(record.fields);
      first = false;
    } else {
      result.table.records.push_back(std::move(record));
    }
  }
  if (first) {
    result.line = 1;
    result.problem =
        toolText("the file is empty (no header line)", "ファイルが空です（見出し行がありません）");
  }
  return result;
}

}  // namespace dez4
