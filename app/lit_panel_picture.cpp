/*
 * Brightens a picture by multiplying every pixel's red, green and blue by the gains of the chosen
 * state, then by a glow that follows a parabola over the rows. Work is done on an RGB32 copy, so
 * the caller's picture stays unchanged.
 */
#include "app/lit_panel_picture.h"

#include <algorithm>
#include <cmath>

namespace dez4 {

namespace {

struct Light {
  double red, green, blue;  // gain of each channel
  double glow;              // extra gain at the middle row
};

constexpr Light kOn1{1.10, 1.07, 0.96, 0.05};
constexpr Light kOn2{1.14, 1.15, 1.18, 0.07};

int lightChannel(int value, double gain) { return std::clamp(int(std::lround(value * gain)), 0, 255); }

}  // namespace

QImage LitPanelPicture::lit(const QImage &picture, int state) {
  if (state != 1 && state != 2) return picture;
  const Light &light = state == 1 ? kOn1 : kOn2;
  QImage out = picture.convertToFormat(QImage::Format_RGB32);
  const int height = out.height();
  for (int y = 0; y < height; ++y) {
    // 0 at the top and bottom edges, 1 in the middle.
    const double middle = height > 1 ? 1.0 - std::pow(2.0 * y / (height - 1) - 1.0, 2) : 1.0;
    const double gain = 1.0 + light.glow * middle;
    auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb c = line[x];
      line[x] = qRgb(lightChannel(qRed(c), light.red * gain), lightChannel(qGreen(c), light.green * gain),
                     lightChannel(qBlue(c), light.blue * gain));
    }
  }
  return out;
}

QString LitPanelPicture::fileName(int state) { return QStringLiteral("panel-on%1.bmp").arg(state); }

}  // namespace dez4
