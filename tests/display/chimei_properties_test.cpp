/*
 * Checks the control's properties: their defaults, their round trip through a stored layout, and
 * when a change becomes visible. Most setters only record a look that the next SetChimei draws
 * with, while the background colour repaints the strip at once and wipes the name. The tests
 * therefore compare the strip's pixels before and after a second SetChimei.
 */
#include <gtest/gtest.h>

#include <memory>

#include "display/chimei_ctl_c2.h"
#include "tests/support/fake_system.h"

namespace dez4 {
namespace {

// Compares whole pixels with their alpha, so the colour given must be opaque, as in 0xFF000000. An
// image without pixels passes.
bool onlyColour(const QImage &image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != colour) return false;
  return true;
}

class ChimeiProperties : public ::testing::Test {
 protected:
  test::FakeSystem fake_;
};

TEST_F(ChimeiProperties, newElementAndStoredLayoutHaveTheirOwnDefaults) {
  ChimeiCtl_C2 created;
  // An empty map leaves every property at its stored-layout default, which for ForeColor differs
  // from that of a newly made control.
  std::unique_ptr<ChimeiCtl_C2> read(ChimeiCtl_C2::fromStoredLayout({}));
  EXPECT_EQ(created.ForeColor(), 0x80C0FFu);
  EXPECT_EQ(read->ForeColor(), 0x00BEFFu);
  for (const ChimeiCtl_C2 *ctl : {&created, read.get()}) {
    EXPECT_EQ(ctl->BackColor(), 0x808080u);
    EXPECT_EQ(ctl->Speed(), 5);
    EXPECT_EQ(ctl->ScrollStartWait(), 1500);
    EXPECT_EQ(ctl->FontMode(), 0);
    EXPECT_FALSE(ctl->FontBold());
    EXPECT_EQ(ctl->TsugiwaMode(), 0);
    EXPECT_EQ(ctl->TsugiwaColor(), 0x79B9FFu);
    EXPECT_EQ(ctl->TsugiwaFontMode(), 0);
    EXPECT_FALSE(ctl->TsugiwaBold());
    EXPECT_EQ(ctl->Mode(), 0);
    EXPECT_EQ(ctl->Appearance(), 1);
    EXPECT_EQ(ctl->size(), QSize(432, 56));
    EXPECT_FALSE(ctl->stopFlag());
    EXPECT_TRUE(onlyColour(ctl->strip(), toQRgb(0x808080)));
  }
}

TEST_F(ChimeiProperties, storedLayoutReadsEveryPropertyAndWritesBackOnlyChanges) {
  // This is the default of a new control but not that of a stored layout (0x00BEFF), so it counts
  // as a change and has to be written back.
  const QVariantMap board = {{"ForeColor", 0x80C0FF}};
  std::unique_ptr<ChimeiCtl_C2> boardLine(ChimeiCtl_C2::fromStoredLayout(board));
  EXPECT_EQ(boardLine->ForeColor(), 0x80C0FFu);
  EXPECT_EQ(boardLine->storedLayout(), board);

  // Every value here differs from the stored-layout default, so all twelve must come back. A value
  // equal to its default would be left out, and the comparison of the maps would fail.
  const QVariantMap all = {
      {"BackColor", 0x112233u}, {"ForeColor", 0x445566u}, {"Speed", 7},       {"ScrollStartWait", 250},
      {"FontMode", 3},          {"FontBold", true},       {"TsugiwaMode", 2}, {"TsugiwaColor", 0x778899u},
      {"TsugiwaFontMode", 1},   {"TsugiwaBold", true},    {"Mode", 4},        {"Appearance", 0}};
  std::unique_ptr<ChimeiCtl_C2> ctl(ChimeiCtl_C2::fromStoredLayout(all));
  EXPECT_EQ(ctl->BackColor(), 0x112233u);
  EXPECT_EQ(ctl->Speed(), 7);
  EXPECT_EQ(ctl->ScrollStartWait(), 250);
  EXPECT_EQ(ctl->FontMode(), 3);
  EXPECT_TRUE(ctl->FontBold());
  EXPECT_TRUE(ctl->renderer().cellBold());
  EXPECT_EQ(ctl->TsugiwaMode(), 2);
  EXPECT_EQ(ctl->TsugiwaColor(), 0x778899u);
  EXPECT_EQ(ctl->Mode(), 4);
  EXPECT_EQ(ctl->Appearance(), 0);
  // Also the only check here on TsugiwaFontMode and TsugiwaBold, which are not read one by one
  // above.
  EXPECT_EQ(ctl->storedLayout(), all);
  EXPECT_TRUE(onlyColour(ctl->strip(), toQRgb(0x112233)));  // draws nothing
}

TEST_F(ChimeiProperties, tsugiwaModeOutsideZeroToTwoIsStoredAsZero) {
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 0}, {5, 0}};
  for (const auto &[given, stored] : cases) {
    // A fresh control for each case, so that no result can be left over from the case before.
    ChimeiCtl_C2 ctl;
    ctl.setTsugiwaMode(std::int16_t(given));
    EXPECT_EQ(ctl.TsugiwaMode(), stored) << given;
  }
  // Mode 5 lays the name out as without the prefix: one character centred at 188.
  ChimeiCtl_C2 ctl;
  ctl.setTsugiwaMode(5);
  ctl.SetChimei(QStringLiteral("駅"));
  // Behind a prefix the character would stand at 242 and the prefix in the first 108 columns.
  // Blank columns up to 188 and dots in the cell after them rule out both.
  EXPECT_TRUE(onlyColour(ctl.strip().copy(0, 0, 188, 56), toQRgb(ctl.BackColor())));
  EXPECT_FALSE(onlyColour(ctl.strip().copy(188, 0, 54, 56), toQRgb(ctl.BackColor())));
}

TEST_F(ChimeiProperties, backColorBlanksTheShownNameAtOnce) {
  ChimeiCtl_C2 ctl;
  ctl.SetChimei(QStringLiteral("市役所前"));
  ctl.setBackColor(0x000000);
  EXPECT_TRUE(onlyColour(ctl.strip(), 0xFF000000));
  ctl.SetChimei(QStringLiteral("市役所前"));
  EXPECT_FALSE(onlyColour(ctl.strip(), 0xFF000000));
}

TEST_F(ChimeiProperties, lookSettersTakeEffectOnlyAtTheNextName) {
  ChimeiCtl_C2 ctl;
  ctl.SetChimei(QStringLiteral("市役所前"));
  // QImage copies on write, so this keeps the old pixels whatever is drawn later.
  const QImage before = ctl.strip();
  ctl.setForeColor(0x0000FF);
  ctl.setFontMode(1);
  ctl.setFontBold(true);
  ctl.setTsugiwaMode(1);
  // The background colour is left out of the setters above because it would blank the strip at
  // once.
  EXPECT_EQ(ctl.strip(), before);
  EXPECT_TRUE(ctl.renderer().cellBold());  // the scratch cell's bold is set at once
  ctl.SetChimei(QStringLiteral("市役所前"));
  EXPECT_NE(ctl.strip(), before);
}

}  // namespace
}  // namespace dez4
