#pragma once

// English as a second language of the board: the names file of the
// broadcast data folder, the stop-name line's turns and the printed "Next",
// switched by the setting or, for one run, by the command line.

#include <QObject>
#include <optional>

#include "route/stop_names.h"

namespace dez4 {

class Form1;
class Settings;
class PanelFeatureHost;

class EnglishNames : public QObject {
  Q_OBJECT

 public:
  // Hooks into the panel's names and route settings and adds the dialog's
  // entry to its menu of our own features.
  EnglishNames(Settings &settings, PanelFeatureHost &panel, Form1 &board);

  // "--languages" for this run only: on or off whatever the setting says;
  // nullopt follows the setting. Changing the setting in the dialog ends it.
  void setRunOverride(std::optional<bool> on) { runOverride_ = on; }
  bool isOn() const;

  // Reads names.csv of the folder (as the readings are read).
  void loadFolder(const QString &folder);
  // The English name the board shows for a stop name; empty when English is
  // off or the file has none.
  QString boardName(const QString &japanese) const;
  const StopNames &names() const { return names_; }

  // Opens the settings dialog (not modal to the program's event loop).
  void openDialog();

 private:
  void applyHoldTime();
  void applySwitch();

  Settings &settings_;
  PanelFeatureHost &panel_;
  Form1 &board_;
  std::optional<bool> runOverride_;
  StopNames names_;
};

}  // namespace dez4
