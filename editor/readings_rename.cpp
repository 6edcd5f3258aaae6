#include "editor/readings_rename.h"

#include <QStringDecoder>

#include "platform/cp932.h"
#include "sound/readings_table.h"

namespace dez4 {

ReadingsRename renameInReadings(const QByteArray &bytes, const QString &from, const QString &to) {
  ReadingsRename result{bytes, 0};
  const QString key = ReadingsTable::normalise(from.trimmed());
  if (key.isEmpty() || to.trimmed().isEmpty() || to.contains(QLatin1Char(',')) ||
      to.trimmed().startsWith(QLatin1Char('#')))
    return result;
  // The file is read as UTF-8, or as code page 932 when it is not valid
  // UTF-8: it is written back in the form it came in.
  const QByteArray bom = bytes.startsWith("\xEF\xBB\xBF") ? bytes.left(3) : QByteArray();
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes.mid(bom.size()));
  const bool isUtf8 = !utf8.hasError();
  if (!isUtf8) {
    if (!fitsCp932(to)) return result;
    text = fromCp932(bytes.mid(bom.size()));
  }
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString &line : lines) {
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    const QString written = line.left(comma).trimmed();
    if (comma < 0 || written.startsWith(QLatin1Char('#')) || ReadingsTable::normalise(written) != key)
      continue;
    line = to.trimmed() + line.mid(comma);
    ++result.lines;
  }
  if (result.lines > 0) {
    const QString joined = lines.join(QLatin1Char('\n'));
    result.bytes = bom + (isUtf8 ? joined.toUtf8() : toCp932(joined));
  }
  return result;
}

}  // namespace dez4
