/*
 * Sets an environment variable for Qt's xcb plug-in, unless it already exists.
 */
#include "platform/window_updates.h"

#include <QByteArray>
#include <QtGlobal>

namespace dez4 {

void sendWindowUpdatesOverTheConnection() {
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", QByteArray("1"));
}

}  // namespace dez4
