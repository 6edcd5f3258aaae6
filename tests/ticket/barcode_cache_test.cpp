// Bar codes kept by their data between drawings, the bound of the cache, and
// the budget of new codes one drawing may encode.
#include "ticket/barcode_cache.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "tests/support/barcode_reader.h"
#include "tests/ticket/plugin_files.h"
#include "ticket/ticket_plugin_reader.h"
#include "ticket/ticket_renderer.h"

namespace dez4 {
namespace {

// Adds the keys and items to the minimal plug-in and parses it. A refused plug-in is reported with
// the parser's reason by EXPECT, since ASSERT cannot be used in a function that returns a value.
std::shared_ptr<const TicketPlugin> plugin(const QByteArray &info, const QByteArray &layout) {
  const TicketPluginRead read = parseTicketPlugin(test::minimalPlugin(info, layout));
  EXPECT_TRUE(read.ok()) << read.reason.toStdString();
  return read.plugin;
}

// Every call paints on a fresh white image of the preview size, so only the cache carries anything
// over from one drawing to the next.
QImage draw(const TicketPlugin &p, const TicketFields &fields, BarcodeCache &cache) {
  QImage image(p.info.PrevWidth, p.info.PrevHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintTicket(painter, p, fields, cache);
  return image;
}

// True if at least one pixel in the area is darker than mid grey. QRect's bottom() and right() are
// the last row and column inside it, hence the <= in both loops.
bool inked(const QImage &image, QRect area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

// encodings() counts the codes worked out so far, so a second drawing of R12N5 must leave it at 1,
// while the changed number must give R12N6 and a count of 2.
TEST(BarcodeCache, sameDataIsEncodedOnceAndNewDataIsNeverShownStale) {
  const auto p = plugin("PrevWidth = 120\nPrevHeight = 120\n",
                        "[[layout]]\nkind = \"barcode\"\nsymbology = \"qr\"\nx = 20\ny = 20\nmodule = 3\n"
                        "data = \"R{route}N{number}\"\n");
  BarcodeCache cache;
  TicketFields fields;
  fields.routeNo = 12;
  fields.ticketNo = 5;
  const QImage first = draw(*p, fields, cache);
  const QImage again = draw(*p, fields, cache);
  EXPECT_EQ(cache.encodings(), 1);
  EXPECT_EQ(again, first);
  EXPECT_EQ(test::readBarcodes(again), QStringList(QStringLiteral("QR-Code:R12N5")));
  fields.ticketNo = 6;
  EXPECT_EQ(test::readBarcodes(draw(*p, fields, cache)), QStringList(QStringLiteral("QR-Code:R12N6")));
  EXPECT_EQ(cache.encodings(), 2);
  // Going back to ticket 5 finds its code still kept beside that of ticket 6: the same picture,
  // and the count stays at 2.
  fields.ticketNo = 5;
  EXPECT_EQ(draw(*p, fields, cache), first);
  EXPECT_EQ(cache.encodings(), 2);
}

// ITF carries digits only, so "12AB" gives no symbol. The failed attempt counts as one encoding
// and is remembered; otherwise every drawing would try again and the count would be 2 here.
TEST(BarcodeCache, dataItsSymbologyCannotCarryIsTriedOnce) {
  const auto p = plugin("PrevWidth = 100\nPrevHeight = 40\n",
                        "[[layout]]\nkind = \"barcode\"\nsymbology = \"itf\"\nx = 0\ny = 0\nheight = 20\n"
                        "data = \"12AB\"\n");
  BarcodeCache cache;
  draw(*p, {}, cache);
  const QImage image = draw(*p, {}, cache);
  EXPECT_EQ(cache.encodings(), 1);
  EXPECT_FALSE(inked(image, image.rect()));
}

// Ten QR codes of the longest data allowed: one drawing encodes what its
// budget allows, the next adds the rest, and the first ones stay.
TEST(BarcodeCache, newCodesBeyondTheBudgetOfADrawingAreLeftOutUntilTheNext) {
  constexpr int kCodes = 10;
  QByteArray layout;
  for (int i = 0; i < kCodes; ++i) {
    // The leading index makes each text different, so no code can be served from another's entry.
    // Letters then fill it to exactly the longest length; for i = 3 the first one is 'a' + (2 + 3)
    // % 26, an 'f'.
    QByteArray data = QByteArray::number(i) + ':';
    while (data.size() < kMaxTicketTextLength) data += char('a' + (data.size() + i) % 26);
    layout += "[[layout]]\nkind = \"barcode\"\nsymbology = \"qr\"\nx = " + QByteArray::number(i % 5 * 150) +
              "\ny = " + QByteArray::number(i / 5 * 150) + "\nmodule = 1\ndata = \"" + data + "\"\n";
  }
  const auto p = plugin("PrevWidth = 750\nPrevHeight = 300\n", layout);
  // The division rounds down because a code that fits the remaining budget only in part is not
  // encoded. The texts are plain ASCII, one byte a character. At least one code must be left over,
  // or the first drawing would show nothing about the budget.
  const int withinBudget = int(kBarcodeBytesPerDrawing / kMaxTicketTextLength);
  ASSERT_LT(withinBudget, kCodes);
  // The codes stand in two rows of five, 150 pixels apart: code 7 is at (300, 150). The area stops
  // 10 pixels short of the next cell.
  auto area = [](int i) { return QRect(i % 5 * 150, i / 5 * 150, 140, 140); };

  BarcodeCache cache;
  const QImage first = draw(*p, {}, cache);
  for (int i = 0; i < kCodes; ++i) EXPECT_EQ(inked(first, area(i)), i < withinBudget) << "code " << i;
  EXPECT_EQ(cache.encodings(), withinBudget);

  // A total of ten encodings after both drawings means the second one encoded only what the first
  // had left out.
  const QImage second = draw(*p, {}, cache);
  for (int i = 0; i < kCodes; ++i) EXPECT_TRUE(inked(second, area(i))) << "code " << i;
  EXPECT_EQ(cache.encodings(), kCodes);
  EXPECT_EQ(cache.size(), kCodes);
}

// Painting 100 different codes must push some out of so small a cache, yet never empty it.
TEST(BarcodeCache, keepsNoMoreThanItsBoundAndDropsTheLeastRecentlyUsed) {
  // Room for a few small codes only.
  BarcodeCache cache(4 * 1024);
  QImage image(200, 200, QImage::Format_RGB32);
  QPainter painter(&image);
  auto paint = [&](int n) {
    // A new budget for each code, so that a code is never left out for lack of budget and only the
    // size bound is at work.
    BarcodeBudget budget;
    return cache.paint(painter, BarcodeSymbology::Qr, QStringLiteral("code %1").arg(n), QPoint(0, 0), 1, 0,
                       Qt::black, budget);
  };
  for (int n = 0; n < 100; ++n) EXPECT_TRUE(paint(n));
  EXPECT_LT(cache.size(), 100);
  EXPECT_GT(cache.size(), 0);
  // Code 99 was painted last and must still be kept; code 0 is the oldest and must be encoded
  // anew. Code 99 is asked for first because encoding code 0 adds an entry and may drop others.
  const int encoded = cache.encodings();
  paint(99);
  EXPECT_EQ(cache.encodings(), encoded);
  paint(0);
  EXPECT_EQ(cache.encodings(), encoded + 1);
}

}  // namespace
}  // namespace dez4
