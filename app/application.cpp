#include "app/application.h"

#include <QApplication>
#include <QScreen>

#include "app/built_in_panel_picture.h"
#include "app/form1.h"
#include "app/frm_ctl.h"
#include "platform/twips.h"
#include "settings/frm_option.h"
#include "settings/settings.h"

namespace dez4 {

void choosePlatformBeforeStart() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                       !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
}

namespace {

// The factory values of the ticket-number labels, and the built-in panel
// picture on the board and in its three picture holders.
void applyFactoryDefaults(Form1 &board, Settings &settings) {
  settings.setChecked(QStringLiteral("ShowTicketNumbers"), true);
  settings.setColor(QStringLiteral("TicketNumberColorOff"), 0x008000);
  settings.setColor(QStringLiteral("TicketNumberColorOn1"), 0x00C000);
  settings.setColor(QStringLiteral("TicketNumberColorOn2"), 0x00C000);
  const QImage picture = BuiltInPanelPicture::image();
  board.setPicture(picture);
  for (int i = 0; i < 3; ++i) board.imgRes(i) = picture;
}

// Puts the control panel's bottom-right corner on that of the whole screen
// (not its work area, so a task bar may cover part of the panel).
void placeAtBottomRight(QWidget &panel) {
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect screenRect = screen->geometry();
  const QSize outer = panel.frameGeometry().size();
  panel.move(screenRect.right() + 1 - outer.width(), screenRect.bottom() + 1 - outer.height());
}

}  // namespace

int runApplication(QApplication &app) {
  // Only the control panel's confirmed close ends the program.
  app.setQuitOnLastWindowClosed(false);

  Settings settings;
  Form1 board;
  frmCtl panel(board, settings);
  board.setControlPanel(&panel);

  board.BlankAllSlots();
  applyFactoryDefaults(board, settings);
  frmOption options(settings, &panel);
  options.setModal(true);
  panel.setOptionsDialogRunner([&options] { options.exec(); });

  panel.show();
  panel.startUp();
  panel.raise();

  board.move(0, 0);
  placeAtBottomRight(panel);
  board.applyRoundedRegion();
  board.show();
  board.update();
  // The settings file is read here once it exists.

  return app.exec();
}

}  // namespace dez4
