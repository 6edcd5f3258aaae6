#include "app/application.h"

#include <QApplication>

#include "app/program.h"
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
  auto program = std::make_unique<Program>();
  program->start();
  return app.exec();
}

}  // namespace dez4
