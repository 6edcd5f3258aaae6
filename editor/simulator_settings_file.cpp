/*
 * Works out which settings file another program, dez4, reads, starting from the editor's own
 * location. The first function supplies the editor's folder and the generic configuration folder.
 * The second takes both as arguments, looks for the program, records the state of the two
 * candidate files and leaves the choice to chooseSettingsFile.
 */
#include "editor/simulator_settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "settings/settings_file_location.h"

namespace dez4 {

QString simulatorSettingsFile() {
  return simulatorSettingsFileFor(QCoreApplication::applicationDirPath(),
                                  QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString simulatorSettingsFileFor(const QString &editorFolder, const QString &configFolder) {
  const QString program = QStringLiteral("dez4");
  const QDir here(editorFolder);
  // Stays the editor's own folder when neither candidate is a file, so there is still a path to
  // offer.
  QString folder = here.absolutePath();
  // Installed, the programs share bin/; in the build tree dez4 is in app/.
  for (const QString &candidate :
       {here.filePath(program), here.filePath(QStringLiteral("../app/") + program)}) {
    if (QFileInfo(candidate).isFile()) {
      folder = QFileInfo(candidate).absolutePath();
      break;
    }
  }
  SettingsFilePlaces places;
  places.besideExecutable = settingsFilePathIn(folder, program);
  const QFileInfo beside(places.besideExecutable);
  places.besideExists = beside.exists();
  places.besideWritable = beside.isWritable();
  places.executableFolderWritable = QFileInfo(folder).isWritable();
  // The simulator names no organisation: its configuration folder is its own name's.
  places.inConfigFolder = configFolder.isEmpty()
                              ? places.besideExecutable
                              : settingsFilePathIn(QDir(configFolder).filePath(program), program);
  // With an empty configFolder both places are the same path, so this equals besideExists.
  places.configExists = QFileInfo::exists(places.inConfigFolder);
  return chooseSettingsFile(places).readFrom;
}

}  // namespace dez4
