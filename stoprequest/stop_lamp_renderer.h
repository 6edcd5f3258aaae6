#pragma once

// The とまります lamp as a picture: a dark bezel around a face that glows red
// with white letters when lit, and shows its letters only faintly, as an
// unlit lamp's printed film does, when out. Drawn without a window, so that
// tests read it pixel by pixel and the board window only blits it.

#include <QImage>
#include <QSize>

namespace dez4 {

class StopLampRenderer {
 public:
  // The lamp's size on the board.
  static constexpr QSize kSize{126, 24};

  // The lamp lit or out, at the given size; transparent outside its rounded outline.
  static QImage draw(bool lit, QSize size = kSize);

  // The face's centre colour, for the tests and the passenger page.
  static QRgb faceColor(bool lit);
};

}  // namespace dez4
