#pragma once

// The settings file module: SaveSettings at exit and LoadSettings at the end
// of start-up. It keeps the file's records as a staging copy, works on the
// live settings directly and reaches the windows through a SettingsFileHost.
// Every failure of its own steps and of the steps it calls is caught here:
// a missing file ends LoadSettings silently, anything else shows the error
// box "エラー Code:" … "内容:" … and ends the operation, keeping what was
// applied before the failing step. A file that was read but not wholly
// applied is first kept as NAME.in4.bak, since the save at exit replaces it
// with what was applied, and the box says so.

#include <QString>
#include <functional>
#include <optional>

#include "platform/failure.h"
#include "settings/settings_file_location.h"
#include "settings/settings_file_records.h"

namespace dez4 {

class Settings;
class SettingsFileHost;

// The error box's text: "エラー Code:" and the number, CR LF, "内容:" and the
// description.
QString settingsErrorText(const Failure &failure);

class SettingsFile {
 public:
  SettingsFile(Settings &settings, SettingsFileHost &host);

  // The file saved to, and the one read; settingsFileLocation() unless a
  // path was set. setPath reads and saves the one file.
  QString path() const;
  QString readPath() const;
  void setPath(const QString &path) { setPaths(path, path); }
  void setPaths(const QString &readFrom, const QString &saveTo, bool inConfigFolder = false) {
    choice_ = SettingsFileChoice{readFrom, saveTo, inConfigFolder};
  }

  void SaveSettings();
  void LoadSettings();

  // The staging records of the last save or load.
  const SettingsFileRecords &records() const { return records_; }

  // A reader of another program's file (the editor's preview) leaves no
  // backup beside a damaged one: that program keeps its own.
  void setKeepsNoBackup(bool keepsNone) { keepsNoBackup_ = keepsNone; }

  // Runs when a save has written every byte but not yet replaced the old
  // file; lets a test end the process at that moment.
  void setBeforeReplace(std::function<void()> hook) { beforeReplace_ = std::move(hook); }

 private:
  SettingsFileChoice choice() const;
  void applyRecords();
  void report(const Failure &failure);
  void reportLoadFailure(const Failure &failure, const QByteArray &bytes);
  void tellWhereSaved(const SettingsFileChoice &choice, bool existedBefore);

  Settings &settings_;
  SettingsFileHost &host_;
  std::optional<SettingsFileChoice> choice_;
  SettingsFileRecords records_;
  std::function<void()> beforeReplace_;
  bool keepsNoBackup_ = false;
};

}  // namespace dez4
