#include "app/program.h"

#include <QFileInfo>

#include "app/built_in_panel_picture.h"
#include "app/frame_placement.h"
#include "app/installed_first_run.h"
#include "app/route_editor_entry.h"
#include "app/stop_request_feature.h"
#include "platform/app_info.h"
#include "platform/screen_area.h"

namespace dez4 {

Program::Program()
    : firstRunSamples_(installedSamplesFolder(executableFolder())),
      panel_(board_, settings_),
      looks_(board_, panel_),
      options_(settings_),
      settingsHost_(board_, panel_, options_),
      settingsFile_(settings_, settingsHost_),
      english_(settings_, panel_, board_) {
  board_.setControlPanel(&panel_);
  options_.setBoardLooks(&looks_);
  options_.setTicketPreview(panel_.Combo1(), panel_.picSeirikenPrev());
  options_.setModal(true);
  panel_.setOptionsDialogRunner([this] { options_.exec(); });
  panel_.setSettingsSaver([this] { settingsFile_.SaveSettings(); });
  addRouteEditorEntry(panel_, settings_);
  addStopRequest(board_, panel_, settings_);
}

// The factory values of the ticket-number labels, and the built-in panel
// picture on the board and in its three picture holders.
void Program::ApplyFactoryDefaults() {
  settings_.setChecked(QStringLiteral("ShowTicketNumbers"), true);
  settings_.setColor(QStringLiteral("TicketNumberColorOff"), 0x008000);
  settings_.setColor(QStringLiteral("TicketNumberColorOn1"), 0x00C000);
  settings_.setColor(QStringLiteral("TicketNumberColorOn2"), 0x00C000);
  const QImage picture = BuiltInPanelPicture::image();
  board_.setPicture(picture);
  for (int i = 0; i < 3; ++i) board_.imgRes(i) = picture;
}

// Puts the control panel's bottom-right corner on that of the screen's
// available area, so that no task bar covers its lowest buttons.
// The area is taken again when the placement is made again, once the window
// manager has framed the panel.
void Program::placeControlPanel() {
  FramePlacement::of(panel_).place([this](const QSize &frame) {
    const QRect area = availableScreenArea();
    if (!area.isValid()) return panel_.pos();
    return QPoint(area.right() + 1 - frame.width(), area.bottom() + 1 - frame.height());
  });
}

void Program::setReplaceDelayForTests(int ms) { FramePlacement::of(panel_).setRecheckDelay(ms); }

bool Program::windowsPlaced() { return !FramePlacement::of(panel_).pending(); }

// No settings file anywhere: the installed program starts from its samples,
// as dez4-start would have had it.
void Program::writeFirstRunSettingsIfNone() {
  if (firstRunSamples_.isEmpty()) return;
  if (QFileInfo::exists(settingsFile_.readPath()) || QFileInfo::exists(settingsFile_.path())) return;
  writeFirstRunSettings(firstRunSamples_, settingsFile_.path());
}

void Program::start() {
  board_.BlankAllSlots();
  ApplyFactoryDefaults();

  // The panel is placed, and the settings file read, before the panel is
  // first shown: a window manager then maps it where it belongs. A position
  // asked for between the showing and the framing may be lost to the one the
  // window was shown at.
  placeControlPanel();
  panel_.startUp();

  board_.move(0, 0);
  board_.applyRoundedRegion();
  board_.show();
  board_.update();

  writeFirstRunSettingsIfNone();
  settingsFile_.LoadSettings();

  // The panel goes in front of the board and takes the keys, so that a
  // panel standing where the board stands is never hidden behind it.
  panel_.show();
  FramePlacement::of(panel_).placeAgainIfFramed();
  panel_.raise();
  panel_.activateWindow();
}

}  // namespace dez4
