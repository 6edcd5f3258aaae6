/*
 * Probes the disk for two candidate paths, then picks the read and save paths from those facts
 * alone, so the choice itself touches no file. Nothing is created or cached here: each call probes
 * afresh.
 */
#include "settings/settings_file_location.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "platform/app_info.h"

namespace dez4 {

QString settingsFilePathIn(const QString &folder, const QString &baseName) {
  QString path = folder;
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path + baseName + QStringLiteral(".in4");
}

SettingsFileChoice chooseSettingsFile(const SettingsFilePlaces &places) {
  const QString beside = places.besideExecutable;
  if (places.besideExists && places.besideWritable) return {beside, beside, false};
  // A file that exists but cannot be written, in a folder that can, stays the
  // one used: saving then reports the failure instead of moving elsewhere.
  if (places.executableFolderWritable) return {beside, beside, false};
  // Equal paths mean there is no configuration folder to fall back on, so the flag stays false.
  if (places.inConfigFolder == beside) return {beside, beside, false};
  // The two paths differ only until the first successful save; a later call then finds
  // configExists true and reads there too.
  return {places.configExists ? places.inConfigFolder : beside, places.inConfigFolder, true};
}

SettingsFileChoice settingsFileLocation() {
  const QString folder = executableFolder();
  const QString name = executableBaseName();
  SettingsFilePlaces places;
  places.besideExecutable = settingsFilePathIn(folder, name);
  const QFileInfo beside(places.besideExecutable);
  places.besideExists = beside.exists();
  places.besideWritable = beside.isWritable();
  places.executableFolderWritable = QFileInfo(folder).isWritable();
  const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  // An empty folder would otherwise become "/" plus the name, a file in the root.
  places.inConfigFolder =
      configFolder.isEmpty() ? places.besideExecutable : settingsFilePathIn(configFolder, name);
  places.configExists = QFileInfo::exists(places.inConfigFolder);
  return chooseSettingsFile(places);
}

}  // namespace dez4
