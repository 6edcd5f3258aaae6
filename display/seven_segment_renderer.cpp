#include "display/seven_segment_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/twips.h"

namespace dez4 {

namespace {

using S = SevenSegmentRenderer;

// Which segment every pixel of a cell belongs to. The bars meet in the
// corners along diagonals that stay unlit, which gives each bar pointed ends
// and leaves a thin gap between neighbours, as on a real display.
class CellMask {
 public:
  CellMask(QSize cell, DegitFace face, bool bold);
  std::uint8_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return owner_[std::size_t(y * w_ + x)];
  }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  std::uint8_t unslanted(int x, int y) const;

  int w_, h_;
  int left_, right_, top_, bottom_, middle_, thickness_;
  bool squareEnds_;
  std::vector<std::uint8_t> owner_;
};

CellMask::CellMask(QSize cell, DegitFace face, bool bold) : w_(cell.width()), h_(cell.height()) {
  const bool slanted = face == DegitFace::M_DegitB;
  squareEnds_ = face == DegitFace::M_DegitC;
  // The box sits one pixel left of the cell's middle, leaving the right
  // margin room for the dot.
  const int side = int(std::lround(w_ * 0.14)) + (slanted ? 1 : 0);
  const int margin = std::max(1, int(std::lround(h_ * 0.09)));
  left_ = std::max(0, side - 1);
  right_ = w_ - side - 1;
  // Characters are drawn one pixel above the cell, so the box starts one
  // pixel lower to come out centred.
  top_ = margin + 1;
  bottom_ = h_ - margin + 1;
  const double weight = squareEnds_ ? (bold ? 0.10 : 0.06) : (bold ? 0.17 : 0.12);
  thickness_ = std::max(1, int(std::lround(w_ * weight)));
  middle_ = (top_ + bottom_ - thickness_) / 2;

  owner_.assign(std::size_t(w_ * h_), 0);
  // Italic digits lean right about the middle bar, one row band at a time.
  const double centre = middle_ + (thickness_ - 1) / 2.0;
  for (int y = 0; y < h_; ++y) {
    const int offset = slanted ? int(std::lround(0.14 * (centre - y))) : 0;
    for (int x = 0; x < w_; ++x) owner_[std::size_t(y * w_ + x)] = unslanted(x - offset, y);
  }
  // The dot sits in the right margin at the foot of the digit.
  const int dot = std::max(1, std::min(thickness_, w_ - right_ - 1));
  for (int y = bottom_ - dot; y < bottom_; ++y)
    for (int x = w_ - dot; x < w_; ++x)
      if (y >= 0 && y < h_ && owner_[std::size_t(y * w_ + x)] == 0) owner_[std::size_t(y * w_ + x)] = S::Dot;
  // Where slanting brought two segments side by side, part them.
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const std::uint8_t s = at(x, y), right = at(x + 1, y), below = at(x, y + 1);
      if (s && ((right && right != s) || (below && below != s))) owner_[std::size_t(y * w_ + x)] = 0;
    }
}

std::uint8_t CellMask::unslanted(int x, int y) const {
  const int t = thickness_;
  if (x < left_ || x >= right_ || y < top_ || y >= bottom_) return 0;
  const bool leftBand = x < left_ + t, rightBand = x >= right_ - t;
  const bool topBand = y < top_ + t, bottomBand = y >= bottom_ - t;
  const bool middleBand = y >= middle_ && y < middle_ + t;
  const bool upper = y < middle_;
  const bool sideBand = leftBand || rightBand;
  if (!sideBand) {
    if (topBand) return S::A;
    if (middleBand) return S::G;
    if (bottomBand) return S::D;
    return 0;
  }
  if (!topBand && !middleBand && !bottomBand) {
    if (leftBand) return upper ? S::F : S::E;
    return upper ? S::B : S::C;
  }
  if (squareEnds_) return 0;
  // u: pixels in from the outer side; v: pixels in from the outer top or
  // bottom edge, or off the middle bar's centre line.
  const int u = leftBand ? x - left_ : right_ - 1 - x;
  if (topBand || bottomBand) {
    const int v = topBand ? y - top_ : bottom_ - 1 - y;
    const std::uint8_t across = topBand ? S::A : S::D;
    if (u > v) return across;
    if (v > u) return leftBand ? (topBand ? S::F : S::E) : (topBand ? S::B : S::C);
    return 0;
  }
  // The middle bar's pointed end between the upper and the lower bar.
  const double offCentre = y - middle_ - (t - 1) / 2.0;
  const double dv = std::fabs(offCentre);
  if (u > dv + 1) return S::G;
  if (dv > u + 0.5) return leftBand ? (offCentre < 0 ? S::F : S::E) : (offCentre < 0 ? S::B : S::C);
  return 0;
}

const CellMask &maskFor(QSize cell, DegitFace face, bool bold) {
  // Masks are few (four sizes, three faces) and drawing runs on one thread.
  static std::map<std::tuple<int, int, int, bool>, CellMask> masks;
  const auto key = std::make_tuple(cell.width(), cell.height(), int(face), bold);
  auto it = masks.find(key);
  if (it == masks.end()) it = masks.emplace(key, CellMask(cell, face, bold)).first;
  return it->second;
}

}  // namespace

DegitFace SevenSegmentRenderer::faceFor(int degitStyle) {
  if (degitStyle == 1) return DegitFace::M_DegitB;
  if (degitStyle == 2) return DegitFace::M_DegitC;
  return DegitFace::M_DegitA;
}

std::uint8_t SevenSegmentRenderer::segmentsOf(QChar c) {
  static constexpr std::uint8_t digits[10] = {A | B | C | D | E | F, B | C,         A | B | D | E | G,
                                              A | B | C | D | G,     B | C | F | G, A | C | D | F | G,
                                              A | C | D | E | F | G, A | B | C,     A | B | C | D | E | F | G,
                                              A | B | C | D | F | G};
  if (c >= u'0' && c <= u'9') return digits[c.unicode() - u'0'];
  if (c == u'-') return G;
  if (c == u'.') return Dot;
  return 0;
}

QSize SevenSegmentRenderer::cellTwips(int degitSize) {
  switch (degitSize) {
    case 1:
      return {255, 390};
    case 2:
      return {285, 435};
    case 3:
      return {165, 225};
    default:
      return {195, 300};
  }
}

QSize SevenSegmentRenderer::cellPixels(int degitSize) {
  const QSize t = cellTwips(degitSize);
  return twipsSize(t.width(), t.height());
}

int SevenSegmentRenderer::textWidth(const QString &text, int degitSize, int characterExtra) {
  return int(text.size()) * (cellPixels(degitSize).width() + characterExtra);
}

std::uint8_t SevenSegmentRenderer::segmentAt(QSize cell, DegitFace face, bool bold, QPoint pixel) {
  return maskFor(cell, face, bold).at(pixel.x(), pixel.y());
}

void SevenSegmentRenderer::drawCharacter(QImage &image, int x, int y, QSize cell, QChar character,
                                         DegitFace face, bool bold, QRgb color) {
  const std::uint8_t lit = segmentsOf(character);
  if (lit == 0) return;
  const CellMask &mask = maskFor(cell, face, bold);
  for (int row = 0; row < mask.height(); ++row) {
    const int iy = y + row;
    if (iy < 0 || iy >= image.height()) continue;
    QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(iy));
    for (int col = 0; col < mask.width(); ++col) {
      const int ix = x + col;
      if (ix >= 0 && ix < image.width() && (mask.at(col, row) & lit)) line[ix] = color;
    }
  }
}

QImage SevenSegmentRenderer::render(const DegitDrawing &drawing) {
  QImage image(drawing.size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(toQColor(drawing.backColor));
  const QSize cell = cellPixels(drawing.degitSize);
  const DegitFace face = faceFor(drawing.degitStyle);
  const int advance = cell.width() + drawing.characterExtra;
  const QRgb unlit = toQRgb(drawing.baseForeColor);
  for (int k = 0; k < drawing.keta && k * advance < image.width(); ++k)
    drawCharacter(image, k * advance, -1, cell, u'8', face, drawing.bold, unlit);
  const QRgb lit = toQRgb(drawing.degitForeColor);
  const int x = image.width() - textWidth(drawing.shown, drawing.degitSize, drawing.characterExtra);
  for (int i = 0; i < drawing.shown.size(); ++i)
    drawCharacter(image, x + i * advance, -1, cell, drawing.shown[i], face, drawing.bold, lit);
  return image;
}

}  // namespace dez4
