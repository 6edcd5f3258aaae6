#pragma once

#include <memory>

#include "app/accessible_board.h"
#include "app/board_looks.h"
#include "app/english_names.h"
#include "app/form1.h"
#include "app/frm_ctl.h"
#include "app/frm_option.h"
#include "app/program_settings_host.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace dez4 {

// The program's windows and settings for the whole run. start() is the board
// window's start-up: it blanks the board, applies the factory defaults,
// shows the control panel, places both windows and loads the settings file.
class Program {
 public:
  Program();

  void start();

  // The delay of the second placement of a window made before its frame was
  // known (200 ms), for tests.
  void setReplaceDelayForTests(int ms);
  // The installed samples a first run starts from (empty: none); found
  // beside the program unless set, for tests.
  void setFirstRunSamples(const QString &folder) { firstRunSamples_ = folder; }

  // No placement of the control panel waits for the window manager's frame.
  bool windowsPlaced();

  Settings &settings() { return settings_; }
  Form1 &board() { return board_; }
  frmCtl &controlPanel() { return panel_; }
  frmOption &options() { return options_; }
  SettingsFile &settingsFile() { return settingsFile_; }
  EnglishNames &english() { return english_; }
  BoardAccessibility &boardAccessibility() { return boardAccessibility_; }

 private:
  void ApplyFactoryDefaults();
  void placeControlPanel();
  void writeFirstRunSettingsIfNone();

  QString firstRunSamples_;
  Settings settings_;
  Form1 board_;
  frmCtl panel_;
  BoardLooks looks_;
  // A window of its own, so that locking the control panel while it is
  // open does not lock the dialog with it.
  frmOption options_;
  ProgramSettingsHost settingsHost_;
  SettingsFile settingsFile_;
  EnglishNames english_;
  BoardAccessibility boardAccessibility_{board_, settings_};
};

}  // namespace dez4
