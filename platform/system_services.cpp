/*
 * Each service tries a replacement from one shared set of hooks first and otherwise calls Qt.
 */
#include "platform/system_services.h"

#include <QCoreApplication>
#include <QThread>

namespace dez4 {

namespace {
SystemHooks &hooks() {
  static SystemHooks h;
  return h;
}
}  // namespace

void sleepMs(int milliseconds) {
  if (hooks().sleep) {
    hooks().sleep(milliseconds);
    return;
  }
  // msleep takes an unsigned count, so a negative value passed on would become a very long pause.
  if (milliseconds <= 0) {
    QThread::yieldCurrentThread();
    return;
  }
  QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void processEvents() {
  if (hooks().processEvents) {
    hooks().processEvents();
    return;
  }
  QCoreApplication::processEvents();
}

QDateTime currentDateTime() {
  if (hooks().now) return hooks().now();
  return QDateTime::currentDateTime();
}

void setSystemHooks(SystemHooks h) { hooks() = std::move(h); }
SystemHooks systemHooks() { return hooks(); }

}  // namespace dez4
