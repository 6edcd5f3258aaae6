/*
 * Checks the seven-segment drawing against the renderer's own geometry. segmentAt gives a bit mask
 * for one pixel of a cell, with bits 0 to 6 for bars a to g and the top bit for the dot, and
 * render paints a whole text. The picture sits one pixel higher than the geometry, so a test that
 * compares the two looks up row y + 1 for image row y. Sizes run from 0 to 3 and styles from 0 to
 * 2, one style for each face.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>

#include "display/seven_segment_renderer.h"

namespace dez4 {
namespace {

using R = SevenSegmentRenderer;

constexpr DegitFace kFaces[] = {DegitFace::M_DegitA, DegitFace::M_DegitB, DegitFace::M_DegitC};

TEST(SevenSegmentCells, sizeTableInTwipsAndPixels) {
  EXPECT_EQ(R::cellTwips(0), QSize(195, 300));
  EXPECT_EQ(R::cellTwips(1), QSize(255, 390));
  EXPECT_EQ(R::cellTwips(2), QSize(285, 435));
  EXPECT_EQ(R::cellTwips(3), QSize(165, 225));
  // An unknown size number gets the measures of size 0, just as an unknown style further down gets
  // the first face.
  EXPECT_EQ(R::cellTwips(7), QSize(195, 300));
  EXPECT_EQ(R::cellPixels(1), QSize(17, 26));
  EXPECT_EQ(R::cellPixels(3), QSize(11, 15));
  // Three characters of 17 pixels each; the blank takes a full cell like the others.
  EXPECT_EQ(R::textWidth(QStringLiteral("-1 "), 1, 0), 51);
  EXPECT_EQ(R::faceFor(1), DegitFace::M_DegitB);
  EXPECT_EQ(R::faceFor(2), DegitFace::M_DegitC);
  EXPECT_EQ(R::faceFor(-3), DegitFace::M_DegitA);
}

// Every face at every size has all seven bars and the dot, and no two bars
// touch: neighbouring bars are always parted by an unlit pixel.
TEST(SevenSegmentCells, everyBarPresentAndApartFromItsNeighbours) {
  for (int size = 0; size < 4; ++size) {
    const QSize cell = R::cellPixels(size);
    for (DegitFace face : kFaces) {
      std::uint8_t seen = 0;
      for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
          const std::uint8_t s = R::segmentAt(cell, face, true, {x, y});
          seen |= s;
          // At the last column and row this asks one pixel outside the cell, which must answer
          // with no bar or the same bar. Looking right and down is enough, since a left or upper
          // neighbour has already made the same comparison from its side.
          const std::uint8_t right = R::segmentAt(cell, face, true, {x + 1, y});
          const std::uint8_t below = R::segmentAt(cell, face, true, {x, y + 1});
          const bool apart = !s || ((!right || right == s) && (!below || below == s));
          EXPECT_TRUE(apart) << "size " << size << " face " << int(face) << " at " << x << "," << y;
        }
      }
      // All eight bits were met somewhere in the cell, so no bar vanishes at the smallest size.
      EXPECT_EQ(seen, 0xFF) << "size " << size << " face " << int(face);
    }
  }
}

TEST(SevenSegmentCells, threeFacesLookDifferent) {
  // Equal pictures fall together in a set, so a count of 3 means that the three differ pairwise.
  QSet<QByteArray> pictures;
  for (int style = 0; style < 3; ++style) {
    const QImage image =
        R::render({.size = {51, 26}, .keta = 3, .degitSize = 1, .degitStyle = style, .shown = "8"});
    pictures.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
  }
  EXPECT_EQ(pictures.size(), 3);
}

TEST(SevenSegmentCells, charactersWithoutSegmentsLightNothing) {
  const DegitDrawing blank{.size = {51, 26}, .keta = 3, .degitSize = 1, .shown = "   "};
  DegitDrawing other = blank;
  // As long as the blank text, so the two drawings can differ only by what the characters light.
  other.shown = QStringLiteral("A:x");
  EXPECT_EQ(R::render(other), R::render(blank));
}

TEST(SevenSegmentCells, drawnOnePixelAboveTheCell) {
  const QSize cell = R::cellPixels(1);
  const QImage image = R::render({.size = cell, .keta = 1, .degitSize = 1, .shown = "8"});
  const QRgb lit = toQRgb(0x72D2F8);
  // Row 0 of the geometry falls above the image, and the last image row has no geometry row to
  // compare with, so the loop stops one short. The dot is masked out because "8" does not light
  // it.
  for (int y = 0; y + 1 < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x)
      EXPECT_EQ(image.pixel(x, y) == lit,
                (R::segmentAt(cell, DegitFace::M_DegitA, true, {x, y + 1}) & ~R::Dot) != 0)
          << x << "," << y;
}

// The bars a seven-segment digit lights, written by hand from the look of
// such a digit: a top, b upper right, c lower right, d bottom, e lower left,
// f upper left, g middle.
TEST(SevenSegmentCells, everyDigitLightsItsOwnBars) {
  const struct {
    char character;
    const char *bars;
  } table[] = {
      {'0', "abcdef"}, {'1', "bc"},     {'2', "abdeg"}, {'3', "abcdg"},   {'4', "bcfg"},  {'5', "acdfg"},
      {'6', "acdefg"}, {'7', "abc"},    {'8', "abcdefg"}, {'9', "abcdfg"}, {'-', "g"},
  };
  const QRgb lit = toQRgb(0x72D2F8);
  for (int size = 0; size < 4; ++size) {
    const QSize cell = R::cellPixels(size);
    for (int style = 0; style < 3; ++style) {
      for (const auto &t : table) {
        // The number of cells is 0 here, yet the character is still lit: the lit bars follow the
        // text alone.
        const QImage image = R::render(
            {.size = cell, .keta = 0, .degitSize = size, .degitStyle = style, .shown = QString(QChar(t.character))});
        // The bars whose pixels are lit; the cell is drawn one pixel high.
        QString shown;
        for (int y = 0; y + 1 < cell.height(); ++y)
          for (int x = 0; x < cell.width(); ++x) {
            if (image.pixel(x, y) != lit) continue;
            // Turns a lit pixel back into its letter: mask 4 is bit 2, which is bar c. Each letter
            // is taken once, however many pixels the bar has.
            const std::uint8_t bar = R::segmentAt(cell, R::faceFor(style), true, {x, y + 1});
            for (int b = 0; b < 7; ++b)
              if (bar == (1 << b) && !shown.contains(QChar(u'a' + b))) shown += QChar(u'a' + b);
          }
        // Bars are met from top to bottom, so f can come before b or c; sorting makes the order
        // that of the table.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, QString::fromLatin1(t.bars))
            << "'" << t.character << "' size " << size << " style " << style;
      }
    }
  }
}

}  // namespace
}  // namespace dez4
