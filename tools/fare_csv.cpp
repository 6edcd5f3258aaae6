/*
 * Converts fare rows to CSV text and back, with the checks that decide whether a table may be used
 * at all. Reading goes in stages: the bytes are settled as UTF-8 or brought over from code page
 * 932, split into records, stripped of blank lines and a header, and then turned field by field
 * into rows. Each stage needs the one before it, because the splitter and the field checks work on
 * UTF-8 only. The first problem ends the reading and returns a result without rows, while warnings
 * gather beside the rows and stop nothing. Line and column travel with the fields, so messages
 * point into the user's own file.
 */
#include "tools/fare_csv.h"

#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

#include "platform/cp932.h"
#include "platform/tool_language.h"

namespace dez4 {

namespace {

// The board's slots show data columns 1 to 40.
constexpr int kBoardSlots = 40;

// The bytes are still undecoded UTF-8, with the enclosing quotes gone and doubled quotes made
// single. The column counts from 1.
struct CsvField {
  QByteArray bytes;
  int column = 0;
};

// The line is the one the record starts on; a quoted line break can make the record run over
// several. There is at least one field, even for an empty line, so fields[0] can be read without a
// check.
struct CsvRecord {
  int line = 0;
  std::vector<CsvField> fields;
  bool blank() const { return fields.size() == 1 && fields[0].bytes.isEmpty(); }
};

struct Problem {
  int line = 0;
  int column = 0;
  QString text;
};

// Splits the text into records; quoted fields may hold commas, doubled quotes
// and line breaks. Returns false at an unclosed quote, with its line.
bool splitCsv(const QByteArray &text, std::vector<CsvRecord> &records, Problem &problem) {
  const char *data = text.constData();
  const qsizetype size = text.size();
  // A byte order mark left in place would become part of the first field, and then neither a "row"
  // header nor a leading 1 would be recognised.
  qsizetype pos = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  int line = 1;
  while (pos < size) {
    CsvRecord record;
    record.line = line;
    for (;;) {
      CsvField field;
      field.column = int(record.fields.size()) + 1;
      if (pos < size && data[pos] == '"') {
        // Kept because the line count has run on to the end of the text by the time a missing
        // quote shows; the user needs the line where the field opened.
        const int startLine = line;
        ++pos;
        for (;;) {
          if (pos >= size) {
            problem = {
                startLine, field.column,
                toolText("a quoted field is not closed", "引用符（\"）で始まる欄が閉じられていません")};
            return false;
          }
          const char c = data[pos++];
          if (c == '"') {
            // Two quotes in a row stand for one: the input "a""b" in quotes gives a"b. A single
            // quote ends the quoted part.
            if (pos < size && data[pos] == '"') {
              field.bytes += '"';
              ++pos;
              continue;
            }
            break;
          }
          // A line break inside quotes belongs to the field but still counts, so that later
          // records report the line number an editor shows.
          if (c == '\n') ++line;
          field.bytes += c;
        }
      }
      // Unquoted text, or anything left after a closing quote, runs to the next delimiter.
      while (pos < size && data[pos] != ',' && data[pos] != '\r' && data[pos] != '\n')
        field.bytes += data[pos++];
      record.fields.push_back(field);
      if (pos < size && data[pos] == ',') {
        ++pos;
        if (pos >= size) record.fields.push_back(CsvField{QByteArray(), int(record.fields.size()) + 1});
        continue;
      }
      // CR LF is taken together as one line end, and a lone CR or a lone LF also ends the record.
      if (pos < size && data[pos] == '\r') ++pos;
      if (pos < size && data[pos] == '\n') ++pos;
      ++line;
      break;
    }
    records.push_back(std::move(record));
  }
  return true;
}

// The decoder carries state from call to call, so each text gets a new one and an error in one
// field cannot mark the next.
bool decodeUtf8(const QByteArray &bytes, QString &text) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  text = decoder(bytes);
  return !decoder.hasError();
}

bool isUtf8(const QByteArray &bytes) {
  QString ignored;
  return decodeUtf8(bytes, ignored);
}

// The code page decoder turns bytes that form no character into "?", so a
// line decodes cleanly when it gains no "?" on the way.
bool decodesAsCp932(const QByteArray &line) { return fromCp932(line).count(QLatin1Char('?')) == line.count('?'); }

// Brings text that is not UTF-8 from CP932 to UTF-8, or tells the first line
// that is neither, or (a file pasted together) the first UTF-8 line among
// CP932 ones.
bool cp932ToUtf8(const QByteArray &bytes, QByteArray &utf8, Problem &problem) {
  // Splitting before decoding cannot cut a character in two, since the second byte of a CP932
  // character is never a line feed.
  const QList<QByteArray> lines = bytes.split('\n');
  // Lines count from 1, so 0 means none found yet. It is reported only after the loop, so a later
  // line that is neither encoding takes precedence over it.
  int firstUtf8Only = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (decodesAsCp932(lines[i])) continue;
    if (!isUtf8(lines[i])) {
      problem = {int(i) + 1, 0,
                 toolText("the text is neither UTF-8 nor Shift-JIS (code page 932)",
                          "UTF-8 でも Shift-JIS（コードページ932）でもない文字があります")};
      return false;
    }
    if (firstUtf8Only == 0) firstUtf8Only = int(i) + 1;
  }
  if (firstUtf8Only > 0) {
    problem = {firstUtf8Only, 0,
               toolText("this line is UTF-8 while others are Shift-JIS: save the whole file in one encoding",
                        "この行は UTF-8 ですが、ほかの行は Shift-JIS です。ファイル全体を同じ文字コードで保存してください")};
    return false;
  }
  utf8 = fromCp932(bytes).toUtf8();
  return true;
}

// A header line tells whether the row column is there; no header gives nullopt.
std::optional<bool> headerHasRowColumn(const CsvRecord &record) {
  QString first;
  if (!decodeUtf8(record.fields[0].bytes, first)) return std::nullopt;
  first = first.trimmed().toLower();
  if (first == QLatin1String("row") || first == QStringLiteral("行")) return true;
  if (first == QLatin1String("stop name") || first == QStringLiteral("停留所名")) return false;
  return std::nullopt;
}

// The row column is there when the first column counts the rows 1, 2, 3, ...
bool hasRowColumn(const std::vector<const CsvRecord *> &records) {
  // The digits must match exactly apart from surrounding spaces: 1, 2, 3 passes, while 01 or a gap
  // such as 1, 3 makes the first column the stop name.
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i]->fields[0].bytes.trimmed() != QByteArray::number(qulonglong(i + 1))) return false;
  }
  return true;
}

// Goes by whole code points, so a character stored as a surrogate pair is tested and returned in
// one piece. An empty result means that the whole name fits.
QString firstCharacterOutsideCp932(const QString &name) {
  for (const uint code : name.toUcs4()) {
    const char32_t c = code;
    const QString one = QString::fromUcs4(&c, 1);
    if (!fitsCp932(one)) return one;
  }
  return QString();
}

// Pads to at least four hexadecimal digits: the minus sign gives U+2212, and a character beyond
// the basic plane gives five or more.
QString codePoint(const QString &one) {
  return QStringLiteral("U+") + QStringLiteral("%1").arg(one.toUcs4().value(0), 4, 16, QLatin1Char('0')).toUpper();
}

// A character that code page 932 holds under another character's code (U+2212
// MINUS SIGN is stored as, and read back as, U+FF0D FULLWIDTH HYPHEN-MINUS).
std::optional<FareCsvWarning> nameChangedByCp932(const QString &name) {
  // The whole name is compared first, so the search through its characters runs only for a name
  // that does change. Line and column stay 0 here for the caller to fill in.
  if (fromCp932(toCp932(name)) == name) return std::nullopt;
  for (const uint code : name.toUcs4()) {
    const char32_t c = code;
    const QString one = QString::fromUcs4(&c, 1);
    const QString back = fromCp932(toCp932(one));
    if (back != one) {
      return FareCsvWarning{
          0, 0,
          toolText("the stop name \"%1\" holds \"%2\" (%3), which comes back from Shift-JIS as \"%4\" (%5)",
                   "停留所名「%1」の「%2」（%3）は Shift-JIS から読み戻すと「%4」（%5）になります")
              .arg(name, one, codePoint(one), back, codePoint(back))};
    }
  }
  return std::nullopt;
}

// What the board makes of a fare in columns 1 to 40: three digits, and the
// late-night tariff doubles it in signed 16 bits.
std::optional<QString> fareWarning(int column, qint16 value) {
  // 16383 doubles to 32766 and -16384 to -32768, which both still fit; 16384 would need 32768.
  // This test comes first because such a fare is also beyond three digits, and the overflow is the
  // message that matters more.
  if (value > 16383 || value < -16384) {
    return toolText("fare %1 is %2: doubled by the late-night tariff (深夜料金) it overflows",
                    "運賃%1 の %2 は深夜料金で2倍にすると桁あふれします")
        .arg(column)
        .arg(value);
  }
  if (value > 999 || value < -1) {
    return toolText("fare %1 is %2: the board's three digits show only -1 to 999",
                    "運賃%1 の %2 は3桁の表示器に表示できません（-1～999）")
        .arg(column)
        .arg(value);
  }
  return std::nullopt;
}

// Blank text counts as 0. Otherwise one optional sign and ASCII digits are required, so "1.5", a
// lone "-" and full-width digits are refused. On false the value is untouched and the problem
// names the field through what.
bool readNumber(const QString &text, const QString &what, qint16 &value, QString &problem) {
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    value = 0;
    return true;
  }
  qsizetype i = (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) ? 1 : 0;
  const bool digits = i < t.size() && std::all_of(t.begin() + i, t.end(), [](QChar c) {
                        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                      });
  if (!digits) {
    problem = toolText("\"%1\" is not a whole number (%2)", "「%1」は整数ではありません（%2）").arg(t, what);
    return false;
  }
  bool ok = false;
  // Parsed in 64 bits so that 40000 is seen as out of range before it is narrowed; a number too
  // long even for that clears ok.
  const qlonglong n = t.toLongLong(&ok, 10);
  if (!ok || n < -32768 || n > 32767) {
    problem =
        toolText("%1 is outside -32768 to 32767 (%2)", "%1 は -32768～32767 の範囲外です（%2）").arg(t, what);
    return false;
  }
  value = qint16(n);
  return true;
}

// Starts from an empty result, so rows and warnings gathered before the problem are dropped and no
// caller gets half a table.
FareCsvResult refused(const Problem &p) {
  FareCsvResult result;
  result.line = p.line;
  result.column = p.column;
  result.problem = p.text;
  return result;
}

}  // namespace

// Quotes only when needed: A,B becomes "A,B" and a"b becomes "a""b". splitCsv undoes exactly this.
QString csvField(const QString &text) {
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
    return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray fareRowsToCsv(const std::vector<FareRow> &rows) {
  QByteArray out;
  // Only a guess at the size to save reallocations; longer rows still fit.
  out.reserve(qsizetype(rows.size()) * 800);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const FareRow &row = rows[r];
    // Numbering from 1 without a header is what hasRowColumn looks for, so this output reads back
    // with its first column recognised.
    out += QByteArray::number(qulonglong(r + 1));
    out += ',';
    out += csvField(row.StopName).toUtf8();
    out += ',';
    out += QByteArray::number(row.TicketNo);
    for (int k = 1; k <= kFareColumns; ++k) {
      out += ',';
      out += QByteArray::number(row.Fare(k));
    }
    out += '\n';
  }
  return out;
}

FareCsvResult fareRowsFromCsv(const QByteArray &bytes) {
  Problem problem;
  CsvEncoding encoding = CsvEncoding::Utf8;
  QByteArray utf8 = bytes;
  // The encoding is decided once for the whole file, with UTF-8 tried first; plain ASCII therefore
  // counts as UTF-8. Only when that fails is the text tried as code page 932.
  if (!isUtf8(bytes)) {
    if (!cp932ToUtf8(bytes, utf8, problem)) return refused(problem);
    encoding = CsvEncoding::Cp932;
  }
  std::vector<CsvRecord> records;
  if (!splitCsv(utf8, records, problem)) return refused(problem);

  // These point into records, which must neither grow nor go away while they are in use.
  std::vector<const CsvRecord *> data;
  std::optional<bool> headerSaysRowColumn;
  for (const CsvRecord &record : records) {
    if (record.blank()) continue;
    // A header is looked for only until one is found or the first data row is kept. A second
    // header line is therefore read as data.
    if (data.empty() && !headerSaysRowColumn) {
      headerSaysRowColumn = headerHasRowColumn(record);
      if (headerSaysRowColumn) continue;
    }
    data.push_back(&record);
  }
  if (data.empty()) return refused({0, 0, toolText("the file holds no rows", "行がありません")});
  if (data.size() > std::size_t(kFareTableRows)) {
    // Index 301 is the 302nd row, the first one over the limit, and its line is the one reported.
    return refused({data[kFareTableRows]->line, 1,
                    toolText("more than 301 rows; a route holds at most 301 stops",
                             "行が301を超えています（1系統は301停留所まで）")});
  }

  // A header settles the question even when the first column happens to count 1, 2, 3, as stops
  // named by number would. Without one, the counting decides.
  const std::size_t first = headerSaysRowColumn.value_or(hasRowColumn(data)) ? 1 : 0;
  FareCsvResult result;
  result.encoding = encoding;
  result.rows.resize(data.size());
  for (std::size_t r = 0; r < data.size(); ++r) {
    const CsvRecord &record = *data[r];
    FareRow &row = result.rows[r];
    // Two fields are the least that leaves a stop name once the row column is skipped, so the loop
    // below starts inside the record.
    if (record.fields.size() < 2) {
      const bool tabs = record.fields[0].bytes.contains('\t');
      return refused({record.line, 1,
                      tabs ? toolText("the line has tabs but no comma: save the table as CSV (comma-separated)",
                                      "行にタブはありますがカンマがありません。表は CSV（カンマ区切り）で保存してください")
                           : toolText("the line has no comma: each line is stop name,ticket number,fares...",
                                      "行にカンマがありません。1行は 停留所名,整理券番号,運賃… の形です")});
    }
    // With a row column, 1,Stop,5,200 has the name at i = 1, the ticket number at 2 and fare 1 at
    // 3; without it each sits one place earlier.
    for (std::size_t i = first; i < record.fields.size(); ++i) {
      const CsvField &field = record.fields[i];
      QString text;
      if (!decodeUtf8(field.bytes, text))
        return refused(
            {record.line, field.column, toolText("the text is not UTF-8", "UTF-8 の文字ではありません")});
      const std::size_t index = i - first;  // 0 name, 1 ticket number, 2.. fares
      if (index == 0) {
        const QString bad = firstCharacterOutsideCp932(text);
        if (!bad.isEmpty()) {
          return refused(
              {record.line, field.column,
               toolText("the stop name \"%1\" holds \"%2\", which Shift-JIS (code page 932) cannot hold",
                        "停留所名「%1」の「%2」は Shift-JIS（コードページ932）で表せません")
                   .arg(text, bad)});
        }
        // Counts encoded bytes, not characters: 32,768 two-byte characters come to 65,536 and are
        // refused.
        if (toCp932(text).size() > 0xFFFF) {
          return refused({record.line, field.column,
                          toolText("the stop name is longer than 65535 bytes in Shift-JIS",
                                   "停留所名が Shift-JIS で 65535 バイトを超えています")});
        }
        if (std::optional<FareCsvWarning> changed = nameChangedByCp932(text)) {
          changed->line = record.line;
          changed->column = field.column;
          result.warnings.push_back(*changed);
        }
        row.StopName = text;
        // Checked from the name because a line may end there, and then no ticket field comes round
        // in the loop to be checked.
        const bool ticketMissing = i + 1 >= record.fields.size() || record.fields[i + 1].bytes.trimmed().isEmpty();
        if (ticketMissing) {
          result.warnings.push_back({record.line, field.column + 1,
                                     toolText("the ticket number is empty (read as 0)",
                                              "整理券番号が空です（0 とみなします）")});
        }
        continue;
      }
      const int k = int(index) - 1;
      // Empty fields past fare 150 are accepted, so trailing commas do no harm; a value there is
      // refused rather than dropped.
      if (k > kFareColumns) {
        if (text.trimmed().isEmpty()) continue;
        return refused({record.line, field.column,
                        toolText("more than 150 fares in this line", "この行の運賃が150を超えています")});
      }
      const QString what =
          k == 0 ? toolText("ticket number", "整理券番号") : toolText("fare %1", "運賃%1").arg(k);
      qint16 value = 0;
      QString numberProblem;
      if (!readNumber(text, what, value, numberProblem))
        return refused({record.line, field.column, numberProblem});
      if (k == 0) {
        row.TicketNo = value;
        continue;
      }
      row.setFare(k, value);
      // The fare is stored as read even when it earns a warning. Columns from 41 on are not shown
      // in the slots, so they may hold other values without one.
      if (k <= kBoardSlots) {
        if (std::optional<QString> warning = fareWarning(k, value))
          result.warnings.push_back({record.line, field.column, *warning});
      }
    }
  }
  return result;
}

}  // namespace dez4
