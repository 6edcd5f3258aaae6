#include "route/stop_names.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

namespace dez4 {

namespace {

bool isSpace(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000); }

// Reads one field from pos: spaces around it are dropped; a field enclosed in
// double quotes may hold commas, and "" inside it is one quote. The last field
// takes the rest of the line, commas and all, when it is not quoted. pos ends
// past the line's end when no comma followed a field that needed one.
QString takeField(QStringView line, qsizetype &pos, bool last) {
  while (pos < line.size() && isSpace(line[pos])) ++pos;
  if (pos < line.size() && line[pos] == QLatin1Char('"')) {
    QString field;
    ++pos;
    while (pos < line.size()) {
      if (line[pos] == QLatin1Char('"')) {
        if (pos + 1 < line.size() && line[pos + 1] == QLatin1Char('"')) {
          field += QLatin1Char('"');
          pos += 2;
          continue;
        }
        ++pos;
        break;
      }
      field += line[pos++];
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
    pos = comma < 0 ? line.size() : comma + 1;
    return field;
  }
  const qsizetype comma = last ? -1 : line.indexOf(QLatin1Char(','), pos);
  const qsizetype from = pos;
  qsizetype to = comma < 0 ? line.size() : comma;
  pos = comma < 0 ? line.size() + 1 : comma + 1;
  while (to > from && isSpace(line[to - 1])) --to;
  return line.sliced(from, to - from).toString();
}

// simplified() only where there is something to simplify: most names have no
// runs of spaces, and a full file is read in a few milliseconds.
QString simplifiedText(const QString &text) {
  bool plain = !text.isEmpty() && !text.front().isSpace() && !text.back().isSpace();
  for (qsizetype i = 0; plain && i < text.size(); ++i)
    if (text[i].isSpace() && (text[i] != QLatin1Char(' ') || (i + 1 < text.size() && text[i + 1].isSpace())))
      plain = false;
  return plain ? text : text.simplified();
}

bool needsQuotes(const QString &field) {
  return field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
         field.startsWith(QLatin1Char('#')) ||
         (!field.isEmpty() && (isSpace(field.front()) || isSpace(field.back())));
}

QString quotedField(const QString &field) {
  if (!needsQuotes(field)) return field;
  QString inner = field;
  inner.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + inner + QLatin1Char('"');
}

}  // namespace

QString StopNames::key(const QString &japanese) { return japanese.normalized(QString::NormalizationForm_KC); }

StopNames StopNames::fromFile(const QString &path, UserFileError *error) {
  const UserFileBytes file = readUserFile(path, kMaxNamesFileBytes);
  if (error) *error = file.error == UserFileError::Missing ? UserFileError::None : file.error;
  if (!file.ok()) return StopNames();
  bool tooLarge = false;
  StopNames names = fromBytes(file.bytes, &tooLarge);
  if (tooLarge && error) *error = UserFileError::TooLarge;
  return names;
}

StopNames StopNames::fromBytes(const QByteArray &bytes, bool *tooLarge) {
  StopNames names;
  if (tooLarge) *tooLarge = false;
  if (bytes.size() > kMaxNamesFileBytes) {
    if (tooLarge) *tooLarge = true;
    return names;
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  // Line by line over the text itself, without a copy of each line.
  const QStringView all(text);
  names.entries_.reserve(std::min<qsizetype>(bytes.count('\n') + 1, kMaxNamesLines));
  qsizetype lineCount = 0;
  for (qsizetype start = 0; start < all.size();) {
    qsizetype end = all.indexOf(QLatin1Char('\n'), start);
    if (end < 0) end = all.size();
    if (++lineCount > kMaxNamesLines) {
      if (tooLarge) *tooLarge = true;
      return StopNames();
    }
    QStringView line = all.sliced(start, end - start);
    start = end + 1;
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    qsizetype pos = 0;
    while (pos < line.size() && isSpace(line[pos])) ++pos;
    if (pos == line.size() || line[pos] == QLatin1Char('#')) continue;
    pos = 0;
    const QString japanese = takeField(line, pos, false);
    if (pos > line.size()) continue;  // no comma
    const QString language = takeField(line, pos, false);
    if (pos > line.size()) continue;
    names.add(japanese, language, takeField(line, pos, true));
  }
  return names;
}

void StopNames::add(const QString &japanese, const QString &language, const QString &text) {
  const QString name = key(japanese);
  const QString code = language.trimmed().toLower();
  const QString shown = simplifiedText(text);
  if (name.isEmpty() || code.isEmpty() || shown.isEmpty()) return;
  entries_.insert(name + QChar(0) + code, shown);
  const qsizetype dash = code.indexOf(QLatin1Char('-'));
  if (dash <= 0) return;
  Regional &regional = regional_[name + QChar(0) + code.left(dash)];
  if (regional.code.isEmpty() || code <= regional.code) regional = Regional{code, shown};
}

QString StopNames::name(const QString &japanese, const QString &language) const {
  const QString lookup = key(japanese) + QChar(0) + language.toLower();
  const auto exact = entries_.constFind(lookup);
  if (exact != entries_.constEnd()) return *exact;
  // "en-us", "en-gb" and the like stand for "en".
  const auto regional = regional_.constFind(lookup);
  return regional != regional_.constEnd() ? regional->text : QString();
}

QByteArray stopNamesLine(const QString &japanese, const QString &language, const QString &text) {
  return (quotedField(japanese) + QLatin1Char(',') + quotedField(language) + QLatin1Char(',') +
          quotedField(text.simplified()) + QLatin1Char('\n'))
      .toUtf8();
}

}  // namespace dez4
