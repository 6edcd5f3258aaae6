/*
 * Draws names with ChimeiCtl_C2 and compares the resulting strip pixel by pixel. Colours, fonts
 * and weight are set first and SetChimei() then draws, so the tests keep that order. Expected
 * pictures come from the element's own scratch cell, from a second strip, or from referenceCell(),
 * which prints one character through the renderer directly. The choice of font by character code
 * is also tested alone, without drawing. The prefix "次は" is covered by a set of parameter cases.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <ostream>
#include <string>

#include "display/chimei_ctl_c2.h"
#include "tests/support/fake_system.h"

namespace dez4 {
namespace {

constexpr OleColor kBack = 0x202020;
// Neither is the colour a new element starts with, so a colour fixed in the
// drawing shows.
constexpr OleColor kFore = 0x3399EE;
// A third colour for the prefix, so that a prefix drawn in the name's colour, or the reverse, is
// noticed.
constexpr OleColor kPrefixColor = 0x44DD22;
// A character cell is 18 by 18 scratch pixels and each becomes a dot at pitch 3, which makes 54
// strip pixels.
constexpr int kCell = 54;

QImage cellAt(const QImage &strip, int x) { return strip.copy(x, 0, kCell, kCell); }

// The strip of a fresh element showing the name.
QImage stripOf(const QString &name, int fontMode = 0, bool bold = false) {
  // A new element is made for each call, so no setting of an earlier strip carries over. The image
  // is returned by value and stays usable after the element is gone.
  ChimeiCtl_C2 ctl;
  ctl.setBackColor(kBack);
  ctl.setForeColor(kFore);
  ctl.setFontMode(std::int16_t(fontMode));
  ctl.setFontBold(bold);
  ctl.SetChimei(name);
  return ctl.strip();
}

// One character printed by the renderer directly, its dots placed at (0, top) of a cell.
QImage referenceCell(const QString &fontName, double pointSize, bool bold, const QString &text, int top,
                     OleColor color) {
  // Follows the route of one character: font, size and weight, an emptied cell, the print, then
  // the transfer of its dots. The image is filled with the background first, as the comparison
  // covers the gaps between the dots too.
  DotMatrixRenderer renderer;
  renderer.setCellFont(fontName);
  renderer.setCellPointSize(pointSize);
  renderer.setCellBold(bold);
  renderer.clearCell();
  renderer.printInCell(text);
  QImage image(kCell, kCell, QImage::Format_RGB32);
  image.fill(toQRgb(kBack));
  renderer.transferCell(image, 0, top, toQRgb(color));
  return image;
}

class ChimeiDots : public ::testing::Test {
 protected:
  test::FakeSystem fake_;
};

TEST_F(ChimeiDots, everyBlackScratchPixelBecomesOneSquareDotAtPitchThree) {
  ChimeiCtl_C2 ctl;
  ctl.setBackColor(kBack);
  ctl.setForeColor(kFore);
  ctl.SetChimei(QStringLiteral("駅"));
  const QImage &cell = ctl.scratchCell();  // still holds the last character printed
  const QImage &strip = ctl.strip();
  const QRgb fore = toQRgb(kFore), back = toQRgb(kBack);
  int dots = 0;
  for (int i = 0; i < 18; ++i) {
    for (int j = 0; j < 18; ++j) {
      const bool black = (cell.pixel(i, j) & 0xFFFFFF) == 0;
      dots += black;
      // A single character without prefix starts at x = 188. Scratch pixel (17, 17) lands at (239,
      // 51) and covers 2 by 2 pixels; the third column and row of its square stay background.
      const int x = 188 + 3 * i, y = 3 * j;
      for (int d = 0; d < 4; ++d)
        ASSERT_EQ(strip.pixel(x + d % 2, y + d / 2), black ? fore : back) << i << "," << j;
      // Nothing between dots.
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(strip.pixel(x + 2, y + k), back);
        ASSERT_EQ(strip.pixel(x + k, y + 2), back);
      }
    }
  }
  // A blank cell would pass all the comparisons above, so a minimum of dots makes sure a character
  // was really printed.
  EXPECT_GT(dots, 40);
  QSet<QRgb> colours;
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < strip.width(); ++x) colours.insert(strip.pixel(x, y));
  EXPECT_EQ(colours, QSet<QRgb>({fore, back}));
}

TEST_F(ChimeiDots, glyphsArePrintedWithoutSmoothing) {
  for (int fontMode : {0, 1}) {
    for (bool bold : {false, true}) {
      ChimeiCtl_C2 ctl;
      ctl.setFontMode(std::int16_t(fontMode));
      ctl.setFontBold(bold);
      ctl.SetChimei(QStringLiteral("あ"));
      const QImage &cell = ctl.scratchCell();
      QSet<QRgb> colours;
      for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) colours.insert(cell.pixel(x, y) & 0xFFFFFF);
      // Equality with the set asks for both colours: a grey edge pixel would add a third, and an
      // empty cell would lack black. The alpha byte is masked off beforehand.
      EXPECT_EQ(colours, QSet<QRgb>({0x000000, 0xFFFFFF})) << fontMode << bold;
    }
  }
}

TEST_F(ChimeiDots, verticalFormsAreDrawnInTheirHorizontalForm) {
  const QList<std::pair<QString, QString>> pairs = {{"丨", "ー"}, {"｜", "－"}, {"↓", "→"}, {"↑", "←"}};
  for (const auto &[vertical, horizontal] : pairs)
    EXPECT_EQ(stripOf(vertical), stripOf(horizontal)) << vertical.toStdString();
  // The two dashes must still differ from each other; otherwise equal pairs could simply mean that
  // all were drawn as the same picture.
  EXPECT_NE(stripOf("丨"), stripOf("｜"));
}

TEST_F(ChimeiDots, fontModeTwoPrintsKanaInMinchoAndKanjiInGothic) {
  // "か駅": "か" at 81, "駅" at 297.
  const QImage mixed = stripOf(QStringLiteral("か駅"), 2);
  const QImage gothic = stripOf(QStringLiteral("か駅"), 0);
  const QImage mincho = stripOf(QStringLiteral("か駅"), 1);
  // Both characters must look different in the two fonts, or the two comparisons below would hold
  // whichever font was used.
  ASSERT_NE(cellAt(gothic, 81), cellAt(mincho, 81));
  ASSERT_NE(cellAt(gothic, 297), cellAt(mincho, 297));
  EXPECT_EQ(cellAt(mixed, 81), cellAt(mincho, 81));
  EXPECT_EQ(cellAt(mixed, 297), cellAt(gothic, 297));
}

struct FontCase {
  int fontMode;
  std::uint16_t code;
  bool mincho;
};

// Codes are compared as signed 16-bit numbers, so those from 0x8000 up are negative. In mode 2,
// 0x889F is -30561 and goes to Gothic, as does the larger 0x41 (65), while 0x889E is -30562 and
// goes to Mincho. Mode 3 turns this round. Mode 4 gives Gothic from 0x824F to 0x829A and Mincho
// outside it. Modes 0 and 7 give Gothic, mode 1 Mincho.
TEST(ChimeiFontChoice, followsFontModeAndTheSignedCode) {
  const FontCase cases[] = {
      {0, 0x889F, false}, {0, 0x82A0, false}, {7, 0x82A0, false}, {1, 0x41, true},    {1, 0x889F, true},
      {2, 0x889F, false}, {2, 0x889E, true},  {2, 0xE040, false}, {2, 0x41, false},   {2, 0x8140, true},
      {3, 0x889F, true},  {3, 0x41, true},    {3, 0x889E, false}, {4, 0x824F, false}, {4, 0x829A, false},
      {4, 0x824E, true},  {4, 0x829B, true},  {4, 0x41, true},    {4, 0x889F, true},
  };
  for (const FontCase &c : cases)
    EXPECT_EQ(fontForCode(c.fontMode, std::int16_t(c.code)), c.mincho ? kMinchoFontName : kGothicFontName)
        << c.fontMode << " " << std::hex << c.code;
  // A two-byte character gives a negative number, a half-width one stays positive (0xB1 is 177),
  // and of a longer text the first character counts.
  EXPECT_EQ(signedCp932Code(QStringLiteral("駅")), std::int16_t(0x8977));
  EXPECT_EQ(signedCp932Code(QStringLiteral("AB")), 0x41);
  EXPECT_EQ(signedCp932Code(QStringLiteral("ｱ")), 0xB1);
}

struct PrefixCase {
  int tsugiwaMode;
  int tsugiwaFontMode;
  bool tsugiwaBold;
  QString tsugiFont;
  QString waFont;
};

// GoogleTest finds this function through the type's namespace and uses it to describe a failing
// case in words instead of raw bytes.
void PrintTo(const PrefixCase &c, std::ostream *os) {
  *os << "TsugiwaMode " << c.tsugiwaMode << ", TsugiwaFontMode " << c.tsugiwaFontMode
      << (c.tsugiwaBold ? ", bold" : "");
}

// Test names may hold only letters, digits and underscores and must be unique in the suite; the
// third case becomes "Mode1FontMode1Bold".
std::string prefixCaseName(const ::testing::TestParamInfo<PrefixCase> &info) {
  return "Mode" + std::to_string(info.param.tsugiwaMode) + "FontMode" +
         std::to_string(info.param.tsugiwaFontMode) + (info.param.tsugiwaBold ? "Bold" : "");
}

class ChimeiPrefix : public ::testing::TestWithParam<PrefixCase> {
 protected:
  test::FakeSystem fake_;
};

TEST_P(ChimeiPrefix, drawsTsugiInFirstCellAndWaInSecond) {
  const PrefixCase &c = GetParam();
  ChimeiCtl_C2 ctl;
  ctl.setBackColor(kBack);
  ctl.setForeColor(kFore);
  ctl.setTsugiwaColor(kPrefixColor);
  ctl.setTsugiwaMode(std::int16_t(c.tsugiwaMode));
  ctl.setTsugiwaFontMode(std::int16_t(c.tsugiwaFontMode));
  ctl.setTsugiwaBold(c.tsugiwaBold);
  // The name gets the opposite weight to the prefix, so a weight carried over from one to the
  // other would change the picture.
  ctl.setFontBold(!c.tsugiwaBold);
  ctl.SetChimei(QStringLiteral("駅"));

  EXPECT_EQ(cellAt(ctl.strip(), 0), referenceCell(c.tsugiFont, 14, c.tsugiwaBold, "次", 0, kPrefixColor));
  // The small "は" is printed 4 cell pixels lower: its dots stand 12 strip pixels lower.
  const bool small = c.tsugiwaMode == 1;
  EXPECT_EQ(cellAt(ctl.strip(), 54),
            referenceCell(c.waFont, small ? 12 : 14, c.tsugiwaBold, "は", small ? 12 : 0, kPrefixColor));
  // The name behind it keeps its own weight; the cell is left at the name's size.
  EXPECT_EQ(ctl.renderer().cellPointSize(), 14);
  EXPECT_EQ(ctl.renderer().cellPrintTop(), 0);
  // With the prefix the name starts at 242, one cell of 54 further right than the 188 it has
  // alone.
  EXPECT_EQ(cellAt(ctl.strip(), 242), referenceCell(kGothicFontName, 14.25, !c.tsugiwaBold, "駅", 0, kFore));
}

// The five cases cover the four font pairs: mode 0 is Gothic for both characters, 1 is Gothic then
// Mincho, 2 is Mincho for both, and 3 is Mincho then Gothic.
INSTANTIATE_TEST_SUITE_P(Modes, ChimeiPrefix,
                         ::testing::Values(PrefixCase{1, 0, false, kGothicFontName, kGothicFontName},
                                           PrefixCase{2, 0, false, kGothicFontName, kGothicFontName},
                                           PrefixCase{1, 1, true, kGothicFontName, kMinchoFontName},
                                           PrefixCase{2, 2, false, kMinchoFontName, kMinchoFontName},
                                           PrefixCase{1, 3, false, kMinchoFontName, kGothicFontName}),
                         prefixCaseName);

}  // namespace
}  // namespace dez4
