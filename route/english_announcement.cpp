#include "route/english_announcement.h"

#include "platform/cp932.h"

namespace dez4 {

namespace {
// A name that ends in a full stop ("St.") is not given a second one.
QString sentence(const QString &start, const QString &name) {
  const QString plain = name.simplified();
  return start + plain + (plain.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
}
}  // namespace

QString englishNextStop(const QString &englishName) {
  return sentence(QStringLiteral("The next stop is "), englishName);
}

QString englishBoundFor(const QString &englishName) {
  return sentence(QStringLiteral("This bus is bound for "), englishName);
}

QString englishBoardName(const QString &englishName) {
  QString board;
  for (const QChar c : englishName.simplified().normalized(QString::NormalizationForm_D)) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    if (fitsCp932(QString(c))) board += c;
  }
  return board;
}

}  // namespace dez4
