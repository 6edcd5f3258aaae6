// Bringing a window back within reach: a window is left where it is while a
// grip of it lies on a screen, and otherwise moved wholly onto the nearest.
#include "platform/screen_area.h"

#include <gtest/gtest.h>

namespace dez4 {
namespace {

// A grip of 40 by 40 pixels is enough to stay: at (-560, -260) a 600 by 300 window still shows
// that much, while at x = -570 only 30 columns remain and it moves. Moving changes each coordinate
// no more than needed: from (4000, 900) the right screen, ending at 3200 and 1024, gives 3200 -
// 600 = 2600 and 1024 - 300 = 724. A window larger than the screen is put at its top left corner,
// and with no screen the position is kept.
TEST(ReachablePosition, aWindowOffEveryScreenComesOntoTheNearestAndOneWithAGripStays) {
  const QRect left(0, 0, 1920, 1080);
  const QRect right(1920, 0, 1280, 1024);
  const QList<QRect> two{left, right};
  const struct {
    const char *what;
    QRect frame;
    QList<QRect> areas;
    QPoint expected;
  } cases[] = {
      {"on the screen", QRect(100, 50, 600, 300), two, QPoint(100, 50)},
      {"across both screens", QRect(1800, 500, 600, 300), two, QPoint(1800, 500)},
      {"a grip in the corner", QRect(-560, -260, 600, 300), two, QPoint(-560, -260)},
      {"less than a grip across", QRect(-570, 0, 600, 300), two, QPoint(0, 0)},
      {"less than a grip high", QRect(300, 1050, 600, 300), two, QPoint(300, 780)},
      {"far left, a damaged file", QRect(-10000, 200, 600, 300), two, QPoint(0, 200)},
      {"past the right screen", QRect(4000, 900, 600, 300), two, QPoint(2600, 724)},
      {"above both", QRect(2500, -5000, 600, 300), two, QPoint(2500, 0)},
      {"a screen since unplugged", QRect(2200, 100, 600, 300), {left}, QPoint(1320, 100)},
      {"larger than the screen", QRect(5000, 5000, 3000, 2000), {left}, QPoint(0, 0)},
      {"a small window needs only be wholly seen", QRect(1910, 1070, 20, 20), {left}, QPoint(1900, 1060)},
      {"no screen at all", QRect(-9000, -9000, 600, 300), {}, QPoint(-9000, -9000)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reachablePosition(c.frame, c.areas), c.expected);
  }
}

TEST(ReachablePosition, theHooksAreaIsTheOnlyScreen) {
  // The hook stays in force until replaced, so the empty one at the end has to follow or later
  // tests would see this made-up screen.
  setScreenAreaHook([] { return QRect(0, 0, 800, 560); });
  EXPECT_EQ(availableScreenAreas(), QList<QRect>{QRect(0, 0, 800, 560)});
  setScreenAreaHook({});
}

}  // namespace
}  // namespace dez4
