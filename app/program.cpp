#include "app/program.h"

#include <QTimer>

#include "app/built_in_panel_picture.h"
#include "app/route_editor_entry.h"
#include "app/stop_request_feature.h"
#include "platform/screen_area.h"

namespace dez4 {

Program::Program()
    : panel_(board_, settings_),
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
void Program::placeControlPanel() {
  const QRect area = availableScreenArea();
  if (!area.isValid()) return;
  const QSize outer = panel_.frameGeometry().size();
  panel_.move(area.right() + 1 - outer.width(), area.bottom() + 1 - outer.height());
  placedAt_ = panel_.pos();
}

void Program::start() {
  board_.BlankAllSlots();
  ApplyFactoryDefaults();

  panel_.show();
  panel_.startUp();
  panel_.raise();

  board_.move(0, 0);
  placeControlPanel();
  board_.applyRoundedRegion();
  board_.show();
  board_.update();
  // The board is shown after the panel (it had to be placed first); the
  // panel goes in front again and takes the keys, so that a panel standing
  // where the board stands is never hidden behind it.
  panel_.raise();
  panel_.activateWindow();

  // The window manager adds the panel's frame only once it is shown; place
  // it again then, so that its frame meets the corner too. A panel that has
  // moved meanwhile (dragged, or placed by the settings file) stays.
  QTimer::singleShot(replaceDelayMs_, &panel_, [this] {
    if (panel_.pos() == placedAt_) placeControlPanel();
  });

  settingsFile_.LoadSettings();
}

}  // namespace dez4
