#include "app/application.h"

#include <QApplication>
#include <QLabel>

namespace dez4 {

void choosePlatformBeforeStart() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                       !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
}

int runApplication(QApplication &app) {
  QLabel placeholder(QStringLiteral("dez4"));
  placeholder.show();
  return app.exec();
}

}  // namespace dez4
