/*
 * Turns the comma-separated lines of a readings file into a hash keyed by normalised written form,
 * and looks up the longest entry at a position in a text. The file's bytes are decoded, split into
 * lines and then into trimmed fields, and each usable line goes through add. Along with the entry,
 * add records the longest key for its first character, and match starts from that length and works
 * down.
 */
#include "sound/readings_table.h"

#include <QStringConverter>
#include <QStringDecoder>

#include "platform/cp932.h"
#include "sound/bounded_file.h"

namespace dez4 {

namespace {

bool isSpace(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000); }

QString trimmedField(QString field) {
  qsizetype from = 0;
  qsizetype to = field.size();
  while (from < to && isSpace(field[from])) ++from;
  while (to > from && isSpace(field[to - 1])) --to;
  field = field.mid(from, to - from);
  // The length check keeps a lone quote mark as it is, since it both starts and ends with itself.
  // Spaces inside the quotes stay, because trimming came first.
  if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
    field = field.mid(1, field.size() - 2);
  return field;
}

QString decode(const QByteArray &bytes) {
  // Stateless makes a sequence cut off at the end count as an error instead of being held for a
  // next call, so such bytes also go to code page 932.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) return fromCp932(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

}  // namespace

QString ReadingsTable::normalise(const QString &text) {
  return text.normalized(QString::NormalizationForm_KC);
}

ReadingsTable ReadingsTable::fromFile(const QString &path) {
  const std::optional<QByteArray> bytes = readBoundedFile(path, kMaxReadingsFileBytes);
  return bytes ? fromBytes(*bytes) : ReadingsTable();
}

ReadingsTable ReadingsTable::fromBytes(const QByteArray &bytes) {
  ReadingsTable table;
  if (bytes.size() > kMaxReadingsFileBytes) return table;
  QString text = decode(bytes);
  // The pairs go first: replacing lone carriage returns first would make two line ends of each
  // pair and count extra lines towards the limit.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QStringList lines = text.split(QLatin1Char('\n'));
  // A final line end leaves one empty piece after the split, so 20000 ended lines give 20001
  // pieces and still pass.
  if (lines.size() > kMaxReadingsLines + 1) return table;
  for (const QString &line : lines) {
    const QString content = trimmedField(line);
    if (content.isEmpty() || content.startsWith(QLatin1Char('#'))) continue;
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0) continue;
    // written,reading or written,reading,spoken
    const QString rest = line.mid(comma + 1);
    // Only the first two commas divide the line: "a,b,c,d" gives the spoken form "c,d".
    const qsizetype second = rest.indexOf(QLatin1Char(','));
    if (second < 0)
      table.add(trimmedField(line.left(comma)), trimmedField(rest));
    else
      table.add(trimmedField(line.left(comma)), trimmedField(rest.left(second)),
                trimmedField(rest.mid(second + 1)));
  }
  return table;
}

void ReadingsTable::add(const QString &written, const QString &reading, const QString &spoken) {
  const QString key = normalise(written);
  if (key.isEmpty() || reading.isEmpty()) return;
  entries_.insert(key, Entry{reading, spoken});
  // A character not met before starts at 0 here. The length only grows, so it stays an upper limit
  // for match.
  qsizetype &longest = longestFrom_[key.front()];
  longest = std::max(longest, key.size());
}

qsizetype ReadingsTable::match(const QString &text, qsizetype pos, QString *reading, QString *spoken) const {
  if (pos >= text.size()) return 0;
  const auto longest = longestFrom_.constFind(text[pos]);
  if (longest == longestFrom_.constEnd()) return 0;
  // With a longest key of 4 and 3 characters left, lengths 3, 2 and 1 are tried, and the first hit
  // wins. Without a hit, the caller's strings stay untouched.
  for (qsizetype length = std::min(*longest, text.size() - pos); length > 0; --length) {
    const auto it = entries_.constFind(text.mid(pos, length));
    if (it == entries_.constEnd()) continue;
    if (reading) *reading = it->reading;
    if (spoken) *spoken = it->spoken;
    return length;
  }
  return 0;
}

}  // namespace dez4
