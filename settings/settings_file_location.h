#pragma once

// Where the settings file lies: beside the executable, named after it with
// ".in4" (731 gives 731.in4). An installed program cannot write there, so when
// neither the file nor the folder beside the executable can be written, the
// settings are saved in the user's configuration folder under the same name,
// and read from there once that file exists; until then a file beside the
// executable (one shipped with a read-only copy) is still read. A writable
// file beside the executable is always the one used, so a copy carried on a
// stick keeps its settings with it.

#include <QString>

namespace dez4 {

// The folder, one separator, the base name and ".in4"; a folder that already
// ends in a separator (the root) gets no second one.
QString settingsFilePathIn(const QString &folder, const QString &baseName);

// What is known of the two places.
struct SettingsFilePlaces {
  QString besideExecutable;  // the file beside the executable
  bool besideExists = false;
  bool besideWritable = false;
  bool executableFolderWritable = false;
  QString inConfigFolder;  // the same name in the configuration folder
  bool configExists = false;
};

struct SettingsFileChoice {
  QString readFrom;
  QString saveTo;
  // Saved in the configuration folder because the place beside the
  // executable cannot be written.
  bool inConfigFolder = false;

  bool operator==(const SettingsFileChoice &) const = default;
};

SettingsFileChoice chooseSettingsFile(const SettingsFilePlaces &places);

// The settings file of the running program.
SettingsFileChoice settingsFileLocation();

}  // namespace dez4
