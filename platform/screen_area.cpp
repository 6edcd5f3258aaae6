/*
 * Reports the screen areas open to windows and moves an unreachable frame back onto one. The two
 * area functions ask the shared hook before the real screens, while reachablePosition() works
 * purely on the list it is given.
 */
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

QList<QRect> availableScreenAreas() {
  if (hook()) return {hook()()};
  QList<QRect> areas;
  for (const QScreen *screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  return areas;
}

namespace {

// Both directions must pass: an 800 pixel wide frame at x 1900 shows 20 pixels of a 1920 wide area
// and fails.
bool showsAGrip(const QRect &frame, const QRect &area) {
  const QRect seen = frame.intersected(area);
  return seen.width() >= qMin(kReachableGrip, frame.width()) &&
         seen.height() >= qMin(kReachableGrip, frame.height());
}

int shiftInto(int start, int length, int areaStart, int areaLength) {
  // Without this case the upper bound below would fall under the lower one. With room to spare,
  // start 1900 and length 800 in 0 to 1920 give 1120.
  if (length >= areaLength) return areaStart;
  return qBound(areaStart, start, areaStart + areaLength - length);
}

}  // namespace

QPoint reachablePosition(const QRect &frame, const QList<QRect> &areas) {
  QRect nearest;
  qint64 nearestDistance = -1;
  for (const QRect &area : areas) {
    if (area.isEmpty()) continue;
    if (showsAGrip(frame, area)) return frame.topLeft();
    const QPoint d = area.center() - frame.center();
    // Squares are taken in 64 bits to avoid overflow, and comparing them needs no root. On a tie
    // the earlier area stays.
    const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
    if (nearestDistance < 0 || distance < nearestDistance) {
      nearest = area;
      nearestDistance = distance;
    }
  }
  if (nearestDistance < 0) return frame.topLeft();
  return {shiftInto(frame.x(), frame.width(), nearest.x(), nearest.width()),
          shiftInto(frame.y(), frame.height(), nearest.y(), nearest.height())};
}

void setScreenAreaHook(std::function<QRect()> h) { hook() = std::move(h); }

}  // namespace dez4
