/*
 * Reads a comma-separated list of language codes and reports whether English accompanies the
 * required Japanese.
 */
#include "app/languages_option.h"

#include <QStringList>

namespace dez4 {

// "ja, EN" gives true and "ja" false; "en", "ja,fr", "ja," and an empty list give nullopt.
std::optional<bool> englishFromLanguages(const QString &list) {
  bool japanese = false, english = false;
  for (const QString &part : list.split(QLatin1Char(','))) {
    const QString code = part.trimmed().toLower();
    if (code == QLatin1String("ja"))
      japanese = true;
    else if (code == QLatin1String("en"))
      english = true;
    else
      return std::nullopt;
  }
  if (!japanese) return std::nullopt;
  return english;
}

}  // namespace dez4
