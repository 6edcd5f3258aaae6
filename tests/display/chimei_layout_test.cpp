/*
 * Checks where the pieces of a name stand and how wide a strip they need. Two tables, without and
 * with the prefix, give a piece count and the expected result; each row is turned into a name of
 * that many full-width characters, laid out and compared. The tests after them use half-width and
 * mixed text, where pieces and characters no longer match one to one. All of it is plain
 * calculation: no control is built and nothing is drawn.
 */
#include "display/chimei_layout.h"

#include <gtest/gtest.h>

#include <QList>
#include <ostream>
#include <string>

namespace dez4 {
namespace {

// One table row. xs lists the left edge of each piece in order, so it needs exactly as many
// entries as pieces, and none for an empty name.
struct LayoutCase {
  int pieces;
  bool prefix;
  QList<int> xs;
  int stripWidth;
  bool scrolls;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase; without it a failing row would be printed as raw bytes.
void PrintTo(const LayoutCase &c, std::ostream *os) {
  *os << c.pieces << " pieces" << (c.prefix ? " behind the prefix" : "");
}

// Test names must be unique within one instantiation, so a piece count may appear only once in
// each table. Both tables may use the same count, since the instantiation's name goes in front.
std::string caseName(const ::testing::TestParamInfo<LayoutCase> &info) {
  return std::to_string(info.param.pieces) + "Pieces";
}

// Each of these characters takes two bytes, which is one piece, so the character count is also the
// piece count; 0 gives an empty name.
QString fullWidthName(int characters) { return QString(characters, u'駅'); }

QList<int> piecePositions(const ChimeiLayout &layout) {
  QList<int> xs;
  for (int i = 0; i < layout.pieceCount(); ++i) xs.append(layout.pieceX(i));
  return xs;
}

class ChimeiLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChimeiLayoutTable, placesEveryPieceAndSizesTheStrip) {
  const LayoutCase &c = GetParam();
  const ChimeiLayout layout = layOutChimei(fullWidthName(c.pieces), c.prefix);
  EXPECT_EQ(piecePositions(layout), c.xs);
  EXPECT_EQ(layout.stripWidth, c.stripWidth);
  EXPECT_EQ(layout.scrolls, c.scrolls);
}

// Eight cells of 54 fill the 432 pixels exactly; a ninth widens the strip to 9 * 54 = 486 and
// makes it scroll. Fewer pieces are spread out: four stand 108 apart with 27 free at both ends.
INSTANTIATE_TEST_SUITE_P(
    WithoutPrefix, ChimeiLayoutTable,
    ::testing::Values(LayoutCase{0, false, {}, 432, false}, LayoutCase{1, false, {188}, 432, false},
                      LayoutCase{2, false, {81, 297}, 432, false},
                      LayoutCase{3, false, {54, 189, 324}, 432, false},
                      LayoutCase{4, false, {27, 135, 243, 351}, 432, false},
                      LayoutCase{5, false, {27, 108, 189, 270, 351}, 432, false},
                      LayoutCase{6, false, {0, 75, 150, 225, 300, 375}, 432, false},
                      LayoutCase{7, false, {0, 62, 124, 186, 248, 310, 372}, 432, false},
                      LayoutCase{8, false, {0, 54, 108, 162, 216, 270, 324, 378}, 432, false},
                      LayoutCase{9, false, {0, 54, 108, 162, 216, 270, 324, 378, 432}, 486, true},
                      LayoutCase{10, false, {0, 54, 108, 162, 216, 270, 324, 378, 432, 486}, 540, true}),
    caseName);

// The prefix takes the first 108 pixels, which leaves room for six cells: 108 + 6 * 54 = 432. The
// seventh piece already scrolls, on a strip of 486.
INSTANTIATE_TEST_SUITE_P(
    WithPrefix, ChimeiLayoutTable,
    ::testing::Values(LayoutCase{0, true, {}, 432, false}, LayoutCase{1, true, {242}, 432, false},
                      LayoutCase{2, true, {162, 324}, 432, false},
                      LayoutCase{3, true, {135, 243, 351}, 432, false},
                      LayoutCase{4, true, {135, 206, 277, 348}, 432, false},
                      LayoutCase{5, true, {108, 175, 242, 309, 376}, 432, false},
                      LayoutCase{6, true, {108, 162, 216, 270, 324, 378}, 432, false},
                      LayoutCase{7, true, {108, 162, 216, 270, 324, 378, 432}, 486, true},
                      LayoutCase{8, true, {108, 162, 216, 270, 324, 378, 432, 486}, 540, true},
                      LayoutCase{10, true, {108, 162, 216, 270, 324, 378, 432, 486, 540, 594}, 648, true}),
    caseName);

TEST(ChimeiLayout, halfWidthLettersPairIntoPieces) {
  const ChimeiLayout layout = layOutChimei(QStringLiteral("ABCD"), false);
  EXPECT_EQ(chimeiPieces(QStringLiteral("ABCD")), QStringList({"AB", "CD"}));
  EXPECT_EQ(piecePositions(layout), QList<int>({81, 297}));
}

TEST(ChimeiLayout, piecesAreTakenTwoBytesAtATimeWhateverTheCharacters) {
  // "A" and the first byte of "駅" (0x89 0x77) share a piece; the second byte
  // pairs with "B" and reads as "w".
  EXPECT_EQ(chimeiPieces(QStringLiteral("A駅B")), QStringList({"A?", "wB"}));
  // With no single-byte character in front, each pair of bytes falls on one whole character.
  EXPECT_EQ(chimeiPieces(QStringLiteral("市役所")), QStringList({"市", "役", "所"}));
}

// An odd byte count leaves a one-byte last piece; it gets a cell of its own,
// neither on top of its neighbour nor beyond the strip's end.
TEST(ChimeiLayout, oneByteLastPieceHasItsOwnVisibleCell) {
  const ChimeiLayout three = layOutChimei(QStringLiteral("ABC"), false);
  EXPECT_EQ(chimeiPieces(QStringLiteral("ABC")), QStringList({"AB", "C"}));
  // Three bytes make two pieces, so the positions equal those of the four letters in "ABCD".
  EXPECT_EQ(piecePositions(three), QList<int>({81, 297}));

  const ChimeiLayout prefixedLetter = layOutChimei(QStringLiteral("A"), true);
  EXPECT_EQ(piecePositions(prefixedLetter), QList<int>({242}));

  // Eight full-width characters and a digit: nine pieces scroll on a strip that holds them all.
  const ChimeiLayout nine = layOutChimei(fullWidthName(8) + u'1', false);
  EXPECT_TRUE(nine.scrolls);
  EXPECT_EQ(nine.stripWidth, 486);
  EXPECT_LE(nine.pieceX(8) + kChimeiCellWidth, nine.stripWidth);

  // Six characters and a digit are 13 bytes, so seven pieces; the last starts at 432 and ends at
  // 486, just on the strip's end.
  const ChimeiLayout prefixedSeven = layOutChimei(fullWidthName(6) + u'1', true);
  EXPECT_TRUE(prefixedSeven.scrolls);
  EXPECT_LE(prefixedSeven.pieceX(6) + kChimeiCellWidth, prefixedSeven.stripWidth);
}

}  // namespace
}  // namespace dez4
