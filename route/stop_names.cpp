#include "route/stop_names.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

namespace dez4 {

namespace {

bool isSpace(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000); }

// The length in bytes of the space (' ', tab or U+3000) starting at i of a
// line's UTF-8 bytes, or 0.
int spaceAt(QByteArrayView line, qsizetype i) {
  if (line[i] == ' ' || line[i] == '\t') return 1;
  return i + 2 < line.size() && line[i] == '\xE3' && line[i + 1] == '\x80' && line[i + 2] == '\x80' ? 3 : 0;
}

// The same for a space ending just before end.
int spaceBefore(QByteArrayView line, qsizetype end) {
  if (line[end - 1] == ' ' || line[end - 1] == '\t') return 1;
  return end >= 3 && line[end - 3] == '\xE3' && line[end - 2] == '\x80' && line[end - 1] == '\x80' ? 3 : 0;
}

// A field as it stands in the line: its bytes, and whether they were enclosed
// in double quotes (a "" inside them is then one quote).
struct Field {
  QByteArrayView bytes;
  bool quoted = false;
};

// Reads one field from pos: spaces around it are dropped; a field enclosed in
// double quotes may hold commas, and "" inside it is one quote. The last field
// takes the rest of the line, commas and all, when it is not quoted. pos ends
// past the line's end when no comma followed a field that needed one. The
// syntax is all ASCII, so the bytes are read as they are: no byte of a longer
// UTF-8 sequence can be taken for a comma, a quote or a space.
Field takeField(QByteArrayView line, qsizetype &pos, bool last) {
  for (int space; pos < line.size() && (space = spaceAt(line, pos)) > 0;) pos += space;
  if (pos < line.size() && line[pos] == '"') {
    const qsizetype from = ++pos;
    while (pos < line.size()) {
      if (line[pos] == '"') {
        if (pos + 1 < line.size() && line[pos + 1] == '"') {
          pos += 2;
          continue;
        }
        break;
      }
      ++pos;
    }
    const Field field{line.sliced(from, pos - from), true};
    if (pos < line.size()) ++pos;
    const qsizetype comma = line.indexOf(',', pos);
    pos = comma < 0 ? line.size() : comma + 1;
    return field;
  }
  const qsizetype comma = last ? -1 : line.indexOf(',', pos);
  const qsizetype from = pos;
  qsizetype to = comma < 0 ? line.size() : comma;
  pos = comma < 0 ? line.size() + 1 : comma + 1;
  for (int space; to > from && (space = spaceBefore(line.sliced(from), to - from)) > 0;) to -= space;
  return Field{line.sliced(from, to - from), false};
}

// simplified() only where there is something to simplify: most names have no
// runs of spaces.
bool isSpaceChar(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x80 ? u == ' ' || (u >= '\t' && u <= '\r') : c.isSpace();
}

bool isSimplified(QStringView text) {
  if (text.isEmpty() || isSpaceChar(text.front()) || isSpaceChar(text.back())) return false;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (isSpaceChar(text[i]) &&
        (text[i] != QLatin1Char(' ') || (i + 1 < text.size() && isSpaceChar(text[i + 1]))))
      return false;
  return true;
}

QString simplifiedText(const QString &text) { return isSimplified(text) ? text : text.simplified(); }

// The field's text as the file means it: "" inside quotes is one quote, and
// invalid UTF-8 becomes U+FFFD as it does for the whole file.
// The bytes as text with a leading U+FEFF kept: QString::fromUtf8 drops it
// as a byte-order mark, and the file's own mark is already off.
QString utf8Text(QByteArrayView bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
  return decoder.decode(bytes);
}

QString decodedField(const Field &field) {
  QString text = utf8Text(field.bytes);
  if (field.quoted) text.replace(QLatin1String("\"\""), QLatin1String("\""));
  return text;
}

// Printable ASCII, kana (without the separate sound marks), 々, 〆 and the
// unified ideographs: none of them has a decomposition, and no two of them
// compose, so a name of them only is its own compatibility form.
bool isPlainChar(char16_t u) {
  return (u >= 0x20 && u < 0x7F) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3041 && u <= 0x3096) ||
         (u >= 0x30A1 && u <= 0x30FC) || u == 0x3005 || u == 0x3006;
}

// Whether valid UTF-8 bytes of a name are all characters StopNames::isPlainName
// takes, read without decoding: ASCII, and kana and ideographs (three bytes).
bool isPlainNameUtf8(const Field &field) {
  const QByteArrayView bytes = field.bytes;
  if (field.quoted) return false;
  for (qsizetype i = 0; i < bytes.size();) {
    const uchar c = uchar(bytes[i]);
    if (c >= 0x20 && c < 0x7F) {
      ++i;
      continue;
    }
    if ((c & 0xF0) != 0xE0 || i + 2 >= bytes.size()) return false;
    const uchar c1 = uchar(bytes[i + 1]), c2 = uchar(bytes[i + 2]);
    if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80) return false;
    const char16_t u = char16_t(((c & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (c2 & 0x3F));
    if (u < 0x800 || !isPlainChar(u)) return false;
    i += 3;
  }
  return true;
}

// Whether a text field is already in the form the table keeps: printable
// ASCII without a doubled space (UTF-8 and simplified as it stands).
bool isPlainText(const Field &field) {
  if (field.quoted) return false;
  const QByteArrayView bytes = field.bytes;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const uchar c = uchar(bytes[i]);
    if (c < 0x20 || c >= 0x7F || (c == ' ' && (i + 1 == bytes.size() || bytes[i + 1] == ' '))) return false;
  }
  return true;
}

// Whether a language code is printable ASCII without spaces: lowered in
// place, it is what Unicode's own trimming and case would make of it.
bool isPlainCode(const Field &field) {
  if (field.quoted) return false;
  for (const char c : field.bytes)
    if (uchar(c) <= 0x20 || uchar(c) >= 0x7F) return false;
  return true;
}

void lowerAscii(char *from, char *to) {
  for (; from != to; ++from)
    if (*from >= 'A' && *from <= 'Z') *from = char(*from + ('a' - 'A'));
}

bool needsQuotes(const QString &field) {
  return field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
         field.startsWith(QLatin1Char('#')) || field.startsWith(QChar(0xFEFF)) ||
         (!field.isEmpty() && (isSpace(field.front()) || isSpace(field.back())));
}

QString quotedField(const QString &field) {
  if (!needsQuotes(field)) return field;
  QString inner = field;
  inner.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + inner + QLatin1Char('"');
}

}  // namespace

bool StopNames::isPlainName(QStringView japanese) {
  return std::all_of(japanese.begin(), japanese.end(), [](QChar c) { return isPlainChar(c.unicode()); });
}

QString StopNames::key(const QString &japanese) {
  return isPlainName(japanese) ? japanese : japanese.normalized(QString::NormalizationForm_KC);
}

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
  QByteArrayView all(bytes);
  // A byte-order mark, and a second one behind it, are not part of the text.
  for (int mark = 0; mark < 2 && all.startsWith("\xEF\xBB\xBF"); ++mark) all = all.sliced(3);
  // The file's size is room enough for every key and text but those NFKC
  // lengthens.
  const qsizetype lines = std::count(all.begin(), all.end(), '\n') + 1;
  names.reserve(std::min<qsizetype>(lines, kMaxNamesLines), all.size());
  qsizetype lineCount = 0;
  for (qsizetype start = 0; start < all.size();) {
    qsizetype end = all.indexOf('\n', start);
    if (end < 0) end = all.size();
    if (++lineCount > kMaxNamesLines) {
      if (tooLarge) *tooLarge = true;
      return StopNames();
    }
    QByteArrayView line = all.sliced(start, end - start);
    start = end + 1;
    if (line.endsWith('\r')) line.chop(1);
    qsizetype pos = 0;
    for (int space; pos < line.size() && (space = spaceAt(line, pos)) > 0;) pos += space;
    if (pos == line.size() || line[pos] == '#') continue;
    pos = 0;
    const Field japanese = takeField(line, pos, false);
    if (pos > line.size()) continue;  // no comma
    const Field language = takeField(line, pos, false);
    if (pos > line.size()) continue;
    const Field text = takeField(line, pos, true);

    // Key and text go straight into the table's buffer: a plain line written
    // without spaces between its fields in one copy, the comma before the
    // code turned into the key's 0, the one after it left unused.
    QByteArray &chars = names.chars_;
    const qsizetype keyAt = chars.size();
    const bool plainName = isPlainNameUtf8(japanese), plainCode = isPlainCode(language);
    const bool plainText = isPlainText(text);
    if (plainName && plainCode && plainText && language.bytes.data() == japanese.bytes.end() + 1 &&
        text.bytes.data() == language.bytes.end() + 1) {
      chars.append(QByteArrayView(japanese.bytes.begin(), text.bytes.end()));
      char *key = chars.data() + keyAt;
      key[japanese.bytes.size()] = '\0';
      lowerAscii(key + japanese.bytes.size() + 1, key + japanese.bytes.size() + 1 + language.bytes.size());
      const qsizetype keySize = japanese.bytes.size() + 1 + language.bytes.size();
      names.putAt(keyAt, japanese.bytes.size(), keySize, keyAt + keySize + 1, text.bytes.size());
      continue;
    }
    if (plainName)
      chars.append(japanese.bytes);
    else
      chars.append(key(decodedField(japanese)).toUtf8());
    const qsizetype nameSize = chars.size() - keyAt;
    chars.append('\0');
    if (plainCode) {
      chars.append(language.bytes);
      lowerAscii(chars.data() + chars.size() - language.bytes.size(), chars.data() + chars.size());
    } else {
      chars.append(decodedField(language).trimmed().toLower().toUtf8());
    }
    const qsizetype textAt = chars.size();
    if (plainText)
      chars.append(text.bytes);
    else
      chars.append(simplifiedText(decodedField(text)).toUtf8());
    names.putAt(keyAt, nameSize, textAt - keyAt, textAt, chars.size() - textAt);
  }
  return names;
}

void StopNames::add(const QString &japanese, const QString &language, const QString &text) {
  const qsizetype keyAt = chars_.size();
  chars_.append(key(japanese).toUtf8());
  const qsizetype nameSize = chars_.size() - keyAt;
  chars_.append('\0');
  chars_.append(language.trimmed().toLower().toUtf8());
  const qsizetype textAt = chars_.size();
  chars_.append(simplifiedText(text).toUtf8());
  putAt(keyAt, nameSize, textAt - keyAt, textAt, chars_.size() - textAt);
}

void StopNames::reserve(qsizetype entries, qsizetype chars) {
  chars_.reserve(chars);
  entries_.reserve(size_t(entries));
  size_t slotCount = 16;
  while (slotCount * 3 < size_t(entries) * 4) slotCount *= 2;
  if (slotCount > slots_.size()) rehash(slotCount);
}

void StopNames::rehash(size_t slotCount) {
  slots_.assign(slotCount, Slot{});
  for (size_t i = 0; i < entries_.size(); ++i) place(i);
}

void StopNames::place(size_t index) {
  const quint32 hash = entries_[index].hash;
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  while (slots_[at].entry >= 0) at = (at + 1) & mask;
  slots_[at] = Slot{int(index), hash};
}

const StopNames::Entry *StopNames::find(QByteArrayView key, quint32 hash) const {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask; slots_[at].entry >= 0; at = (at + 1) & mask) {
    if (slots_[at].hash != hash) continue;
    const Entry &entry = entries_[size_t(slots_[at].entry)];
    if (keyOf(entry) == key) return &entry;
  }
  return nullptr;
}

void StopNames::putAt(qsizetype keyAt, qsizetype nameSize, qsizetype keySize, qsizetype textAt,
                      qsizetype textSize) {
  if (nameSize == 0 || keySize == nameSize + 1 || textSize == 0) {
    chars_.truncate(keyAt);
    return;
  }
  const QByteArrayView key = QByteArrayView(chars_).sliced(keyAt, keySize);
  const quint32 hash = quint32(qHash(key, QHashSeed::globalSeed()));
  if (const Entry *known = find(key, hash)) {
    // The later entry wins; its key's second copy is left unused.
    Entry &entry = entries_[size_t(known - entries_.data())];
    entry.textAt = quint32(textAt);
    entry.textSize = quint32(textSize);
  } else {
    if ((entries_.size() + 1) * 4 > slots_.size() * 3) rehash(std::max<size_t>(16, slots_.size() * 2));
    entries_.push_back(Entry{hash, quint32(keyAt), quint32(keySize), quint32(textAt), quint32(textSize)});
    place(entries_.size() - 1);
  }
  const QByteArrayView code = key.sliced(nameSize + 1);
  const qsizetype dash = code.indexOf('-');
  if (dash <= 0) return;
  const QByteArray language = key.first(nameSize + 1 + dash).toByteArray();
  Regional &regional = regional_[language];
  if (regional.code.isEmpty() || code <= QByteArrayView(regional.code))
    regional = Regional{code.toByteArray(), QByteArrayView(chars_).sliced(textAt, textSize).toByteArray()};
}

QString StopNames::name(const QString &japanese, const QString &language) const {
  const QByteArray lookup = key(japanese).toUtf8() + '\0' + language.toLower().toUtf8();
  // A lone surrogate has no UTF-8 form; no name read from UTF-8 holds one.
  if (!japanese.isValidUtf16() || !language.isValidUtf16()) return QString();
  if (const Entry *exact = find(lookup, quint32(qHash(QByteArrayView(lookup), QHashSeed::globalSeed()))))
    return utf8Text(QByteArrayView(chars_).sliced(exact->textAt, exact->textSize));
  // "en-us", "en-gb" and the like stand for "en".
  const auto regional = regional_.constFind(lookup);
  return regional != regional_.constEnd() ? utf8Text(regional->text) : QString();
}

QByteArray stopNamesLine(const QString &japanese, const QString &language, const QString &text) {
  return (quotedField(japanese) + QLatin1Char(',') + quotedField(language) + QLatin1Char(',') +
          quotedField(text.simplified()) + QLatin1Char('\n'))
      .toUtf8();
}

}  // namespace dez4
