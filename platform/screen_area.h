#pragma once

#include <QRect>
#include <functional>

class QScreen;

namespace dez4 {

// The part of a screen that windows may take: the screen less its task bars
// and panels. The primary screen without one named; an empty rectangle when
// there is no screen at all.
QRect availableScreenArea(const QScreen *screen = nullptr);

// Replaces the screen's area, for tests (an offscreen screen has no task
// bar); an empty function puts the real one back.
void setScreenAreaHook(std::function<QRect()> hook);

}  // namespace dez4
