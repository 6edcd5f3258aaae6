#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <functional>

class QScreen;

namespace dez4 {

// The part of a screen that windows may take: the screen less its task bars
// and panels. The primary screen without one named; an empty rectangle when
// there is no screen at all.
QRect availableScreenArea(const QScreen *screen = nullptr);

// The available areas of every screen; the hook's one area when it is set.
QList<QRect> availableScreenAreas();

// Where a window whose frame is the rectangle can be reached: where it is,
// unless less than a grip of it (kReachableGrip pixels each way, or the whole
// window when it is smaller) lies on any area; then the nearest position that
// puts it wholly on the nearest area (its top-left corner first, for a window
// larger than the area). No areas: where it is.
constexpr int kReachableGrip = 40;
QPoint reachablePosition(const QRect &frame, const QList<QRect> &areas);

// Replaces the screen's area, for tests (an offscreen screen has no task
// bar); an empty function puts the real one back.
void setScreenAreaHook(std::function<QRect()> hook);

}  // namespace dez4
