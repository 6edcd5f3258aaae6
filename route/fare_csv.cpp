#include "route/fare_csv.h"

#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <optional>

#include "platform/cp932.h"
#include "platform/tool_language.h"

namespace dez4 {

namespace {

// The board's slots show data columns 1 to 40.
constexpr int kBoardSlots = 40;

struct CsvField {
  QByteArray bytes;
  int column = 0;
};

struct CsvRecord {
  int line = 0;
  std::vector<CsvField> fields;
  bool blank() const { return fields.size() == 1 && fields[0].bytes.isEmpty(); }
};

struct Problem {
  FareCsvKind kind = FareCsvKind::NoRows;
  int line = 0;
  int column = 0;
  QString text;
};

// Splits the text into records; quoted fields may hold commas, doubled quotes
// and line breaks. Returns false at an unclosed quote, with its line.
bool splitCsv(const QByteArray &text, std::vector<CsvRecord> &records, Problem &problem) {
  const char *data = text.constData();
  const qsizetype size = text.size();
  qsizetype pos = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  int line = 1;
  while (pos < size) {
    CsvRecord record;
    record.line = line;
    for (;;) {
      CsvField field;
      field.column = int(record.fields.size()) + 1;
      if (pos < size && data[pos] == '"') {
        const int startLine = line;
        ++pos;
        for (;;) {
          if (pos >= size) {
            problem = {
                FareCsvKind::UnclosedQuote, startLine, field.column,
                toolText("a quoted field is not closed", "引用符（\"）で始まる欄が閉じられていません")};
            return false;
          }
          const char c = data[pos++];
          if (c == '"') {
            if (pos < size && data[pos] == '"') {
              field.bytes += '"';
              ++pos;
              continue;
            }
            break;
          }
          if (c == '\n') ++line;
          field.bytes += c;
        }
      }
      // Unquoted text, or anything left after a closing quote, runs to the next delimiter.
      const qsizetype start = pos;
      while (pos < size && data[pos] != ',' && data[pos] != '\r' && data[pos] != '\n') ++pos;
      field.bytes.append(data + start, pos - start);
      record.fields.push_back(field);
      if (pos < size && data[pos] == ',') {
        ++pos;
        if (pos >= size) record.fields.push_back(CsvField{QByteArray(), int(record.fields.size()) + 1});
        continue;
      }
      if (pos < size && data[pos] == '\r') ++pos;
      if (pos < size && data[pos] == '\n') ++pos;
      ++line;
      break;
    }
    records.push_back(std::move(record));
  }
  return true;
}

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
bool decodesAsCp932(const QByteArray &line) {
  return fromCp932(line).count(QLatin1Char('?')) == line.count('?');
}

// Brings text that is not UTF-8 from CP932 to UTF-8, or tells the first line
// that is neither, or (a file pasted together) the first UTF-8 line among
// CP932 ones.
bool cp932ToUtf8(const QByteArray &bytes, QByteArray &utf8, Problem &problem) {
  const QList<QByteArray> lines = bytes.split('\n');
  int firstUtf8Only = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (decodesAsCp932(lines[i])) continue;
    if (!isUtf8(lines[i])) {
      problem = {FareCsvKind::UnknownEncoding, int(i) + 1, 0,
                 toolText("the text is neither UTF-8 nor Shift-JIS (code page 932)",
                          "UTF-8 でも Shift-JIS（コードページ932）でもない文字があります")};
      return false;
    }
    if (firstUtf8Only == 0) firstUtf8Only = int(i) + 1;
  }
  if (firstUtf8Only > 0) {
    problem = {FareCsvKind::MixedEncoding, firstUtf8Only, 0,
               toolText("this line is UTF-8 while others are Shift-JIS: save the whole file in one encoding",
                        "この行は UTF-8 ですが、ほかの行は Shift-JIS "
                        "です。ファイル全体を同じ文字コードで保存してください")};
    return false;
  }
  utf8 = fromCp932(bytes).toUtf8();
  return true;
}

// A number field as it is read: NFKC first, so full-width digits and signs
// count as the ASCII ones a spreadsheet would have written.
QString numberText(const QString &text) {
  // ASCII is its own NFKC form; most fields are, and normalizing costs.
  const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
  return (ascii ? text : text.normalized(QString::NormalizationForm_KC)).trimmed();
}

std::optional<qlonglong> wholeNumber(const QString &text) {
  const QString t = numberText(text);
  const qsizetype i = (!t.isEmpty() && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'))) ? 1 : 0;
  const bool digits = i < t.size() && std::all_of(t.begin() + i, t.end(), [](QChar c) {
                        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                      });
  if (!digits) return std::nullopt;
  bool ok = false;
  const qlonglong n = t.toLongLong(&ok, 10);
  // Too many digits for 64 bits is still a whole number, just out of range.
  return ok ? n : std::numeric_limits<qlonglong>::max();
}

// QString::fromUtf8 drops a leading U+FEFF as a byte-order mark; the file's
// own mark is already off, so one here is the field's (a name's) own.
QString fieldText(const CsvField &field) {
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
  return decoder.decode(field.bytes);
}

// A header line tells whether the row column is there; no header gives nullopt.
std::optional<bool> namedHeaderHasRowColumn(const CsvRecord &record) {
  const QString first = fieldText(record.fields[0]).trimmed().toLower();
  if (first == QLatin1String("row") || first == QStringLiteral("行")) return true;
  if (first == QLatin1String("stop name") || first == QStringLiteral("停留所名")) return false;
  return std::nullopt;
}

// A first line of column titles: none of its first three fields (row, name,
// ticket number at most) is a number and at least two hold text. Titles of
// the fare columns may well be numbers (1, 2, 3 ...), so they are not looked at.
bool looksLikeHeader(const CsvRecord &record) {
  int texts = 0;
  for (std::size_t i = 0; i < record.fields.size() && i < 3; ++i) {
    const QString t = numberText(fieldText(record.fields[i]));
    if (t.isEmpty()) continue;
    if (wholeNumber(t)) return false;
    ++texts;
  }
  return texts >= 2;
}

// The first field is the row column when it is a whole number on every line.
bool firstFieldIsRowColumn(const std::vector<const CsvRecord *> &records) {
  return std::all_of(records.begin(), records.end(), [](const CsvRecord *r) {
    return r->fields.size() >= 2 && wholeNumber(fieldText(r->fields[0])).has_value();
  });
}

QString firstCharacterOutsideCp932(const QString &name) {
  for (const uint code : name.toUcs4()) {
    const char32_t c = code;
    const QString one = QString::fromUcs4(&c, 1);
    if (!fitsCp932(one)) return one;
  }
  return QString();
}

QString codePoint(const QString &one) {
  return QStringLiteral("U+") +
         QStringLiteral("%1").arg(one.toUcs4().value(0), 4, 16, QLatin1Char('0')).toUpper();
}

// A character that code page 932 holds under another character's code (U+2212
// MINUS SIGN is stored as, and read back as, U+FF0D FULLWIDTH HYPHEN-MINUS).
std::optional<QString> nameChangedByCp932(const QString &name) {
  if (fromCp932(toCp932(name)) == name) return std::nullopt;
  for (const uint code : name.toUcs4()) {
    const char32_t c = code;
    const QString one = QString::fromUcs4(&c, 1);
    const QString back = fromCp932(toCp932(one));
    if (back != one) {
      return toolText(
                 "the stop name \"%1\" holds \"%2\" (%3), which comes back from Shift-JIS as \"%4\" (%5)",
                 "停留所名「%1」の「%2」（%3）は Shift-JIS から読み戻すと「%4」（%5）になります")
          .arg(name, one, codePoint(one), back, codePoint(back));
    }
  }
  return std::nullopt;
}

struct FareWarning {
  FareCsvKind kind;
  QString text;
};

// What the board makes of a fare in columns 1 to 40: three digits, and the
// late-night tariff doubles it in signed 16 bits. A slot shows the last three
// characters of a wider number.
std::optional<FareWarning> fareWarning(int column, qint16 value) {
  if (value > 16383 || value < -16384) {
    return FareWarning{FareCsvKind::FareOverflowsDoubled,
                       toolText("fare %1 is %2: doubled by the late-night tariff (深夜料金) it overflows",
                                "運賃%1 の %2 は深夜料金で2倍にすると桁あふれします")
                           .arg(column)
                           .arg(value)};
  }
  if (value > 999 || value < -1) {
    return FareWarning{FareCsvKind::FareTooWide,
                       toolText("fare %1 is %2: the board's three digits show only -1 to 999",
                                "運賃%1 の %2 は3桁の表示器に表示できません（-1～999）")
                           .arg(column)
                           .arg(value)};
  }
  if (value > 499) {
    const QString doubled = QString::number(2 * value);
    return FareWarning{
        FareCsvKind::FareTooWideDoubled,
        toolText("fare %1 is %2: with the late-night tariff (深夜料金) it is %3 yen, shown as %4",
                 "運賃%1 の %2 は深夜料金では %3 円となり、表示は %4")
            .arg(column)
            .arg(value)
            .arg(doubled, doubled.right(3))};
  }
  return std::nullopt;
}

class Diagnostics {
 public:
  explicit Diagnostics(FareCsvResult &result) : result_(result) {}

  void add(FareCsvKind kind, int line, int row, int column, const QString &text) {
    const FareCsvDiagnostic d{kind, line, row, column, text};
    if (isFareCsvNote(kind)) {
      result_.notes.push_back(d);
    } else if (!isFareCsvError(kind)) {
      result_.warnings.push_back(d);
    } else {
      if (result_.errorCount < FareCsvResult::kListedErrors) result_.errors.push_back(d);
      ++result_.errorCount;
    }
  }
  void add(const Problem &p) { add(p.kind, p.line, 0, p.column, p.text); }

 private:
  FareCsvResult &result_;
};

// What number field k is (0 the ticket number, 1.. a fare), for a message.
QString numberFieldName(int k) {
  return k == 0 ? toolText("ticket number", "整理券番号") : toolText("fare %1", "運賃%1").arg(k);
}

// Reads number field k into value; false (with the error added) when it is no number.
bool readNumber(const CsvField &field, int k, int line, int row, qint16 &value, Diagnostics &out) {
  const QString t = numberText(fieldText(field));
  value = 0;
  if (t.isEmpty()) return true;
  const std::optional<qlonglong> n = wholeNumber(t);
  const QString what = n && *n >= -32768 && *n <= 32767 ? QString() : numberFieldName(k);
  if (!n) {
    out.add(FareCsvKind::NotANumber, line, row, field.column,
            toolText("\"%1\" is not a whole number (%2)", "「%1」は整数ではありません（%2）").arg(t, what));
    return false;
  }
  if (*n < -32768 || *n > 32767) {
    out.add(FareCsvKind::NumberOutOfRange, line, row, field.column,
            toolText("%1 is outside -32768 to 32767 (%2)", "%1 は -32768～32767 の範囲外です（%2）")
                .arg(t, what));
    return false;
  }
  value = qint16(*n);
  return true;
}

void readName(const CsvField &field, int line, int row, FareRow &fareRow, Diagnostics &out) {
  const QString text = fieldText(field);
  const QString bad = firstCharacterOutsideCp932(text);
  if (!bad.isEmpty()) {
    out.add(FareCsvKind::NameOutsideCp932, line, row, field.column,
            toolText("the stop name \"%1\" holds \"%2\", which Shift-JIS (code page 932) cannot hold",
                     "停留所名「%1」の「%2」は Shift-JIS（コードページ932）で表せません")
                .arg(text, bad));
    return;
  }
  if (toCp932(text).size() > 0xFFFF) {
    out.add(FareCsvKind::NameTooLong, line, row, field.column,
            toolText("the stop name is longer than 65535 bytes in Shift-JIS",
                     "停留所名が Shift-JIS で 65535 バイトを超えています"));
    return;
  }
  if (std::optional<QString> changed = nameChangedByCp932(text))
    out.add(FareCsvKind::NameChangedByCp932, line, row, field.column, *changed);
  fareRow.StopName = text;
}

void readRecord(const CsvRecord &record, int row, std::size_t first, FareRow &fareRow, Diagnostics &out) {
  const int line = record.line;
  if (record.fields.size() < 2) {
    const bool tabs = record.fields[0].bytes.contains('\t');
    out.add(
        tabs ? FareCsvKind::TabsNoComma : FareCsvKind::NoComma, line, row, 1,
        tabs ? toolText("the line has tabs but no comma: save the table as CSV (comma-separated)",
                        "行にタブはありますがカンマがありません。表は CSV（カンマ区切り）で保存してください")
             : toolText("the line has no comma: each line is stop name,ticket number,fares...",
                        "行にカンマがありません。1行は 停留所名,整理券番号,運賃… の形です"));
    return;
  }
  for (std::size_t i = first; i < record.fields.size(); ++i) {
    const CsvField &field = record.fields[i];
    if (!isUtf8(field.bytes)) {
      out.add(FareCsvKind::NotUtf8, line, row, field.column,
              toolText("the text is not UTF-8", "UTF-8 の文字ではありません"));
      continue;
    }
    const std::size_t index = i - first;  // 0 name, 1 ticket number, 2.. fares
    if (index == 0) {
      readName(field, line, row, fareRow, out);
      const bool ticketMissing =
          i + 1 >= record.fields.size() || numberText(fieldText(record.fields[i + 1])).isEmpty();
      if (ticketMissing) {
        out.add(FareCsvKind::TicketNumberEmpty, line, row, field.column + 1,
                toolText("the ticket number is empty (read as 0)", "整理券番号が空です（0 とみなします）"));
      }
      continue;
    }
    const int k = int(index) - 1;
    if (k > kFareColumns) {
      if (numberText(fieldText(field)).isEmpty()) continue;
      out.add(FareCsvKind::TooManyFares, line, row, field.column,
              toolText("more than 150 fares in this line", "この行の運賃が150を超えています"));
      return;
    }
    qint16 value = 0;
    if (!readNumber(field, k, line, row, value, out)) continue;
    if (k == 0) {
      fareRow.TicketNo = value;
      continue;
    }
    fareRow.setFare(k, value);
    if (k <= kBoardSlots) {
      if (std::optional<FareWarning> warning = fareWarning(k, value))
        out.add(warning->kind, line, row, field.column, warning->text);
    }
  }
}

// Names the first line whose row number is not its place, and how many more are off.
void checkRowNumbers(const std::vector<const CsvRecord *> &data, Diagnostics &out) {
  int off = 0;
  const CsvRecord *firstOff = nullptr;
  int firstRow = 0;
  for (std::size_t r = 0; r < data.size(); ++r) {
    const std::optional<qlonglong> n = wholeNumber(fieldText(data[r]->fields[0]));
    if (n && *n == qlonglong(r + 1)) continue;
    if (!firstOff) {
      firstOff = data[r];
      firstRow = int(r) + 1;
    }
    ++off;
  }
  if (!firstOff) return;
  const QString number = numberText(fieldText(firstOff->fields[0]));
  QString text = toolText(
                     "the row numbers do not count 1, 2, 3, ...: row %1 is numbered \"%2\" "
                     "(the rows are taken in the order of the file)",
                     "行番号が 1, 2, 3, … と数えていません: %1 番目の停留所の行番号が「%2」です"
                     "（行はファイルの順に読みます）")
                     .arg(firstRow)
                     .arg(number);
  if (off > 1)
    text +=
        toolText("; %1 more rows are numbered otherwise", "。ほかに %1 行の行番号が違います").arg(off - 1);
  out.add(FareCsvKind::RowNumbersDoNotCount, firstOff->line, firstRow, 1, text);
}

}  // namespace

bool isFareCsvError(FareCsvKind kind) { return kind < FareCsvKind::HeaderSkipped; }
bool isFareCsvNote(FareCsvKind kind) {
  return kind == FareCsvKind::HeaderSkipped || kind == FareCsvKind::NameMadeFullWidth;
}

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
  out.reserve(qsizetype(rows.size()) * 800);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const FareRow &row = rows[r];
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
  FareCsvResult result;
  Diagnostics out(result);
  if (bytes.isEmpty() || bytes == "\xEF\xBB\xBF") {
    out.add(FareCsvKind::EmptyFile, 0, 0, 0, toolText("the file is empty", "ファイルが空です"));
    return result;
  }
  Problem problem;
  QByteArray utf8 = bytes;
  if (!isUtf8(bytes)) {
    if (!cp932ToUtf8(bytes, utf8, problem)) {
      out.add(problem);
      return result;
    }
    result.encoding = CsvEncoding::Cp932;
  }
  std::vector<CsvRecord> records;
  if (!splitCsv(utf8, records, problem)) {
    out.add(problem);
    return result;
  }

  std::vector<const CsvRecord *> data;
  std::optional<bool> headerSaysRowColumn;
  bool headerSeen = false;
  for (const CsvRecord &record : records) {
    if (record.blank()) continue;
    if (data.empty() && !headerSeen) {
      headerSeen = true;
      headerSaysRowColumn = namedHeaderHasRowColumn(record);
      if (headerSaysRowColumn) continue;
      if (looksLikeHeader(record)) {
        out.add(FareCsvKind::HeaderSkipped, record.line, 0, 0,
                toolText("line %1 holds no numbers: it is taken as a header and skipped",
                         "%1 行目には数値がないため、見出し行とみなして読み飛ばしました")
                    .arg(record.line));
        continue;
      }
    }
    data.push_back(&record);
  }
  if (data.empty()) {
    out.add(FareCsvKind::NoRows, 0, 0, 0, toolText("the file holds no rows", "行がありません"));
    return result;
  }
  if (data.size() > std::size_t(kFareTableRows)) {
    out.add(FareCsvKind::TooManyRows, data[kFareTableRows]->line, kFareTableRows + 1, 1,
            toolText("more than 301 rows; a route holds at most 301 stops",
                     "行が301を超えています（1系統は301停留所まで）"));
    data.resize(kFareTableRows);
  }

  result.hasRowColumn = headerSaysRowColumn.value_or(firstFieldIsRowColumn(data));
  if (result.hasRowColumn) checkRowNumbers(data, out);
  result.rows.resize(data.size());
  for (std::size_t r = 0; r < data.size(); ++r) {
    readRecord(*data[r], int(r) + 1, result.hasRowColumn ? 1 : 0, result.rows[r], out);
    result.rowLines.push_back(data[r]->line);
  }
  if (!result.ok()) {
    result.rows.clear();
    result.rowLines.clear();
  }
  return result;
}

}  // namespace dez4
