/*
 * Drives a shown Form1 window through its public methods and synthetic mouse events, and checks
 * layout, digit settings, window moves, the position record, the clock and the picture. Each test
 * gets its own board from the fixture, shown before the test body runs. A double click travels
 * from a digit to the digit settings dialog, which a hook answers in place of a person, and the
 * result is read back from the digits. The hooks are shared by the whole process, so the fixture
 * removes them after each test.
 */
#include "app/form1.h"
#include "display/chimei_ctl_c2.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "display/m_degit.h"
#include "platform/failure.h"
#include "platform/dialogs/support_dialogs.h"
#include "tests/support/fake_system.h"

namespace dez4 {
namespace {

// Counts the moves the board would start instead of asking the window system.
class CountingForm1 : public Form1 {
 public:
  // Counts across the whole test, so a check made after several presses covers all of them
  // together.
  int moves = 0;

 protected:
  // Does not call the base version, so no window drag starts that would wait for a real mouse.
  void startMove() override { ++moves; }
};

class Form1Test : public ::testing::Test {
 protected:
  // The visibility checks and mouse events need a window that is really on screen. A fatal failure
  // here makes the test framework skip the test body.
  void SetUp() override {
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
  }
  // The installed hook holds a pointer to this fixture and must be gone before the fixture is
  // destroyed.
  void TearDown() override { setSupportDialogHooks({}); }

  // The digit settings dialog answers with the given values and result, and
  // remembers whether the control panel was enabled while it was open.
  void answerDialog(int result, std::int16_t zeroMode, std::int16_t shift, std::int16_t fillZero) {
    SupportDialogHooks hooks;
    // The answers are captured by value because answerDialog has returned long before a double
    // click runs the hook. The three reference parameters are written whatever the result is, so a
    // cancelled dialog also hands back changed values.
    hooks.dlg100 = [=, this](QWidget *, std::int16_t, std::int16_t &z, std::int16_t &s, std::int16_t &f) {
      ++dialogs;
      // Sampled inside the hook, since the panel is enabled again by the time the double click
      // returns.
      panelEnabledDuringDialog = panel.isEnabled();
      z = zeroMode;
      s = shift;
      f = fillZero;
      return result;
    };
    setSupportDialogHooks(hooks);
  }

  CountingForm1 board;
  // Stands in for the control panel. It is not shown, as its enabled state can be read without
  // that.
  QWidget panel;
  int dialogs = 0;
  // Starts as true so that a dialog that did not open fails the check for a locked panel.
  bool panelEnabledDuringDialog = true;
};

TEST_F(Form1Test, borderlessWindowOfTheBoardsSize) {
  EXPECT_EQ(board.size(), QSize(622, 314));
  EXPECT_TRUE(board.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(board.Timer1()->interval(), 1000);
  // The timer is set up for one tick a second but does not run until something starts it.
  EXPECT_FALSE(board.Timer1()->isActive());
  EXPECT_EQ(board.ChimeiCtl()->objectName(), QStringLiteral("ChimeiCtl"));
  EXPECT_EQ(board.ChimeiCtl()->geometry(), QRect(131, 29, 432, 56));
}

TEST_F(Form1Test, slotsAndLabelsFollowTheGrid) {
  // The slots are the ends of the first row, the start of the second, one inside the third and the
  // last of all. Columns are 53 pixels apart: slot 27 is the seventh of its row, so its left edge
  // is 71 + 6 * 53 = 389. Rows are not evenly spaced: the digit tops go 133, 178, 223, 269, which
  // is 45, 45 and then 46.
  const struct {
    int slot;
    QRect degit, label;
    const char *caption;
  } cases[] = {
      {1, {71, 133, 51, 26}, {70, 116, 52, 16}, "１"},
      {10, {548, 133, 51, 26}, {547, 116, 52, 16}, "１０"},
      {11, {71, 178, 51, 26}, {70, 160, 52, 16}, "１１"},
      {27, {389, 223, 51, 26}, {388, 204, 52, 16}, "２７"},
      {40, {548, 269, 51, 26}, {547, 250, 52, 16}, "４０"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(board.Degit(c.slot)->geometry(), c.degit);
    EXPECT_EQ(board.Degit(c.slot)->Keta(), 3);
    EXPECT_EQ(board.Degit(c.slot)->DegitSize(), 1);
    EXPECT_TRUE(board.Degit(c.slot)->isVisible());
    // A label is a plain record held by the board, not a widget, so its visibility is a field and
    // needs no window.
    const BoardLabel &label = board.lblSeiriNum(c.slot);
    EXPECT_EQ(label.geometry, c.label);
    EXPECT_EQ(label.caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(label.color, 0x008000u);
    EXPECT_TRUE(label.visible);
    EXPECT_TRUE(label.font.bold());
  }
}

TEST_F(Form1Test, sparesAndClockAreHidden) {
  // Index 0 is valid but hidden, which keeps the slots in use numbered from 1 to 40.
  EXPECT_FALSE(board.Degit(0)->isVisible());
  EXPECT_FALSE(board.lblSeiriNum(0).visible);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(board.TimeDegit(i)->isVisible());
    EXPECT_EQ(board.TimeDegit(i)->Keta(), 2);
    EXPECT_EQ(board.TimeDegit(i)->DegitSize(), 0);
  }
  EXPECT_EQ(board.TimeDegit(1)->geometry(), QRect(315, 4, 26, 20));
  // The valid indices end at 40 for the digits and at 1 for the clock. One step past the end
  // throws and does not return null.
  EXPECT_THROW(board.Degit(41), FailureError);
  EXPECT_THROW(board.TimeDegit(2), FailureError);
  EXPECT_THROW(board.imgRes(3), FailureError);
  EXPECT_THROW(board.lblSeiriNum(-1), FailureError);
}

TEST_F(Form1Test, blankingShowsTheUnlitPatternAndLeavesTheClock) {
  const QImage clockBefore = board.TimeDegit(0)->image();
  board.BlankAllSlots();
  // The colours of slot 1 serve for all forty slots, so this test relies on their sharing the same
  // colours. They are converted because image pixels come as QRgb.
  const QRgb lit = toQRgb(board.Degit(1)->DegitForeColor());
  const QRgb unlit = toQRgb(board.Degit(1)->BaseForeColor());
  for (int n = 1; n <= Form1::kSlotCount; ++n) {
    const QImage image = board.Degit(n)->image();
    bool sawUnlit = false, sawLit = false;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        // Pixels are compared exactly, so a blended shade would count as neither lit nor unlit.
        sawUnlit |= image.pixel(x, y) == unlit;
        sawLit |= image.pixel(x, y) == lit;
      }
    // Both halves matter: a slot painted in plain background would also have no lit pixel.
    EXPECT_TRUE(sawUnlit && !sawLit) << "slot " << n;
  }
  EXPECT_EQ(board.TimeDegit(0)->image(), clockBefore);
}

TEST_F(Form1Test, roundedRegionCutsOnlyTheCorners) {
  // The tests apply the mask by hand, so the result does not depend on when the board does it.
  board.applyRoundedRegion();
  const QRegion mask = board.mask();
  // The board is 622 by 314, so its last column is 621 and its last row 313. The point (1, 1)
  // shows that more than the single corner pixel is cut.
  for (QPoint outside : {QPoint(0, 0), QPoint(621, 0), QPoint(0, 313), QPoint(621, 313), QPoint(1, 1)})
    EXPECT_FALSE(mask.contains(outside)) << outside.x() << "," << outside.y();
  // (615, 307) mirrors (6, 6), as 621 - 6 = 615 and 313 - 6 = 307. The edge midpoints show that
  // the straight sides keep their full length.
  for (QPoint inside : {QPoint(6, 6), QPoint(311, 157), QPoint(0, 157), QPoint(621, 157), QPoint(311, 0),
                        QPoint(311, 313), QPoint(615, 307)})
    EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
}

TEST_F(Form1Test, confirmedSettingsGoToAllFortySlots) {
  board.setControlPanel(&panel);
  // Slot 3 holds zero so that the zero mode has something to act on.
  for (int n = 1; n <= Form1::kSlotCount; ++n)
    board.Degit(n)->setValue(n == 3 ? DegitValue(0) : DegitValue(5));
  answerDialog(1, 1, 1, 3);
  // One slot is clicked, yet the loop below expects the new settings in every slot.
  QTest::mouseDClick(board.Degit(17), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(panelEnabledDuringDialog);
  EXPECT_TRUE(panel.isEnabled());
  for (int n = 1; n <= Form1::kSlotCount; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(board.Degit(n)->FillZero(), 3);
    EXPECT_EQ(board.Degit(n)->ZeroMode(), 1);
    EXPECT_EQ(board.Degit(n)->Shift(), 1);
    // Filled to three digits, then shifted one cell left: the last cell stays unlit.
    EXPECT_EQ(board.Degit(n)->shownText(), n == 3 ? QStringLiteral("00 ") : QStringLiteral("05 "));
  }
}

TEST_F(Form1Test, cancelledSettingsStayWithTheClickedSlot) {
  board.setControlPanel(&panel);
  for (int n = 1; n <= Form1::kSlotCount; ++n) board.Degit(n)->setValue(5);
  const QImage otherBefore = board.Degit(18)->image();
  // Result 0 is a cancel, but the hook still writes 3 as the fill value.
  answerDialog(0, 0, 0, 3);
  QTest::mouseDClick(board.Degit(17), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(panelEnabledDuringDialog);
  EXPECT_TRUE(panel.isEnabled());
  // The clicked slot keeps what the dialog wrote into it even after a cancel. Result 1 decides
  // whether the other slots get it too.
  EXPECT_EQ(board.Degit(17)->FillZero(), 3);
  for (int n = 1; n <= Form1::kSlotCount; ++n) {
    if (n == 17) continue;
    EXPECT_EQ(board.Degit(n)->FillZero(), 0) << n;
  }
  EXPECT_EQ(board.Degit(18)->image(), otherBefore);
}

TEST_F(Form1Test, rightOrMiddleDoubleClickOpensNoDialog) {
  board.setControlPanel(&panel);
  // The hook would confirm, so a dialog opened by mistake would show both in the count and in the
  // slot's fill value.
  answerDialog(1, 1, 1, 3);
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
    QTest::mouseDClick(board.Degit(9), button, {}, QPoint(10, 10));
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(board.Degit(9)->FillZero(), 0);
}

TEST_F(Form1Test, slotWithoutUserSetOpensNoDialog) {
  board.setControlPanel(&panel);
  board.Degit(4)->setUserSet(false);
  answerDialog(1, 1, 0, 3);
  QTest::mouseDClick(board.Degit(4), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(panel.isEnabled());
}

TEST_F(Form1Test, onlyALeftPressOnTheBareBackgroundMovesTheWindow) {
  // This point lies left of and above both the ChimeiCtl and the first label, so no child or label
  // is under it.
  const QPoint background(10, 10);
  QTest::mousePress(&board, Qt::RightButton, {}, background);
  QTest::mouseRelease(&board, Qt::RightButton, {}, background);
  QTest::mousePress(&board, Qt::MiddleButton, {}, background);
  QTest::mouseRelease(&board, Qt::MiddleButton, {}, background);
  EXPECT_EQ(board.moves, 0);
  // Qt passes a mouse press that a child ignores on to its parent, so a press on a digit could
  // reach the board and move it.
  QTest::mousePress(board.Degit(1), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(board.Degit(1), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mousePress(board.ChimeiCtl(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(board.ChimeiCtl(), Qt::LeftButton, {}, QPoint(5, 5));
  // No widget lies here, so the board itself gets the press and has to compare the point with its
  // labels.
  const QPoint onLabel = board.lblSeiriNum(1).geometry.center();
  QTest::mousePress(&board, Qt::LeftButton, {}, onLabel);
  QTest::mouseRelease(&board, Qt::LeftButton, {}, onLabel);
  EXPECT_EQ(board.moves, 0);
  QTest::mousePress(&board, Qt::LeftButton, {}, background);
  QTest::mouseRelease(&board, Qt::LeftButton, {}, background);
  EXPECT_EQ(board.moves, 1);
}

TEST_F(Form1Test, positionRecordInTwipsGoesBothWays) {
  board.move(100, 50);
  board.GetFormInfo();
  // One pixel is 15 twips: 100 * 15 = 1500 and 50 * 15 = 750.
  EXPECT_EQ(board.FormInfo().BoardLeft, 1500);
  EXPECT_EQ(board.FormInfo().BoardTop, 750);
  // Assigns a whole new record, so fields not named here fall back to their defaults. The values
  // divide evenly by 15, 1515 / 15 being 101, so the way back loses nothing.
  board.FormInfo() = {.BoardLeft = 3000, .BoardTop = 1515};
  board.SetFormInfo();
  EXPECT_EQ(board.pos(), QPoint(200, 101));
  board.GetFormInfo();
  EXPECT_EQ(board.FormInfo().BoardLeft, 3000);
  EXPECT_EQ(board.FormInfo().BoardTop, 1515);
}

TEST_F(Form1Test, clockTickPutsHoursAndMinutesAsRealNumbers) {
  // Replaces the system time while it is in scope. The tick handler is then called directly,
  // without waiting for the timer.
  test::FakeSystem clock(QDateTime(QDate(2009, 3, 25), QTime(9, 5, 41)));
  board.Timer1_Timer();
  EXPECT_EQ(board.TimeDegit(0)->Value(), DegitValue(9.0));
  EXPECT_EQ(board.TimeDegit(1)->Value(), DegitValue(5.0));
  // The clock digit has two places, but a single figure is shown without a leading zero.
  EXPECT_EQ(board.TimeDegit(0)->shownText(), QStringLiteral("9"));
  clock.setNow(QDateTime(QDate(2009, 3, 25), QTime(0, 0, 0)));
  board.Timer1_Timer();
  // At midnight the hour is zero, and the clock shows an empty text for it.
  EXPECT_EQ(board.TimeDegit(0)->shownText(), QString());
}

TEST_F(Form1Test, pictureIsKept) {
  // One pixel narrower than the board, which leaves column 621 uncovered.
  QImage picture(621, 314, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  board.setPicture(picture);
  EXPECT_EQ(board.picture(), picture);
  const QImage shown = board.grab().toImage();
  // Row 10 lies above the ChimeiCtl, which starts at row 29, so the picture itself is sampled.
  EXPECT_EQ(shown.pixelColor(300, 10), QColor(Qt::blue));
  // The column the picture leaves free shows the board's grey.
  EXPECT_NE(shown.pixelColor(621, 10), QColor(Qt::blue));
}

}  // namespace
}  // namespace dez4
