// What the window itself shows of the stop-name line, frame by frame, while
// a name scrolls: a scroll frame moves what is shown and paints only the
// columns it brings in, so the window's own pixels are checked against a
// whole paint of the line at the same moment.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QTest>

#include "display/chimei_ctl_c2.h"
#include "tests/support/fake_system.h"

namespace dez4 {
namespace {

const QString kLongName = QStringLiteral("県立中央病院前東口バスターミナル");

// Keeps the rectangles of the paint events a widget receives.
class PaintRects : public QObject {
 public:
  QList<QRect> rects;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) rects << static_cast<QPaintEvent *>(event)->rect();
    return false;
  }
};

class ChimeiShownFrames : public ::testing::TestWithParam<int> {
 protected:
  ChimeiShownFrames() {
    ctl_.setMonotonicClock([this] { return now_; });
    ctl_.setBackColor(0x101010);
    ctl_.setTsugiwaMode(1);
    ctl_.setSpeed(std::int16_t(GetParam()));
    ctl_.setScrollStartWait(300);
  }

  // The line as the window holds it to show.
  QImage shown() {
    QBackingStore *store = ctl_.backingStore();
    if (!store || store->paintDevice()->devType() != QInternal::Image) return {};
    return static_cast<QImage *>(store->paintDevice())
        ->copy(0, 0, ChimeiCtl_C2::kWidth, ChimeiCtl_C2::kHeight)
        .convertToFormat(QImage::Format_RGB32);
  }
  // The line painted whole at this moment.
  QImage painted() { return ctl_.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  test::FakeSystem fake_;
  qint64 now_ = 0;
  ChimeiCtl_C2 ctl_;
};

TEST_P(ChimeiShownFrames, eachFrameShowsTheWholeLineAsItStandsThen) {
  ctl_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctl_));
  ctl_.SetChimei(kLongName);
  QCoreApplication::processEvents();
  ASSERT_FALSE(shown().isNull()) << "the platform's backing store is not an image";
  // Frames of uneven length, through the end of a pass and its jump back,
  // with a piece drawn over the strip on the way.
  const int steps[] = {16, 17, 16, 33, 5, 16, 100, 16, 1, 16};
  bool jumpedBack = false;
  for (int frame = 0; frame < 900; ++frame) {
    now_ += steps[frame % std::size(steps)];
    // A piece drawn just before a frame, its own paint not yet come.
    if (frame == 150) ctl_.DrawDot54(ChimeiCtl_C2::kTileWidth, 0, QStringLiteral("北"));
    const int before = ctl_.stripLeft();
    ctl_.advanceScroll();
    if (ctl_.stripLeft() > before) jumpedBack = true;
    ASSERT_EQ(shown(), painted()) << "frame " << frame << " at left " << ctl_.stripLeft();
  }
  EXPECT_TRUE(jumpedBack) << "the frames should reach the end of a pass";
}

TEST_P(ChimeiShownFrames, aFrameThatMovesTheStripLeftPaintsOnlyTheColumnsItBringsIn) {
  ctl_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctl_));
  ctl_.SetChimei(kLongName);
  QCoreApplication::processEvents();
  for (now_ = 0; now_ < 400; now_ += 16) ctl_.advanceScroll();  // past the pause
  PaintRects paints;
  ctl_.installEventFilter(&paints);
  const int before = ctl_.stripLeft();
  now_ += 16;
  ctl_.advanceScroll();
  const int moved = before - ctl_.stripLeft();
  ASSERT_GT(moved, 0);
  ASSERT_LT(moved, ChimeiCtl_C2::kWidth);
  ASSERT_EQ(paints.rects.size(), 1);
  EXPECT_EQ(paints.rects.front(), QRect(ChimeiCtl_C2::kWidth - moved, 0, moved, ChimeiCtl_C2::kHeight));
  ctl_.removeEventFilter(&paints);
}

// Speeds of one, a few and many pixels a frame.
INSTANTIATE_TEST_SUITE_P(Speeds, ChimeiShownFrames, ::testing::Values(1, 3, 7, 60));

}  // namespace
}  // namespace dez4
