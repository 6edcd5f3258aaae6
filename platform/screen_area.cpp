#include "platform/screen_area.h"

#include <QGuiApplication>
#include <QScreen>

namespace dez4 {

namespace {
std::function<QRect()> &hook() {
  static std::function<QRect()> h;
  return h;
}
}  // namespace

QRect availableScreenArea(const QScreen *screen) {
  if (hook()) return hook()();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void setScreenAreaHook(std::function<QRect()> h) { hook() = std::move(h); }

}  // namespace dez4
