/*
 * Paints the panel picture in code, once for each printed prefix, and keeps the result. The board
 * and its frame go first, then the stop-name window, the printed texts and the forty digit boxes,
 * each painted over what is there. Places are kept in twips and turned into pixels through shared
 * helpers, so the captions follow the digit boxes and the reported prefix area is the one the text
 * is drawn in.
 */
#include "app/built_in_panel_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "platform/font_mapping.h"
#include "platform/twips.h"

namespace dez4 {

namespace {

const QColor kBoard(214, 214, 210);
const QColor kHighlight(246, 246, 242);
const QColor kShadow(150, 150, 146);
const QColor kGroove(128, 128, 124);
const QColor kWindowFill(58, 58, 58);
const QColor kInk(16, 16, 16);
const QColor kBoxFill(0x80, 0x80, 0x80);  // the digit element's own background
const QColor kUnlitSegment(0x96, 0x96, 0x96);
const QColor kBoxShadow(64, 64, 64);
const QColor kBoxLight(236, 236, 232);

// Where the board places its elements, in twips.
const QRect kStopNameLine = twipsRect(1965, 435, 6480, 840);
// Listed one by one because the rows are not evenly spaced: the steps are 675, 675 and 690 twips.
constexpr int kSlotTops[] = {1995, 2670, 3345, 4035};
constexpr int kLabelRowTop = 1740;
constexpr int kLabelHeight = 240;
constexpr int kCellsPerSlot = 3;

// Columns repeat every 795 twips and are 765 wide, which leaves 30 between neighbours; column 9
// starts at 1065 + 795 * 9 = 8220.
QRect slotDigits(int row, int column) { return twipsRect(1065 + 795 * column, kSlotTops[row], 765, 390); }

// An etched line: a dark line with a light one just below and right of it.
void drawGroove(QPainter &p, const QRectF &rect, double radius) {
  p.setBrush(Qt::NoBrush);
  // The light line goes first, so that the dark one stays whole where the two cross.
  p.setPen(QPen(kHighlight, 1));
  p.drawRoundedRect(rect.translated(1, 1), radius, radius);
  p.setPen(QPen(kGroove, 1));
  p.drawRoundedRect(rect, radius, radius);
}

void drawBoardAndFrame(QPainter &p) {
  p.fillRect(0, 0, BuiltInPanelPicture::kWidth, BuiltInPanelPicture::kHeight, kBoard);
  // With antialiasing on, a 1-pixel pen is sharp only when it runs through pixel centres, hence
  // the halves in the rectangles below: 0.5 + 620 = 620.5 is the centre of the last column.
  p.setRenderHint(QPainter::Antialiasing, true);
  // The board's edge catches the light at the top and left.
  const QRectF edge(0.5, 0.5, BuiltInPanelPicture::kWidth - 1, BuiltInPanelPicture::kHeight - 1);
  p.setPen(QPen(kShadow, 1));
  p.drawRoundedRect(edge, 6, 6);
  p.setPen(QPen(kHighlight, 1));
  p.drawRoundedRect(edge.adjusted(1, 1, -1, -1), 5, 5);
  // The size is 10 less, not 9, to leave room for the light line: the dark one runs from column 4
  // to 615 and the light one ends at 616, so four columns stay free on both sides.
  drawGroove(p, QRectF(4.5, 4.5, BuiltInPanelPicture::kWidth - 10, BuiltInPanelPicture::kHeight - 10), 7);
  p.setRenderHint(QPainter::Antialiasing, false);
}

// The window of the stop-name line, sunk into the board.
void drawStopNameWindow(QPainter &p) {
  const QRect border = kStopNameLine.adjusted(-2, -2, 2, 2);
  const QRect bevel = border.adjusted(-1, -1, 1, 1);
  p.setPen(kShadow);
  p.drawLine(bevel.topLeft(), bevel.topRight());
  p.drawLine(bevel.topLeft(), bevel.bottomLeft());
  p.setPen(kHighlight);
  p.drawLine(bevel.bottomLeft(), bevel.bottomRight());
  p.drawLine(bevel.topRight(), bevel.bottomRight());
  // The black is filled first and the window over it, which leaves a black rim 2 pixels wide
  // around the line.
  p.fillRect(border, Qt::black);
  p.fillRect(kStopNameLine, kWindowFill);
}

void drawText(QPainter &p, const QRect &rect, int flags, const QFont &font, const QString &text) {
  p.setFont(font);
  p.setPen(kInk);
  p.drawText(rect, flags, text);
}

// Used both for drawing the prefix and for telling callers where it is, so the two can't drift
// apart.
QRect printedPrefixRect() {
  const QRect line = kStopNameLine;
  // The width takes off the 2-pixel rim, the left margin of 12 and a gap of 6. For a line starting
  // at pixel 131 it is 111, so the area ends just before pixel 123 and the rim starts at 129.
  return QRect(12, line.top() - 4, line.left() - 2 - 12 - 6, line.height() + 8);
}

void drawPrintedTexts(QPainter &p, const QString &prefix) {
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QRect line = kStopNameLine;
  drawText(p, printedPrefixRect(), Qt::AlignCenter, systemFont(QStringLiteral("ＭＳ ゴシック"), 30, true),
           prefix);
  // bottom() is the line's last row; the rim takes the next two and the bevel the third, so + 5
  // leaves one clear row above the note. The extra 2 in the width lines the text up with the rim's
  // right edge.
  drawText(p, QRect(line.left(), line.bottom() + 5, line.width() + 2, 14), Qt::AlignRight | Qt::AlignVCenter,
           systemFont(QStringLiteral("ＭＳ ゴシック"), 9),
           QStringLiteral("小児は半額、ただし5円は10円に切り上げ"));

  const int captionLeft = 8;
  const int captionWidth = slotDigits(0, 0).left() - 3 - captionLeft;
  const int labelTop = twipsToPixels(kLabelRowTop);
  drawText(p, QRect(captionLeft, labelTop, captionWidth, twipsToPixels(kLabelHeight)), Qt::AlignCenter,
           systemFont(QStringLiteral("ＭＳ ゴシック"), 9.75, true), QStringLiteral("整理券"));

  // "運" beside the upper two rows of digits, "賃" beside the lower two.
  const QFont big = systemFont(QStringLiteral("ＭＳ 明朝"), 27, true);
  const int top = slotDigits(0, 0).top();
  const int bottom = slotDigits(3, 0).bottom();
  // The division may drop a pixel; the lower half is given bottom - top - half, so nothing is
  // lost.
  const int half = (bottom - top) / 2;
  drawText(p, QRect(captionLeft, top, captionWidth, half), Qt::AlignCenter, big, QStringLiteral("運"));
  drawText(p, QRect(captionLeft, top + half, captionWidth, bottom - top - half), Qt::AlignCenter, big,
           QStringLiteral("賃"));
}

// The seven segments of one cell, all unlit.
void drawUnlitEight(QPainter &p, const QRectF &cell) {
  const double t = 2.6;  // segment thickness
  const double x0 = cell.left() + 2.5, x1 = cell.right() - 2.5;
  const double y0 = cell.top() + 3, y2 = cell.bottom() - 3, y1 = (y0 + y2) / 2;
  const double h = t / 2;
  // A bar is a hexagon with pointed ends. The tips stop 1 pixel short of the corner where two bars
  // would meet, which leaves a slanted gap of about 1.4 pixels between them. Pen and brush are the
  // caller's.
  auto horizontal = [&](double y) {
    return QPolygonF({{x0 + 1, y},
                      {x0 + 1 + h, y - h},
                      {x1 - 1 - h, y - h},
                      {x1 - 1, y},
                      {x1 - 1 - h, y + h},
                      {x0 + 1 + h, y + h}});
  };
  auto vertical = [&](double x, double ya, double yb) {
    return QPolygonF({{x, ya + 1},
                      {x + h, ya + 1 + h},
                      {x + h, yb - 1 - h},
                      {x, yb - 1},
                      {x - h, yb - 1 - h},
                      {x - h, ya + 1 + h}});
  };
  const QPolygonF segments[] = {horizontal(y0),       horizontal(y1),       horizontal(y2),
                                vertical(x0, y0, y1), vertical(x1, y0, y1), vertical(x0, y1, y2),
                                vertical(x1, y1, y2)};
  for (const QPolygonF &segment : segments) p.drawPolygon(segment);
}

void drawSlotBoxes(QPainter &p) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 10; ++column) {
      const QRect digits = slotDigits(row, column);
      const QRect box = digits.adjusted(-1, -1, 1, 1);
      // Set again for each box, since the segments of the box before left antialiasing on; the
      // straight edges need it off to stay sharp.
      p.setRenderHint(QPainter::Antialiasing, false);
      p.fillRect(box, kBoxFill);
      // Sunk into the board: dark above and left, light below and right.
      p.setPen(kBoxShadow);
      p.drawLine(box.topLeft(), box.topRight());
      p.drawLine(box.topLeft(), box.bottomLeft());
      p.setPen(kBoxLight);
      // Both light lines start one pixel in, so the dark ends at the bottom left and top right
      // corners are not painted over.
      p.drawLine(box.bottomLeft() + QPoint(1, 0), box.bottomRight());
      p.drawLine(box.topRight() + QPoint(0, 1), box.bottomRight());

      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(Qt::NoPen);
      p.setBrush(kUnlitSegment);
      // Kept as a fraction, so that a width not divisible by three doesn't push the cells to one
      // side.
      const double cellWidth = double(digits.width()) / kCellsPerSlot;
      for (int cell = 0; cell < kCellsPerSlot; ++cell)
        drawUnlitEight(p, QRectF(digits.left() + cell * cellWidth, digits.top(), cellWidth, digits.height()));
    }
  }
  p.setRenderHint(QPainter::Antialiasing, false);
}

// A new QImage holds undefined pixels, so drawBoardAndFrame must come first: it fills the whole
// area.
QImage draw(const QString &prefix) {
  QImage image(BuiltInPanelPicture::kWidth, BuiltInPanelPicture::kHeight, QImage::Format_RGB32);
  QPainter p(&image);
  drawBoardAndFrame(p);
  drawStopNameWindow(p);
  drawPrintedTexts(p, prefix);
  drawSlotBoxes(p);
  return image;
}

}  // namespace

QImage BuiltInPanelPicture::image() {
  // Drawn at the first call, which needs the application object to exist because text is painted.
  // Callers get an implicitly shared copy: cheap to return, and painting on it leaves the kept
  // picture as it is.
  static const QImage picture = draw(QStringLiteral("次は"));
  return picture;
}

QImage BuiltInPanelPicture::englishImage() {
  static const QImage picture = draw(QStringLiteral("Next"));
  return picture;
}

QRect BuiltInPanelPicture::printedPrefixArea() { return printedPrefixRect(); }

}  // namespace dez4
