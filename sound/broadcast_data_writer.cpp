#include "sound/broadcast_data_writer.h"

#include "platform/cp932.h"

namespace dez4 {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

bool needsQuotes(const QString &text) {
  if (text.isEmpty()) return false;
  return text.contains(QLatin1Char(',')) || isBlank(text.front()) || isBlank(text.back()) ||
         text.front() == QLatin1Char('"');
}

QString storedText(QString text) {
  // A line end would start another entry.
  text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (needsQuotes(text)) {
    text.replace(QLatin1Char('"'), QChar(0x201D));
    text = QLatin1Char('"') + text + QLatin1Char('"');
  }
  return text;
}

}  // namespace

QByteArray encodeBroadcastLine(const BroadcastEntry &entry) {
  QByteArray line = toCp932(storedText(entry.Text)) + ',' + QByteArray::number(entry.LinkFlag) + ',' +
                    QByteArray::number(entry.SoundFlag);
  // Only a line that has an English text gets the fourth field, so that data
  // without English keep the three fields of the original form.
  if (!entry.English.isEmpty()) line += ',' + toCp932(storedText(entry.English));
  return line;
}

bool broadcastLineKeepsEntry(const BroadcastEntry &entry) {
  const BroadcastFileRead back = parseBroadcastData(encodeBroadcastLine(entry));
  return back.outcome == BroadcastFileRead::Outcome::Loaded && back.entries.size() == 1 &&
         back.entries[0].Text == entry.Text && back.entries[0].LinkFlag == entry.LinkFlag &&
         back.entries[0].SoundFlag == entry.SoundFlag && back.entries[0].English == entry.English;
}

QByteArray encodeBroadcastData(const QVector<BroadcastEntry> &entries) {
  QByteArray out;
  for (const BroadcastEntry &entry : entries) out += encodeBroadcastLine(entry) + "\r\n";
  return out;
}

}  // namespace dez4
