#include "platform/tool_language.h"

#include <QLocale>
#include <optional>

namespace dez4 {

namespace {

std::optional<bool> &chosenLanguage() {
  static std::optional<bool> japanese;
  return japanese;
}

}  // namespace

void setToolSpeaksJapanese(bool japanese) { chosenLanguage() = japanese; }

bool toolSpeaksJapanese() {
  if (chosenLanguage()) return *chosenLanguage();
  // The languages the user reads messages in (LANGUAGE, LC_ALL, LC_MESSAGES,
  // LANG on Unix; the display language elsewhere), not the number format's.
  static const bool japanese = [] {
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Japanese;
  }();
  return japanese;
}

QString toolText(const char *english, const char *japanese) {
  return QString::fromUtf8(toolSpeaksJapanese() ? japanese : english);
}

}  // namespace dez4
