#include <gtest/gtest.h>

#include <QTest>
#include <optional>
#include <ostream>

#include "display/chimei_ctl_c2.h"
#include "display/chimei_layout.h"
#include "display/dot_matrix_renderer.h"
#include "platform/cp932.h"
#include "tests/support/fake_system.h"

namespace dez4 {
namespace {

// Colours other than any default, so that a colour fixed in the drawing shows.
constexpr OleColor kBack = 0x203040;
constexpr OleColor kFore = 0x33CC66;
constexpr OleColor kPrefixColor = 0xCC4499;

struct Look {
  int tsugiwaMode = 0;
  int fontMode = 0;
  bool bold = false;
};

void setLook(ChimeiCtl_C2 &ctl, const Look &look) {
  ctl.setBackColor(kBack);
  ctl.setForeColor(kFore);
  ctl.setTsugiwaColor(kPrefixColor);
  ctl.setTsugiwaMode(std::int16_t(look.tsugiwaMode));
  ctl.setFontMode(std::int16_t(look.fontMode));
  ctl.setFontBold(look.bold);
}

// The whole strip drawn at once into one picture, piece after piece.
QImage untiledStrip(const QString &name, const Look &look) {
  const ChimeiLayout layout = layOutChimei(name, look.tsugiwaMode != 0);
  QImage strip(layout.stripWidth, ChimeiCtl_C2::kStripHeight, QImage::Format_RGB32);
  strip.fill(toQRgb(kBack));
  DotMatrixRenderer renderer;
  if (look.tsugiwaMode != 0) renderer.drawPrefix(strip, look.tsugiwaMode, 0, false, toQRgb(kPrefixColor));
  for (int i = 0; i < layout.pieceCount(); ++i)
    renderer.drawPiece(strip, layout.pieceX(i), 0, layout.piece(i), look.fontMode, look.bold, toQRgb(kFore));
  return strip;
}

// The first pixel where the line does not show the strip with its left edge
// at left (by default the line's own strip left), one row up.
std::string firstDifference(ChimeiCtl_C2 &ctl, const QImage &strip, std::optional<int> at = std::nullopt) {
  const QImage shown = ctl.grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (shown.size() != QSize(432, 56)) return "line of the wrong size";
  const int left = at.value_or(ctl.stripLeft());
  for (int y = 0; y < 56; ++y)
    for (int x = 0; x < 432; ++x) {
      const int sx = x - left, sy = y + 1;
      const bool onStrip = sx >= 0 && sx < strip.width() && sy < strip.height();
      if (shown.pixel(x, y) != (onStrip ? strip.pixel(sx, sy) : toQRgb(kBack)))
        return "at left " + std::to_string(left) + ": pixel " + std::to_string(x) + "," + std::to_string(y);
    }
  return {};
}

struct TileCase {
  const char *label;
  QString name;
  Look look;
};

void PrintTo(const TileCase &c, std::ostream *os) { *os << c.label; }

class ChimeiTiles : public ::testing::TestWithParam<TileCase> {
 protected:
  ChimeiTiles() {
    ctl_.setMonotonicClock([this] { return now_; });
  }
  test::FakeSystem fake_;
  qint64 now_ = 0;
  ChimeiCtl_C2 ctl_;
};

TEST_P(ChimeiTiles, lineShowsTheUntiledStripAtEveryStepOfTheScroll) {
  const TileCase &c = GetParam();
  setLook(ctl_, c.look);
  ctl_.setScrollStartWait(0);
  // 37 / 200 pixel a step: about 71 pixels a 16 ms frame, never a whole tile.
  ctl_.setSpeed(37);
  ctl_.SetChimei(c.name);
  // The look set afterwards is for the next name: the tiles drawn later keep this one's.
  ctl_.setForeColor(0x0000FF);
  ctl_.setFontMode(std::int16_t(c.look.fontMode == 1 ? 0 : 1));
  ctl_.setFontBold(!c.look.bold);
  const QImage strip = untiledStrip(c.name, c.look);
  ASSERT_EQ(ctl_.stripWidth(), strip.width());
  EXPECT_EQ(ctl_.strip(), strip);
  int frames = 0;
  do {
    ASSERT_EQ(firstDifference(ctl_, strip), "") << "frame " << frames;
    ASSERT_LE(ctl_.heldTiles(), ChimeiCtl_C2::kMostTiles);
    now_ += 16;
    ctl_.advanceScroll();
  } while (ctl_.stripLeft() != 0 && ++frames < 1000);
}

const QString kLongName = QStringLiteral("県立中央病院前東口バスターミナル北側乗場");

INSTANTIATE_TEST_SUITE_P(
    Names, ChimeiTiles,
    ::testing::Values(TileCase{"short", QStringLiteral("駅前"), {}},
                      TileCase{"eightFillTheLine", QStringLiteral("市役所前北口広場"), {}},
                      TileCase{"nineScroll", QStringLiteral("県立中央病院前駅"), {2, 0, false}},
                      TileCase{"long", kLongName, {}}, TileCase{"longWithPrefix", kLongName, {1, 2, true}},
                      TileCase{"oddBytes", kLongName + QStringLiteral("A"), {2, 4, false}},
                      TileCase{"halfWidth", QStringLiteral("Kencho-mae Bus Terminal Kita 3"), {1, 0, false}}),
    [](const ::testing::TestParamInfo<TileCase> &info) { return std::string(info.param.label); });

// 32,767 kanji and a digit: 65,535 bytes, the longest name a fare data file holds.
QString longestName() {
  QString name;
  while (name.size() < 32767) name += kLongName;
  name.truncate(32767);
  return name + u'1';
}

TEST(ChimeiLongestName, showsAtOnceAndScrollsWithAFewTilesHeld) {
  test::FakeSystem fake;
  const QString name = longestName();
  ASSERT_EQ(toCp932(name).size(), 65535);
  qint64 now = 0;
  ChimeiCtl_C2 ctl;
  ctl.setMonotonicClock([&now] { return now; });
  setLook(ctl, {});
  ctl.setScrollStartWait(0);
  ctl.setSpeed(2000);  // 240 pixels a millisecond
  ctl.SetChimei(name);
  EXPECT_EQ(ctl.stripWidth(), 54 * 32768);
  EXPECT_LE(ctl.heldTiles(), ChimeiCtl_C2::kMostTiles);
  // The start looks as the start of any long name does.
  EXPECT_EQ(firstDifference(ctl, untiledStrip(name.left(20), {})), "");

  // 7200 ms later the strip has moved 1,728,000 pixels: character 32,000 stands at the left edge.
  for (int frame = 0; frame < 72; ++frame) {
    now += 100;
    ctl.advanceScroll();
    ASSERT_LE(ctl.heldTiles(), ChimeiCtl_C2::kMostTiles);
  }
  ASSERT_EQ(ctl.stripLeft(), -54 * 32000);
  EXPECT_EQ(firstDifference(ctl, untiledStrip(name.mid(32000, 20), {}), 0), "");
}

// The frame timer moves the strip when the event loop runs, with nothing
// driving the scroll by hand.
TEST(ChimeiEventLoop, longNameScrollsWhileTheEventLoopRuns) {
  ChimeiCtl_C2 ctl;
  ctl.setScrollStartWait(0);
  ctl.setSpeed(100);  // 60 pixels a frame
  ctl.SetChimei(kLongName);
  ASSERT_EQ(ctl.stripLeft(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&ctl] { return ctl.stripLeft() < -100; }, 2000));
}

TEST(ChimeiNul, nulBytesDrawAsBlankCells) {
  test::FakeSystem fake;
  ChimeiCtl_C2 ctl;
  setLook(ctl, {});
  // Three pieces: "駅", two NULs, "A" and a NUL; at 54, 189 and 324.
  ctl.SetChimei(QStringLiteral("駅") + QChar(0) + QChar(0) + QStringLiteral("A") + QChar(0));
  const QImage strip = ctl.strip();
  auto dotsIn = [&strip](int left, int width) {
    int dots = 0;
    for (int y = 0; y < strip.height(); ++y)
      for (int x = left; x < left + width; ++x) dots += strip.pixel(x, y) == toQRgb(kFore);
    return dots;
  };
  EXPECT_GT(dotsIn(54, 54), 40);
  EXPECT_EQ(dotsIn(189, 54), 0);
  // "A" takes the cell's left half (a half-width letter is at most 10 scratch
  // pixels wide); the NUL beside it leaves the right half blank.
  EXPECT_GT(dotsIn(324, 30), 10);
  EXPECT_EQ(dotsIn(324 + 33, 21), 0);
}

}  // namespace
}  // namespace dez4
