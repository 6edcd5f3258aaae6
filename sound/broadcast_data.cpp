#include "sound/broadcast_data.h"

#include <QStringDecoder>
#include <optional>

#include "platform/cp932.h"
#include "sound/bounded_file.h"

namespace dez4 {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

}  // namespace

QVector<QByteArrayView> broadcastLines(const QByteArray &bytes) {
  QVector<QByteArrayView> lines;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.append(QByteArrayView(bytes.constData() + start, i - start));
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
    start = i + 1;
    if (lines.size() > kMaxBroadcastLines) return lines;
  }
  if (start < n) lines.append(QByteArrayView(bytes.constData() + start, n - start));
  return lines;
}

namespace {

// One field from pos on: spaces in front skipped; a quoted field runs to the
// closing quote and whatever follows it up to the comma is dropped; an
// unquoted one runs to the comma, without the spaces at its end. pos is left
// after the comma, or at the end of the line.
QString nextField(const QString &line, qsizetype &pos) {
  const qsizetype n = line.size();
  while (pos < n && isBlank(line[pos])) ++pos;
  QString field;
  if (pos < n && line[pos] == QLatin1Char('"')) {
    const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
    const qsizetype end = close < 0 ? n : close;
    field = line.mid(pos + 1, end - pos - 1);
    const qsizetype comma = line.indexOf(QLatin1Char(','), end);
    pos = comma < 0 ? n : comma + 1;
    return field;
  }
  const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
  const qsizetype end = comma < 0 ? n : comma;
  field = line.mid(pos, end - pos);
  while (!field.isEmpty() && isBlank(field.back())) field.chop(1);
  pos = comma < 0 ? n : comma + 1;
  return field;
}

// A signed 16-bit decimal number; an empty field is 0.
std::optional<qint16> parseFlag(const QString &field) {
  if (field.isEmpty()) return qint16(0);
  bool ok = false;
  const int value = field.toInt(&ok, 10);
  if (!ok || value < -32768 || value > 32767) return std::nullopt;
  return qint16(value);
}

std::optional<BroadcastEntry> parseLine(const QString &line) {
  BroadcastEntry entry;
  qsizetype pos = 0;
  entry.Text = nextField(line, pos);
  const std::optional<qint16> link = parseFlag(nextField(line, pos));
  const std::optional<qint16> sound = parseFlag(nextField(line, pos));
  if (!link || !sound) return std::nullopt;
  entry.LinkFlag = *link;
  entry.SoundFlag = *sound;
  if (pos < line.size()) entry.English = nextField(line, pos);
  return entry;
}

}  // namespace

// Japanese text in code page 932 is almost never valid UTF-8, while text in
// UTF-8 read as code page 932 would be spoken as garbage. Plain ASCII reads
// the same either way.
bool isUtf8BroadcastData(const QByteArray &bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return true;
  bool nonAscii = false;
  for (const char c : bytes) {
    if (uchar(c) >= 0x80) {
      nonAscii = true;
      break;
    }
  }
  if (!nonAscii) return false;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  return !utf8.hasError();
}

BroadcastFileRead parseBroadcastData(const QByteArray &fileBytes) {
  const bool utf8 = isUtf8BroadcastData(fileBytes);
  const QByteArray bytes = utf8 && fileBytes.startsWith("\xEF\xBB\xBF") ? fileBytes.mid(3) : fileBytes;
  BroadcastFileRead read;
  if (fileBytes.size() > kMaxBroadcastFileBytes) return read;
  const QVector<QByteArrayView> lines = broadcastLines(bytes);
  if (lines.size() > kMaxBroadcastLines) return read;
  read.lineCount = qint32(lines.size());
  if (read.lineCount == 0) {
    read.outcome = BroadcastFileRead::Outcome::Empty;
    return read;
  }
  read.entries.resize(read.lineCount);
  for (qint32 i = 0; i < read.lineCount; ++i) {
    const QByteArrayView raw = lines[i];
    const std::optional<BroadcastEntry> entry =
        parseLine(utf8 ? QString::fromUtf8(raw) : fromCp932(raw.constData(), int(raw.size())));
    if (!entry) {
      read.outcome = BroadcastFileRead::Outcome::RecordFailed;
      read.failedRecord = i + 1;
      return read;
    }
    read.entries[i] = *entry;
  }
  read.outcome = BroadcastFileRead::Outcome::Loaded;
  return read;
}

BroadcastFileRead readBroadcastFile(const QString &path) {
  const std::optional<QByteArray> bytes = readBoundedFile(path, kMaxBroadcastFileBytes);
  return bytes ? parseBroadcastData(*bytes) : BroadcastFileRead();
}

}  // namespace dez4
