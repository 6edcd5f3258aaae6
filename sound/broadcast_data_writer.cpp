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

QString storedText(const BroadcastEntry &entry) {
  QString text = entry.Text;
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
  return toCp932(storedText(entry)) + ',' + QByteArray::number(entry.LinkFlag) + ',' +
         QByteArray::number(entry.SoundFlag);
}

bool broadcastLineKeepsEntry(const BroadcastEntry &entry) {
  const BroadcastFileRead back = parseBroadcastData(encodeBroadcastLine(entry));
  return back.outcome == BroadcastFileRead::Outcome::Loaded && back.entries.size() == 1 &&
         back.entries[0].Text == entry.Text && back.entries[0].LinkFlag == entry.LinkFlag &&
         back.entries[0].SoundFlag == entry.SoundFlag;
}

QByteArray encodeBroadcastData(const QVector<BroadcastEntry> &entries) {
  QByteArray out;
  for (const BroadcastEntry &entry : entries) out += encodeBroadcastLine(entry) + "\r\n";
  return out;
}

}  // namespace dez4
