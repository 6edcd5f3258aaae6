#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace dez4 {

// The layout is designed in twips at 96 dpi: 15 twips are one pixel.
constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
  // Rounds half away from zero, so 1057 twips (70.47 px) give 70 and 7.5 px give 8.
  return twips >= 0 ? (twips * 2 + kTwipsPerPixel) / (2 * kTwipsPerPixel)
                    : -((-twips * 2 + kTwipsPerPixel) / (2 * kTwipsPerPixel));
}

constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// A position in twips of a real pixel position, rounded to a whole twip with
// ties going to the even neighbour (the settings file stores whole twips).
inline int pixelsToWholeTwips(double pixels) {
  return int(std::nearbyint(pixels * kTwipsPerPixel));
}

inline QRect twipsRect(int left, int top, int width, int height) {
  return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

inline QSize twipsSize(int width, int height) {
  return QSize(twipsToPixels(width), twipsToPixels(height));
}

}  // namespace dez4
