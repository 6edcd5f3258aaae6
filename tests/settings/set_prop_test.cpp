/*
 * Runs SetProp against a board that does nothing but write down the calls it gets, then compares
 * those lines with what the settings should produce. Settings go in through the named setters,
 * SetProp reads them together with the board's backlight state, and the results come out as text
 * lines plus one stored stop-name record. Position in the list carries meaning: the first test
 * fixes the order of the steps, while the others look up single lines. Each test gets a fresh
 * Settings and board, so values not set in a test are the start-up ones.
 */
#include "settings/set_prop.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "settings/settings.h"

namespace dez4 {
namespace {

// Pads to six lowercase hex digits, so 0x010203 becomes "010203" and 0x00C000 becomes "00c000".
// Expected strings must use lowercase letters to match.
QString hex(OleColor c) { return QStringLiteral("%1").arg(c, 6, 16, QLatin1Char('0')); }

// The board as SetProp sees it: every call recorded, in order, as a line.
class RecordingBoard : public BoardLooksHost {
 public:
  void setLabelVisible(int label, bool visible) override {
    // The bool is written as 1 or 0, so showing label 7 gives "visible 7 1".
    calls << QStringLiteral("visible %1 %2").arg(label).arg(visible);
  }
  void setLabelColor(int label, OleColor color) override {
    calls << QStringLiteral("color %1 %2").arg(label).arg(hex(color));
  }
  void SeirikenNumSet(std::int16_t style, std::int16_t leadingZero) override {
    calls << QStringLiteral("SeirikenNumSet %1 %2").arg(style).arg(leadingZero);
  }
  void setFareDigitColors(int slot, OleColor back, OleColor unlit, OleColor lit) override {
    calls << QStringLiteral("digit %1 %2 %3 %4").arg(slot).arg(hex(back), hex(unlit), hex(lit));
  }
  void setClockDigitColors(int index, OleColor back, OleColor unlit, OleColor lit) override {
    calls << QStringLiteral("clock %1 %2 %3 %4").arg(index).arg(hex(back), hex(unlit), hex(lit));
  }
  void setStopNameLooks(const StopNameLooks &looks) override {
    calls << QStringLiteral("stop name");
    stopName = looks;
  }
  // Reading the state is not logged, so it adds nothing to the call counts the tests rely on.
  int backlightState() const override { return state; }
  void Option4_Click(std::int16_t s) override { calls << QStringLiteral("Option4_Click %1").arg(s); }

  int state = 0;
  QStringList calls;
  StopNameLooks stopName;
};

class SetPropTest : public ::testing::Test {
 protected:
  QString s(const char *name) { return QString::fromLatin1(name); }
  Settings settings;
  RecordingBoard board;
};

TEST_F(SetPropTest, runsItsSevenStepsInOrder) {
  SetProp(settings, board);
  // 125 calls in all, at indexes 0 to 124. This is an ASSERT because the fixed indexes below would
  // run past a shorter list.
  ASSERT_EQ(board.calls.size(), 40 + 1 + 40 + 40 + 2 + 1 + 1);
  EXPECT_EQ(board.calls[0], QStringLiteral("visible 1 1"));
  EXPECT_EQ(board.calls[39], QStringLiteral("visible 40 1"));
  EXPECT_EQ(board.calls[40], QStringLiteral("SeirikenNumSet 0 0"));
  EXPECT_EQ(board.calls[41], QStringLiteral("color 1 008000"));
  EXPECT_EQ(board.calls[80], QStringLiteral("color 40 008000"));
  EXPECT_EQ(board.calls[81], QStringLiteral("digit 1 808080 969696 72d2f8"));
  EXPECT_EQ(board.calls[120], QStringLiteral("digit 40 808080 969696 72d2f8"));
  EXPECT_EQ(board.calls[121], QStringLiteral("clock 0 808080 969696 72d2f8"));
  EXPECT_EQ(board.calls[122], QStringLiteral("clock 1 808080 969696 72d2f8"));
  EXPECT_EQ(board.calls[123], QStringLiteral("stop name"));
  EXPECT_EQ(board.calls[124], QStringLiteral("Option4_Click 0"));
}

TEST_F(SetPropTest, readsTheSettingsAsTheyAreNow) {
  settings.setChecked(s("ShowTicketNumbers"), false);
  settings.setListIndex(s("TicketNumberStyle"), 5);
  settings.setChecked(s("TicketNumberLeadingZero"), true);
  settings.setColor(s("DigitBackColor"), 0x010203);
  settings.setColor(s("DigitUnlitColor"), 0x040506);
  settings.setColor(s("DigitLitColor"), 0x070809);
  SetProp(settings, board);
  // The second filter cannot match a label number by mistake: in "visible 10 1" the zero follows a
  // 1, not a space.
  EXPECT_EQ(board.calls.filter(QStringLiteral("visible")).filter(QStringLiteral(" 0")).size(), 40);
  EXPECT_TRUE(board.calls.contains(QStringLiteral("SeirikenNumSet 5 1")));
  EXPECT_TRUE(board.calls.contains(QStringLiteral("digit 17 010203 040506 070809")));
  EXPECT_TRUE(board.calls.contains(QStringLiteral("clock 1 010203 040506 070809")));
}

TEST_F(SetPropTest, labelColourAndBacklightFollowThePanelsState) {
  // The colour for state 0 is left alone, so the first case expects the start-up value 008000.
  settings.setColor(s("TicketNumberColorOn1"), 0x00C000);
  settings.setColor(s("TicketNumberColorOn2"), 0xC0FFC0);
  const struct {
    int state;
    const char *color;
    const char *click;
  } cases[] = {{0, "color 7 008000", "Option4_Click 0"},
               {1, "color 7 00c000", "Option4_Click 1"},
               {2, "color 7 c0ffc0", "Option4_Click 2"}};
  for (const auto &c : cases) {
    // Without clearing, contains() could find a line left by an earlier state.
    board.calls.clear();
    board.state = c.state;
    SetProp(settings, board);
    EXPECT_TRUE(board.calls.contains(QString::fromLatin1(c.color))) << c.state;
    EXPECT_EQ(board.calls.last(), QString::fromLatin1(c.click));
  }
}

TEST_F(SetPropTest, stopNameLooksWithNothingSelectedPassMinusOne) {
  SetProp(settings, board);
  // The order is back colour, text colour, font mode, bold, then mode, colour, font mode and bold
  // of the Tsugiwa part. A list with no selection gives -1, which must reach the board unchanged.
  StopNameLooks expected{0x808080, 0x00FFFF, -1, false, -1, 0x00FFFF, -1, false};
  EXPECT_EQ(board.stopName, expected);

  settings.setColor(s("StopNameBackColor"), 0x112233);
  settings.setColor(s("StopNameForeColor"), 0x445566);
  settings.setListIndex(s("StopNameFontMode"), 4);
  settings.setChecked(s("StopNameFontBold"), true);
  settings.setListIndex(s("StopNameTsugiwaMode"), 2);
  settings.setColor(s("StopNameTsugiwaColor"), 0x778899);
  settings.setListIndex(s("StopNameTsugiwaFontMode"), 3);
  settings.setChecked(s("StopNameTsugiwaBold"), true);
  SetProp(settings, board);
  expected = {0x112233, 0x445566, 4, true, 2, 0x778899, 3, true};
  EXPECT_EQ(board.stopName, expected);
}

}  // namespace
}  // namespace dez4
