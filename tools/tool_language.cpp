/*
 * Picks the Japanese or English message text by the system locale, looked up once and then kept.
 */
#include "tools/tool_language.h"

#include <QLocale>

namespace dez4 {

bool toolSpeaksJapanese() {
  static const bool japanese = QLocale::system().language() == QLocale::Japanese;
  return japanese;
}

QString toolText(const char *english, const char *japanese) {
  return QString::fromUtf8(toolSpeaksJapanese() ? japanese : english);
}

}  // namespace dez4
