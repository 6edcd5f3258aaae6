#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

#include "platform/ole_color.h"

namespace dez4 {

// The three digit faces. "M_DegitA" has classic hexagonal segments,
// "M_DegitB" the same segments slanted, "M_DegitC" thin square-ended bars.
enum class DegitFace { M_DegitA, M_DegitB, M_DegitC };

// Everything one drawing pass of a digit element needs.
struct DegitDrawing {
  QSize size;          // the element in pixels
  int keta = 4;        // cells of the unlit pattern
  int degitSize = 0;   // cell size, see SevenSegmentRenderer::cellTwips
  int degitStyle = 0;  // face: 1 is M_DegitB, 2 M_DegitC, any other M_DegitA
  bool bold = true;
  int characterExtra = 0;  // pixels added after every character
  OleColor backColor = 0x808080;
  OleColor baseForeColor = 0x969696;
  OleColor degitForeColor = 0x72D2F8;
  QString shown;  // the lit characters, right-aligned
};

// Draws seven-segment characters pixel by pixel, without smoothing, so that
// the bars stay crisp at the small cell sizes. Every character takes one
// cell: the digits, "-" (the middle bar), "." (a dot at the foot of the cell's
// right edge) and the blank, which lights nothing; any other character lights
// nothing either.
class SevenSegmentRenderer {
 public:
  // Segment bits: a top, b upper right, c lower right, d bottom, e lower
  // left, f upper left, g middle, and the dot.
  enum Segment : std::uint8_t { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64, Dot = 128 };

  static DegitFace faceFor(int degitStyle);
  static std::uint8_t segmentsOf(QChar character);

  // Cell size by DegitSize in twips (any value other than 1 to 3 counts as 0)
  // and in pixels.
  static QSize cellTwips(int degitSize);
  static QSize cellPixels(int degitSize);

  // Width of a text in pixels: one cell and the extra spacing per character.
  static int textWidth(const QString &text, int degitSize, int characterExtra);

  // Cleared to the back colour, Keta unlit "8"s from the left edge, then the
  // lit text ending at the right edge; both one pixel above the top edge.
  static QImage render(const DegitDrawing &drawing);

  // One character in the cell whose top-left corner is at (x, y) of the image
  // (which must be 32 bits per pixel); parts outside the image are left out.
  static void drawCharacter(QImage &image, int x, int y, QSize cell, QChar character, DegitFace face,
                            bool bold, QRgb color);

  // The segment (a Segment bit, or 0) that a pixel of a cell belongs to.
  static std::uint8_t segmentAt(QSize cell, DegitFace face, bool bold, QPoint pixel);
};

}  // namespace dez4
