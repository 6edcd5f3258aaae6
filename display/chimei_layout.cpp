#include "display/chimei_layout.h"

#include <algorithm>

#include "platform/cp932.h"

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
constexpr int kMostPieces = (1 << 30) / kChimeiCellWidth;

}  // namespace

QString ChimeiLayout::piece(int index) const {
  // The same text as the support library's MidB_ASCII(name, 2 index + 1, 2),
  // without converting the whole name again for every piece.
  return fromCp932(bytes.mid(2 * qsizetype(index), 2));
}

void ChimeiLayout::piecesWithin(int left, int width, int *first, int *end) const {
  const int count = pieceCount();
  if (step <= 0) {
    // A single piece, or none.
    const bool within = count > 0 && x0 < left + width && x0 + kChimeiCellWidth > left;
    *first = 0;
    *end = within ? count : 0;
    return;
  }
  // Piece i covers [x0 + step i, x0 + step i + 54); every step is at least a cell wide.
  auto floorDiv = [](int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); };
  *first = std::clamp(floorDiv(left - x0 - kChimeiCellWidth, step) + 1, 0, count);
  *end = std::clamp(floorDiv(left + width - x0 - 1, step) + 1, *first, count);
}

QStringList chimeiPieces(const QString &text) {
  const ChimeiLayout layout = layOutChimei(text, false);
  QStringList pieces;
  for (int i = 0; i < layout.pieceCount(); ++i) pieces.append(layout.piece(i));
  return pieces;
}

ChimeiLayout layOutChimei(const QString &text, bool withPrefix) {
  ChimeiLayout layout;
  layout.bytes = toCp932(text);
  // Past this the strip's pixels would not be counted in an int; a name that
  // long (20 million characters) never scrolls that far anyway.
  layout.bytes.truncate(2 * qsizetype(kMostPieces));
  // The table row is chosen by the number of pieces actually drawn, so that a
  // one-byte last piece gets a cell of its own instead of landing on top of
  // its neighbour or beyond the strip's end.
  const int count = layout.pieceCount();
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
