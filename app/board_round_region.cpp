#include "app/board_round_region.h"

#include <QRect>
#include <algorithm>
#include <cmath>

namespace dez4 {

namespace {

// Pixels cut off at the side of a row that runs through a corner ellipse.
int cornerInset(int y, int bottom, double a, double b) {
  const double centreY = y + 0.5;
  double dy;
  if (centreY < b)
    dy = b - centreY;
  else if (centreY > bottom - b)
    dy = centreY - (bottom - b);
  else
    return 0;
  if (dy >= b) return int(std::ceil(a));
  const double dx = a * std::sqrt(1.0 - (dy / b) * (dy / b));
  return std::max(0, int(std::ceil(a - dx - 0.5)));
}

}  // namespace

QRegion roundRectRegion(int right, int bottom, int ellipseWidth, int ellipseHeight) {
  QRegion region;
  if (right <= 0 || bottom <= 0) return region;
  const double a = std::min(ellipseWidth, right) / 2.0;
  const double b = std::min(ellipseHeight, bottom) / 2.0;
  int bandTop = 0;
  int bandInset = cornerInset(0, bottom, a, b);
  // Rows with the same inset form one rectangle.
  for (int y = 1; y <= bottom; ++y) {
    const int inset = y < bottom ? cornerInset(y, bottom, a, b) : -1;
    if (inset == bandInset) continue;
    if (right - 2 * bandInset > 0) region += QRect(bandInset, bandTop, right - 2 * bandInset, y - bandTop);
    bandTop = y;
    bandInset = inset;
  }
  return region;
}

}  // namespace dez4
