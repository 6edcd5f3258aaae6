#include "app/program.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "app/built_in_panel_picture.h"

namespace dez4 {

Program::Program()
    : panel_(board_, settings_),
      looks_(board_, panel_),
      options_(settings_),
      settingsHost_(board_, panel_, options_, settings_),
      settingsFile_(settings_, settingsHost_) {
  board_.setControlPanel(&panel_);
  options_.setBoardLooks(&looks_);
  options_.setTicketPreview(panel_.Combo1(), panel_.picSeirikenPrev());
  options_.setModal(true);
  panel_.setOptionsDialogRunner([this] { options_.exec(); });
  panel_.setSettingsSaver([this] { settingsFile_.SaveSettings(); });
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

// Puts the control panel's bottom-right corner on that of the whole screen
// (not its work area, so a task bar may cover part of the panel).
void Program::placeControlPanel() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect screenRect = screen->geometry();
  const QSize outer = panel_.frameGeometry().size();
  panel_.move(screenRect.right() + 1 - outer.width(), screenRect.bottom() + 1 - outer.height());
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

  // The window manager adds the panel's frame only once it is shown; place
  // it again then, so that its frame meets the screen's corner too.
  QTimer::singleShot(200, &panel_, [this] { placeControlPanel(); });

  settingsFile_.LoadSettings();
}

}  // namespace dez4
