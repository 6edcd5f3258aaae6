/*
 * Finds an installed family for a Windows font name and builds fonts sized in pixels. systemFont()
 * joins the two steps, taking the family from installedFamilyFor() and the size from
 * pointsToPixels(). Families are remembered for the life of the process, so a font installed later
 * is not noticed for names already asked. The font database needs a QGuiApplication to exist
 * first.
 */
#include "platform/font_mapping.h"

#include <QFontDatabase>
#include <QHash>
#include <cmath>

namespace dez4 {

namespace {

bool installed(const QString &family) { return QFontDatabase::families().contains(family); }

// Any installed family that writes Japanese, for machines without the IPA fonts.
QString anyJapaneseFamily() {
  // The search runs once, and an empty result is kept too.
  static const QString found = [] {
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    return japanese.isEmpty() ? QString() : japanese.first();
  }();
  return found;
}

QString firstInstalled(const QStringList &candidates) {
  for (const QString &family : candidates)
    if (installed(family)) return family;
  // The result is empty when no candidate and no Japanese family is installed.
  return anyJapaneseFamily();
}

}  // namespace

QString installedFamilyFor(const QString &name) {
  static QHash<QString, QString> cache;
  auto it = cache.constFind(name);
  if (it != cache.constEnd()) return *it;

  QString family;
  if (name == QStringLiteral("ＭＳ ゴシック"))
    family = firstInstalled({QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic")});
  else if (name == QStringLiteral("ＭＳ 明朝"))
    family = firstInstalled({QStringLiteral("IPAMincho"), QStringLiteral("IPAexMincho")});
  else if (name == QStringLiteral("ＭＳ Ｐゴシック"))
    family = firstInstalled({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
  else if (name == QStringLiteral("コハク数字平体"))
    family = firstInstalled({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
  else
    family = installed(name) ? name : firstInstalled({});
  cache.insert(name, family);
  return family;
}

int pointsToPixels(double pointSize) { return int(std::lround(pointSize * 96.0 / 72.0)); }

QFont systemFont(const QString &name, double pointSize, bool bold) {
  QFont font(installedFamilyFor(name));
  // QFont accepts only pixel sizes above zero: 0.3 pt rounds to 0 pixels and is raised to 1.
  font.setPixelSize(std::max(1, pointsToPixels(pointSize)));
  font.setBold(bold);
  return font;
}

}  // namespace dez4
