#include "route/stop_names.h"

#include <QStringDecoder>
#include <QStringList>

namespace dez4 {

namespace {

bool isSpace(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000); }

// Reads one field from pos: spaces around it are dropped; a field enclosed in
// double quotes may hold commas, and "" inside it is one quote. The last field
// takes the rest of the line, commas and all, when it is not quoted.
QString takeField(const QString &line, qsizetype &pos, bool last) {
  while (pos < line.size() && isSpace(line[pos])) ++pos;
  QString field;
  if (pos < line.size() && line[pos] == QLatin1Char('"')) {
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
  const qsizetype end = comma < 0 ? line.size() : comma;
  field = line.mid(pos, end - pos);
  pos = comma < 0 ? line.size() + 1 : comma + 1;
  qsizetype to = field.size();
  while (to > 0 && isSpace(field[to - 1])) --to;
  field.truncate(to);
  return field;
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
  const QStringList lines = text.split(QLatin1Char('\n'));
  // A last line with its line end counts once.
  if (lines.size() - (lines.back().isEmpty() ? 1 : 0) > kMaxNamesLines) {
    if (tooLarge) *tooLarge = true;
    return names;
  }
  for (QString line : lines) {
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
  const QString shown = text.simplified();
  if (name.isEmpty() || code.isEmpty() || shown.isEmpty()) return;
  entries_[name].insert(code, shown);
}

QString StopNames::name(const QString &japanese, const QString &language) const {
  const auto found = entries_.constFind(key(japanese));
  if (found == entries_.constEnd()) return QString();
  const QString code = language.toLower();
  const auto exact = found->constFind(code);
  if (exact != found->constEnd()) return *exact;
  // "en-us", "en-gb" and the like stand for "en"; the first in code order, so
  // the choice does not depend on the hash's order.
  QString best, bestCode;
  for (auto it = found->constBegin(); it != found->constEnd(); ++it) {
    if (!it.key().startsWith(code + QLatin1Char('-'))) continue;
    if (bestCode.isEmpty() || it.key() < bestCode) {
      bestCode = it.key();
      best = it.value();
    }
  }
  return best;
}

QByteArray stopNamesLine(const QString &japanese, const QString &language, const QString &text) {
  return (quotedField(japanese) + QLatin1Char(',') + quotedField(language) + QLatin1Char(',') +
          quotedField(text.simplified()) + QLatin1Char('\n'))
      .toUtf8();
}

}  // namespace dez4
