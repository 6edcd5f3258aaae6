#pragma once

#include <QRegion>

namespace dez4 {

// The region of a rectangle (0, 0)-(right, bottom) whose corners are cut by
// ellipses of the given width and height, pixel by pixel: a pixel belongs to
// it when its centre lies inside the rounded outline.
QRegion roundRectRegion(int right, int bottom, int ellipseWidth, int ellipseHeight);

}  // namespace dez4
