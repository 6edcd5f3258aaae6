#include "app/application.h"

#include <QApplication>
#include <cstdio>

#include "app/program.h"
#include "app/remote_board.h"
#include "app/standard_dialog_language.h"
#include "platform/dialogs/message_box_window.h"

namespace dez4 {

void choosePlatformBeforeStart() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                       !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
}

int runApplication(QApplication &app) {
  // Only the control panel's confirmed close ends the program.
  app.setQuitOnLastWindowClosed(false);
  installMessageBoxWindow();
  installJapaneseStandardDialogs(app);
  // The one option: the board served to a browser.
  const ServeOption option = parseServeOption(app.arguments().mid(1));
  if (option.usageError) {
    std::fputs(serveUsage().toLocal8Bit().constData(), stderr);
    return 2;
  }
  std::unique_ptr<RemoteBoard> remote;
  if (option.serve) {
    remote = std::make_unique<RemoteBoard>();
    if (!remote->listen(*option.serve)) return 1;
  }
  auto program = std::make_unique<Program>();
  program->start();
  if (remote) remote->attach(*program);
  const int code = app.exec();
  remote.reset();
  return code;
}

}  // namespace dez4
