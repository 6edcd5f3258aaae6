/*
 * Tries each combination of candidate edges, drops parts that are too small or touch a simulator
 * window, and keeps the one where the window gets the most area. Two windows give 3 edges per
 * side, so 81 combinations.
 */
#include "editor/editor_placement.h"

#include <algorithm>

namespace dez4 {

QRect editorPlacement(const QRect &screen, const QList<QRect> &simulator, const QSize &wanted,
                      const QSize &least) {
  QList<int> lefts{screen.left()}, rights{screen.right()}, tops{screen.top()}, bottoms{screen.bottom()};
  for (const QRect &w : simulator) {
    // QRect edges are inclusive: a window at x 0, 400 wide, has right() 399, so the free part
    // starts at 400.
    lefts << w.right() + 1;
    rights << w.left() - 1;
    tops << w.bottom() + 1;
    bottoms << w.top() - 1;
  }
  QRect best;
  qint64 bestArea = 0;
  for (const int left : lefts)
    for (const int right : rights)
      for (const int top : tops)
        for (const int bottom : bottoms) {
          const QRect part = QRect(QPoint(left, top), QPoint(right, bottom)).intersected(screen);
          if (part.isEmpty() || part.width() < least.width() || part.height() < least.height()) continue;
          if (std::any_of(simulator.begin(), simulator.end(),
                          [&](const QRect &w) { return w.intersects(part); }))
            continue;
          const QSize taken = wanted.boundedTo(part.size());
          // Scores the size taken, not the free part.
          const qint64 area = qint64(taken.width()) * taken.height();
          if (area > bestArea) {
            bestArea = area;
            best = QRect(part.topLeft(), taken);
          }
        }
  if (bestArea > 0) return best;
  return QRect(screen.topLeft(), wanted.boundedTo(screen.size()));
}

}  // namespace dez4
