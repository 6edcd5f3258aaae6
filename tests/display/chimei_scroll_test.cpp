/*
 * Drives the scrolling of names too long for the line with a clock set by hand, so each position
 * can be worked out from the time passed. SetChimei starts a long name with a pause at left 0;
 * advanceScroll then reads the clock and moves the strip left until it has gone a line's width
 * past the edge, where it jumps back and pauses again. A short name ends the scroll, while an
 * empty one only blanks the strip. The last tests compare what the widget paints with the strip
 * and count its paint events.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "display/chimei_ctl_c2.h"
#include "platform/system_services.h"
#include "tests/support/fake_system.h"

namespace dez4 {
namespace {

const QString kLongName = QStringLiteral("県立中央病院前駅東");  // nine characters: a 486-pixel strip
const QString kShortName = QStringLiteral("駅前");
constexpr OleColor kBack = 0x101010;

// At Speed 1 the strip moves 120 pixels a second (24000 steps of 1/200 pixel).
class ChimeiScroll : public ::testing::Test {
 protected:
  ChimeiScroll() {
    // Time passes only when a test changes now_, so a frame run twice at the same moment moves
    // nothing.
    ctl_.setMonotonicClock([this] { return now_; });
    ctl_.setBackColor(kBack);
    ctl_.setSpeed(1);
    ctl_.setScrollStartWait(1500);
  }

  // Runs frames of 16 ms up to the given time.
  void runTo(qint64 ms) {
    while (now_ < ms) {
      // The last frame is cut short to land exactly on ms. Times are absolute, counted from the
      // start of the test; one already reached runs no frame.
      now_ = std::min(now_ + 16, ms);
      ctl_.advanceScroll();
    }
  }

  // Looks at the whole strip, including the part outside the visible box.
  bool stripBlank() const {
    const QImage &s = ctl_.strip();
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x)
        if (s.pixel(x, y) != toQRgb(kBack)) return false;
    return true;
  }

  // Members are destroyed in reverse order, so the control goes before the clock value its lambda
  // reads and before the fake system.
  test::FakeSystem fake_;
  qint64 now_ = 0;
  ChimeiCtl_C2 ctl_;
};

TEST_F(ChimeiScroll, settingANameLetsPendingInputBeHandledBeforeAndAfterDrawing) {
  ctl_.SetChimei(kLongName);
  EXPECT_EQ(fake_.eventPasses(), 2);
  ctl_.SetChimei(QString());
  // An empty name adds one pass where a drawn name adds two.
  EXPECT_EQ(fake_.eventPasses(), 3);
}

TEST_F(ChimeiScroll, longNameShownFromInsideAShortNamesEventPassKeepsScrolling) {
  int passes = 0;
  SystemHooks hooks = systemHooks();
  hooks.processEvents = [&] {
    // The second pass of the short name's call: a handler shows a long name.
    if (++passes == 2) ctl_.SetChimei(kLongName);
  };
  setSystemHooks(hooks);
  ctl_.SetChimei(kShortName);
  EXPECT_EQ(ctl_.shownText(), kLongName);
  EXPECT_EQ(ctl_.stripWidth(), 486);
  EXPECT_TRUE(ctl_.isScrolling());
  EXPECT_FALSE(ctl_.stopFlag());
  runTo(2500);
  EXPECT_EQ(ctl_.stripLeft(), -120);
}

TEST_F(ChimeiScroll, longNamePausesAtItsStartThenMovesLeft) {
  ctl_.SetChimei(kLongName);
  EXPECT_TRUE(ctl_.isScrolling());
  EXPECT_FALSE(ctl_.stopFlag());
  EXPECT_EQ(ctl_.stripWidth(), 486);
  runTo(1499);
  EXPECT_EQ(ctl_.stripLeft(), 0);
  EXPECT_TRUE(ctl_.isScrollPausing());
  runTo(2500);
  // 1000 ms after the pause at 120 pixels a second. The pause ends between two frames, and the
  // rest of that frame already counts as movement; dropping it would leave the strip short of 120.
  EXPECT_EQ(ctl_.stripLeft(), -120);
  EXPECT_TRUE(fake_.sleeps().isEmpty());  // the pause is a state, never a sleep
}

TEST_F(ChimeiScroll, passEndsOneLineWidthBeyondTheLeftEdgeThenPausesAgain) {
  ctl_.SetChimei(kLongName);
  // The strip's right end must reach -432: 918 pixels, 7.65 s at 120 px/s.
  runTo(1500 + 7600);
  EXPECT_EQ(ctl_.stripLeft(), -912);
  runTo(1500 + 7700);
  EXPECT_EQ(ctl_.stripLeft(), 0);
  EXPECT_TRUE(ctl_.isScrollPausing());
  // Still 10 ms short of the second pause's end; a further second of movement then gives about 120
  // pixels again.
  runTo(1500 + 7646 + 1490);
  EXPECT_EQ(ctl_.stripLeft(), 0);
  runTo(1500 + 7646 + 1500 + 1000);
  EXPECT_NEAR(ctl_.stripLeft(), -120, 1);
}

TEST_F(ChimeiScroll, newShortNameEndsScrollAndStandsStillAtLeftZero) {
  ctl_.SetChimei(kLongName);
  runTo(3000);
  ASSERT_LT(ctl_.stripLeft(), 0);
  ctl_.SetChimei(kShortName);
  EXPECT_FALSE(ctl_.isScrolling());
  EXPECT_TRUE(ctl_.stopFlag());
  EXPECT_EQ(ctl_.stripLeft(), 0);
  runTo(6000);
  EXPECT_EQ(ctl_.stripLeft(), 0);

  ChimeiCtl_C2 fresh;
  fresh.setBackColor(kBack);
  fresh.SetChimei(kShortName);
  // Equal to a control that never scrolled: the width is back to 432 and no dots of the long name
  // remain.
  EXPECT_EQ(ctl_.strip(), fresh.strip());
}

TEST_F(ChimeiScroll, newLongNameRestartsFromItsStartAndPause) {
  ctl_.SetChimei(kLongName);
  runTo(3000);
  ctl_.SetChimei(QStringLiteral("市役所前北口停留所行"));
  EXPECT_TRUE(ctl_.isScrolling());
  EXPECT_EQ(ctl_.stripLeft(), 0);
  EXPECT_EQ(ctl_.stripWidth(), 540);
  // The new pause runs from 3000 to 4500 ms, so time spent on the old name does not count.
  runTo(4499);
  EXPECT_EQ(ctl_.stripLeft(), 0);
  runTo(5500);
  EXPECT_EQ(ctl_.stripLeft(), -120);
}

TEST_F(ChimeiScroll, emptyNameBlanksTheLineWhileTheScrollGoesOn) {
  ctl_.SetChimei(kLongName);
  runTo(3000);
  const int left = ctl_.stripLeft();
  ctl_.SetChimei(QString());
  EXPECT_TRUE(stripBlank());
  EXPECT_EQ(ctl_.stripWidth(), 486);
  EXPECT_EQ(ctl_.stripLeft(), left);
  EXPECT_TRUE(ctl_.isScrolling());
  runTo(4000);
  EXPECT_LT(ctl_.stripLeft(), left);
  runTo(20000);  // through a wrap and a pause: no name comes back
  EXPECT_TRUE(ctl_.isScrolling());
  EXPECT_TRUE(stripBlank());

  ctl_.SetChimei(kShortName);
  EXPECT_FALSE(ctl_.isScrolling());
  EXPECT_EQ(ctl_.stripLeft(), 0);
  EXPECT_FALSE(stripBlank());
}

TEST_F(ChimeiScroll, speedZeroBecomesOneWhenTheFirstPauseEnds) {
  ctl_.setSpeed(0);
  ctl_.SetChimei(kLongName);
  runTo(1000);
  // Zero stays readable during the pause; the change to 1 is written to the property itself when
  // movement starts.
  EXPECT_EQ(ctl_.Speed(), 0);
  runTo(2500);
  EXPECT_EQ(ctl_.Speed(), 1);
  EXPECT_EQ(ctl_.stripLeft(), -120);
}

TEST_F(ChimeiScroll, speedIsReadAnewWhileMoving) {
  ctl_.SetChimei(kLongName);
  runTo(2500);
  ctl_.setSpeed(2);
  runTo(3000);
  // Half a second at 240 pixels a second adds 120 to the 120 already covered. Working the position
  // out anew from the total moving time would give -360.
  EXPECT_EQ(ctl_.stripLeft(), -240);
}

TEST_F(ChimeiScroll, heldThreadHoldsTheScrollInsteadOfJumping) {
  ctl_.SetChimei(kLongName);
  runTo(2500);
  now_ += 5000;  // a sound played to its end held the thread
  ctl_.advanceScroll();
  // One frame counts for at most 100 ms, which is 12 pixels at this speed, instead of the 600 that
  // the whole gap would give.
  EXPECT_EQ(ctl_.stripLeft(), -120 - 12);
}

TEST_F(ChimeiScroll, boxShowsTheStripAtItsLeftOneRowUp) {
  ctl_.SetChimei(kLongName);
  runTo(2500);
  const QImage shown = ctl_.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(432, 56));
  const int left = ctl_.stripLeft();
  for (int y = 0; y < 56; ++y) {
    for (int x = 0; x < 432; ++x) {
      // Box row y shows strip row y + 1, so strip row 0 is never seen and the bottom box row is
      // background. With left at -120, columns from 366 on lie past the 486-pixel strip and are
      // background too.
      const int sx = x - left, sy = y + 1;
      const QRgb expected = (sx < ctl_.stripWidth() && sy < 56) ? ctl_.strip().pixel(sx, sy) : toQRgb(kBack);
      ASSERT_EQ(shown.pixel(x, y), expected) << x << "," << y;
    }
  }
}

// Counts the paint events a widget receives.
class PaintCount : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // Returning false passes the event on, so the widget still paints.
    return false;
  }
};

TEST_F(ChimeiScroll, aScrollFrameThatMovesTheStripPaintsItAtOnce_andAFrameThatDoesNotPaintsNothing) {
  ctl_.show();
  ctl_.SetChimei(kLongName);
  // Handles the paints caused by show and the new name before counting starts.
  QCoreApplication::processEvents();
  PaintCount count;
  ctl_.installEventFilter(&count);
  runTo(1000);  // inside the first pause: the strip stays
  EXPECT_EQ(count.paints, 0);
  runTo(1600);
  ASSERT_LT(ctl_.stripLeft(), 0);
  // Painted within the frame itself, with no second turn of the event loop.
  EXPECT_GT(count.paints, 0);
  const int painted = count.paints;
  ctl_.advanceScroll();  // no time has passed
  EXPECT_EQ(count.paints, painted);
  ctl_.removeEventFilter(&count);
}

}  // namespace
}  // namespace dez4
