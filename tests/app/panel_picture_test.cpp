/*
 * Checks the built-in panel picture pixel by pixel, with no window shown. Each test gets the
 * picture from the fixture and compares sampled points with one reference pixel of plain board, or
 * with brightness limits. The areas sampled for the window, the slots and their labels are given
 * in twips and converted by twipsRect, so moving one of these in the drawing means changing the
 * same numbers here.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "app/built_in_panel_picture.h"
#include "platform/twips.h"

namespace dez4 {
namespace {

class PanelPicture : public ::testing::Test {
 protected:
  QImage image = BuiltInPanelPicture::image();
  QColor at(int x, int y) const { return image.pixelColor(x, y); }
  // Reference for exact comparisons, so this point must stay clear of print, boxes and frame.
  QColor board() const { return at(595, 110); }

  static bool isBlack(const QColor &c) { return c.red() < 24 && c.green() < 24 && c.blue() < 24; }
  // The channels must be equal, and the range 40 to 80 cannot overlap isBlack, which ends at 23.
  static bool isDarkGrey(const QColor &c) {
    return c.red() >= 40 && c.red() <= 80 && c.red() == c.green() && c.green() == c.blue();
  }
  // Both edges are included. Dark grey below 80 counts as ink too, so an area must keep clear of
  // the window, its border and the slot shadows.
  bool hasInk(const QRect &area) const {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (qGray(image.pixel(x, y)) < 80) return true;
    return false;
  }
  // Slots count from 1, ten to a row: slot 25 gives r = 2 and c = 4, so left is 1065 + 795 * 4 =
  // 4245 and top is 3345 twips.
  static QRect digits(int n) {
    const int r = (n - 1) / 10, c = (n - 1) % 10;
    constexpr int tops[] = {1995, 2670, 3345, 4035};
    return twipsRect(1065 + 795 * c, tops[r], 765, 390);
  }
  static QRect label(int n) {
    const int r = (n - 1) / 10, c = (n - 1) % 10;
    constexpr int tops[] = {1740, 2400, 3060, 3750};
    return twipsRect((r == 0 ? 1057 : 1050) + 795 * c, tops[r], 780, 240);
  }
};

TEST_F(PanelPicture, fitsTheBoardAndIsDrawnOnce) {
  EXPECT_EQ(image.size(), QSize(621, 314));
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  // Equal cache keys mean both calls returned the same shared pixel data; a picture drawn anew
  // would have another key.
  EXPECT_EQ(BuiltInPanelPicture::image().cacheKey(), image.cacheKey());
}

TEST_F(PanelPicture, boardIsLightGrey) {
  const QColor c = board();
  EXPECT_GE(std::min({c.red(), c.green(), c.blue()}), 190);
  EXPECT_LE(std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}), 8);
}

TEST_F(PanelPicture, stopNameWindowIsDarkGreyInABlackBorder) {
  const QRect line = twipsRect(1965, 435, 6480, 840);
  for (const QPoint p : {line.topLeft(), line.bottomRight(), line.center()})
    EXPECT_TRUE(isDarkGrey(at(p.x(), p.y()))) << p.x() << "," << p.y();
  // One pixel larger on every side, so its edges are the pixels just outside the window.
  const QRect border = line.adjusted(-1, -1, 1, 1);
  const int midX = line.center().x(), midY = line.center().y();
  for (const QPoint p :
       {QPoint(border.left(), midY), QPoint(border.right(), midY), QPoint(midX, border.top()),
        QPoint(midX, border.bottom()), border.topLeft(), border.bottomRight()})
    EXPECT_TRUE(isBlack(at(p.x(), p.y()))) << p.x() << "," << p.y();
  EXPECT_EQ(at(midX, border.top() - 3), board());
}

TEST_F(PanelPicture, thinFrameRunsInsideTheEdges) {
  const int midX = 310, midY = 157;
  const int darkest = qGray(board().rgb()) - 40;
  for (const QPoint p : {QPoint(midX, 4), QPoint(midX, 308), QPoint(4, midY), QPoint(615, midY)})
    EXPECT_LT(qGray(image.pixel(p)), darkest) << p.x() << "," << p.y();
  for (const QPoint p : {QPoint(midX, 8), QPoint(8, midY), QPoint(612, midY), QPoint(midX, 305)})
    EXPECT_EQ(at(p.x(), p.y()), board()) << p.x() << "," << p.y();
}

TEST_F(PanelPicture, slotBoxesLieUnderTheSlotsAndLabelsStayOnPlainBoard) {
  for (int n = 1; n <= 40; ++n) {
    const QRect d = digits(n);
    // The digits' own grey shows at the corner of the cells, a shadow line left of them.
    EXPECT_EQ(at(d.left(), d.top()), QColor(0x80, 0x80, 0x80)) << "slot " << n;
    EXPECT_EQ(at(d.right(), d.bottom()), QColor(0x80, 0x80, 0x80)) << "slot " << n;
    EXPECT_LT(qGray(image.pixel(d.left() - 1, d.center().y())), 0x60) << "slot " << n;

    // The first and last pixel rows of the label are left out of the check.
    const QRect l = label(n).adjusted(0, 1, 0, -1);
    for (int y = l.top(); y <= l.bottom(); ++y)
      for (int x = l.left(); x <= l.right(); ++x)
        ASSERT_EQ(at(x, y), board()) << "label " << n << " at " << x << "," << y;
  }
}

TEST_F(PanelPicture, printedTextsStandWhereTheBoardNeedsThem) {
  const QRect line = twipsRect(1965, 435, 6480, 840);
  struct Case {
    const char *what;
    QRect area;
  };
  // The areas left of the slots end at digits(1).left() - 3, short of the shadow line at left - 1,
  // and start at x = 8, inside the frame line at x = 4.
  const Case printed[] = {
      {"次は", QRect(10, line.top(), line.left() - 14, line.height())},
      {"note", QRect(line.center().x(), line.bottom() + 4, line.width() / 2, 14)},
      {"整理券", QRect(8, label(1).top(), digits(1).left() - 10, label(1).height())},
      {"運", QRect(8, digits(1).top(), digits(1).left() - 10, digits(11).bottom() - digits(1).top())},
      {"賃", QRect(8, digits(21).top(), digits(1).left() - 10, digits(31).bottom() - digits(21).top())},
  };
  for (const Case &c : printed) EXPECT_TRUE(hasInk(c.area)) << c.what;
  // Nothing is printed left of the note, under the start of the window.
  EXPECT_FALSE(hasInk(QRect(line.left(), line.bottom() + 4, 100, 14)));
}

}  // namespace
}  // namespace dez4
