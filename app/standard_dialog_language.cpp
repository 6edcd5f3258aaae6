/*
 * Loads Qt's Japanese catalogue from Qt's translations directory and installs it, with the
 * application as owner of the translator.
 */
#include "app/standard_dialog_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace dez4 {

bool installJapaneseStandardDialogs(QCoreApplication &app) {
  auto *translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace dez4
