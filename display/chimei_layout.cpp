#include "display/chimei_layout.h"

#include <algorithm>

#include "platform/support_library.h"

namespace dez4 {

namespace {

struct Spacing {
  int x0;
  int step;
};

// First position and step by the number of pieces, index = pieces (capped at 8).
constexpr Spacing kPlain[] = {{0, 0},   {188, 0}, {81, 216}, {54, 135}, {27, 108},
                              {27, 81}, {0, 75},  {0, 62},   {0, 54}};
// Behind the prefix the pieces start at 108, after its two cells.
constexpr Spacing kPrefixed[] = {{0, 0},    {242, 0},  {162, 162}, {135, 108}, {135, 71},
                                 {108, 67}, {108, 54}, {108, 54},  {108, 54}};

// A line of eight cells: more than eight cells (prefix included) scroll.
constexpr int kCellsOnLine = kChimeiLineWidth / kChimeiCellWidth;
constexpr int kPrefixCells = 2;

}  // namespace

QStringList chimeiPieces(const QString &text) {
  QStringList pieces;
  const int bytes = LenB_ASCII(text);
  for (int first = 1; first <= bytes; first += 2) pieces.append(MidB_ASCII(text, first, 2));
  return pieces;
}

ChimeiLayout layOutChimei(const QString &text, bool withPrefix) {
  ChimeiLayout layout;
  layout.pieces = chimeiPieces(text);
  // The table row is chosen by the number of pieces actually drawn, so that a
  // one-byte last piece gets a cell of its own instead of landing on top of
  // its neighbour or beyond the strip's end.
  const int count = int(layout.pieces.size());
  const int row = std::min(count, 8);
  const Spacing spacing = withPrefix ? kPrefixed[row] : kPlain[row];
  layout.x0 = spacing.x0;
  layout.step = spacing.step;
  const int cells = count + (withPrefix && count > 0 ? kPrefixCells : 0);
  layout.scrolls = cells > kCellsOnLine;
  layout.stripWidth = std::max(kChimeiLineWidth, kChimeiCellWidth * cells);
  return layout;
}

}  // namespace dez4
