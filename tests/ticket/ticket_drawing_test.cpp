// Drawing tickets: the samples' bar codes read back by an ordinary reader,
// the items' pixels, the preview bounds, long texts and the company name.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "platform/cp932.h"
#include "tests/support/barcode_reader.h"
#include "tests/ticket/plugin_files.h"
#include "ticket/barcode_symbol.h"
#include "ticket/ticket_plugin_library.h"
#include "ticket/ticket_plugin_reader.h"
#include "ticket/ticket_renderer.h"

namespace dez4 {
namespace {

// A new QImage holds undefined pixels, so it has to be filled before anything is compared or
// searched for ink.
QImage white(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Draws through the same entry point as the board's draw call: a plug-in path, texts as code page
// 932 bytes, and numbers. Date, time and row are fixed, so two results differ only by sample,
// route, ticket number or company.
QImage drawSample(const char *name, std::int32_t route, std::int16_t number, std::int32_t company = -1) {
  QImage image = white(220, 93);
  drawTicketOnSurface(test::samplePlugin(name), &image, toCp932(QStringLiteral("市役所前")),
                      QByteArray("03-25-2009"), QByteArray("09:41:05"), route, number, 4, company);
  return image;
}

// The smallest rectangle holding every pixel darker than the paper.
QRect ink(const QImage &image, QRect within) {
  // Starts as a null rectangle and grows by one pixel at a time; uniting with a null rectangle
  // gives the other one. If no pixel is dark it stays null, which is why the tests ask isValid()
  // to learn whether anything was drawn.
  QRect found;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if (qGray(image.pixel(x, y)) < 160) found |= QRect(x, y, 1, 1);
  return found;
}

// Parses the minimal plug-in with these keys and items; a refusal shows up in the test log with
// its reason.
std::shared_ptr<const TicketPlugin> plugin(const QByteArray &info, const QByteArray &layout) {
  const TicketPluginRead read = parseTicketPlugin(test::minimalPlugin(info, layout));
  EXPECT_TRUE(read.ok()) << read.reason.toStdString();
  return read.plugin;
}

// Route and ticket number are each padded to four digits: 12 and 5 give 0012 and 0005, read back
// as 00120005. The second pair checks numbers that need less padding or none.
TEST(TicketDrawing, barcodeSampleCarriesRouteAndTicketNumber) {
  EXPECT_EQ(test::readBarcodes(drawSample("barcode.4SP", 12, 5)),
            QStringList(QStringLiteral("CODE-128:00120005")));
  EXPECT_EQ(test::readBarcodes(drawSample("barcode.4SP", 9999, 150)),
            QStringList(QStringLiteral("CODE-128:99990150")));
}

// The ink is searched for in a 40 x 40 square around the middle of the 220 x 93 ticket, so text
// near the edges cannot satisfy it.
TEST(TicketDrawing, plainSampleHasNoBarcodeButItsNumber) {
  const QImage ticket = drawSample("plain.4SP", 12, 5);
  EXPECT_TRUE(test::readBarcodes(ticket).isEmpty());
  // The large number stands in the middle of the ticket.
  EXPECT_TRUE(ink(ticket, QRect(90, 20, 40, 40)).isValid());
}

// Encodes, paints and reads back one text for each symbology. The prefix is the reader's own name
// for the kind: NW-7 comes back as Codabar, with its start and stop letters A and B as part of the
// text.
TEST(TicketDrawing, everySymbologyIsReadBack) {
  struct Case {
    BarcodeSymbology symbology;
    const char *data;
    const char *read;
  };
  const Case cases[] = {{BarcodeSymbology::Code128, "Bus-12", "CODE-128:Bus-12"},
                        {BarcodeSymbology::Nw7, "A0012005B", "Codabar:A0012005B"},
                        {BarcodeSymbology::Itf, "00120005", "I2/5:00120005"},
                        {BarcodeSymbology::Code39, "R12N5", "CODE-39:R12N5"},
                        {BarcodeSymbology::Qr, "R12N5", "QR-Code:R12N5"}};
  for (const Case &c : cases) {
    const auto symbol = encodeBarcode(c.symbology, QString::fromUtf8(c.data));
    ASSERT_TRUE(symbol) << c.data;
    // Two pixels a module plus 20 on either side: a symbol of 100 modules gets an image 240 wide.
    // The white margin is the quiet zone a reader needs to find the code.
    QImage image = white(symbol->widthModules * 2 + 40, 120);
    QPainter painter(&image);
    paintBarcode(painter, *symbol, QPoint(20, 20), 2, 40, Qt::black);
    // Painting has to be finished before the image is read; otherwise the painter would stay
    // active on it until the end of the pass.
    painter.end();
    EXPECT_EQ(test::readBarcodes(image), QStringList(QString::fromUtf8(c.read))) << c.data;
  }
}

// Each refusal has its own cause: letters in ITF, NW-7 without start and stop letters, and empty
// data. In a ticket, such a code is skipped and the items after it are still drawn.
TEST(TicketDrawing, dataItsSymbologyCannotCarryLeavesOnlyThatCodeOut) {
  EXPECT_FALSE(encodeBarcode(BarcodeSymbology::Itf, QStringLiteral("12AB")));
  EXPECT_FALSE(encodeBarcode(BarcodeSymbology::Nw7, QStringLiteral("1234")));
  EXPECT_FALSE(encodeBarcode(BarcodeSymbology::Code128, QString()));
  const auto p = plugin(
      "PrevWidth = 100\nPrevHeight = 40\n",
      "[[layout]]\nkind = \"barcode\"\nsymbology = \"itf\"\nx = 0\ny = 0\nheight = 20\ndata = \"{stop}\"\n"
      "[[layout]]\nkind = \"box\"\nx = 50\ny = 30\nwidth = 10\nheight = 10\nfill = \"#000000\"\n");
  TicketFields f;
  f.stopName = QStringLiteral("駅前");
  const QImage image = drawTicketImage(*p, f);
  // The ink is exactly the black box, so the code left no mark and did not stop the drawing.
  EXPECT_EQ(ink(image, image.rect()), QRect(50, 30, 10, 10));
}

// A 2 pixel outline takes up columns 0 and 1 on the left and 98 and 99 on the right, all within
// the box. The fill shows from (2, 2) to (97, 37), and the line on row 20 has not spread to row
// 22.
TEST(TicketDrawing, boxOutlineLiesInsideItsFillAndLinesAreDrawn) {
  const auto p =
      plugin("PrevWidth = 100\nPrevHeight = 40\n",
             "[[layout]]\nkind = \"box\"\nx = 0\ny = 0\nwidth = 100\nheight = 40\nline_width = 2\n"
             "color = \"#ff0000\"\nfill = \"#00ff00\"\n"
             "[[layout]]\nkind = \"line\"\nx1 = 10\ny1 = 20\nx2 = 89\ny2 = 20\ncolor = \"#0000ff\"\n");
  const QImage image = drawTicketImage(*p, {});
  ASSERT_EQ(image.size(), QSize(100, 40));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(99, 39), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(98, 20), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(2, 2), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(97, 37), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(50, 20), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(50, 22), qRgb(0, 255, 0));
}

// The box reaches far past the ticket on every side and the surface is larger than the preview.
// Ink of exactly 100 x 40 therefore shows clipping at the preview size and not at the edge of the
// surface.
TEST(TicketDrawing, nothingIsDrawnOutsideThePreviewSize) {
  const QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.4SP"));
  test::writeFile(
      path, test::minimalPlugin("PrevWidth = 100\nPrevHeight = 40\n",
                                "[[layout]]\nkind = \"box\"\nx = -50\ny = -50\nwidth = 1000\nheight = 1000\n"
                                "fill = \"#000000\"\n"));
  QImage surface = white(200, 100);
  drawTicketOnSurface(path, &surface, "", "", "", 0, 0, 1, -1);
  EXPECT_EQ(ink(surface, surface.rect()), QRect(0, 0, 100, 40));
}

// The same text at the same size goes into a box of 60 pixels and one of 280. The wide one shows
// its natural extent, which must pass x = 150, or the narrow box would not have to squeeze
// anything.
TEST(TicketDrawing, aLongTextIsNarrowedIntoItsBox) {
  const QByteArray text = "text = \"{stop}\"\nsize = 16\n";
  const auto narrow = plugin("PrevWidth = 300\nPrevHeight = 40\n",
                             "[[layout]]\nkind = \"text\"\nx = 10\ny = 0\nwidth = 60\nheight = 40\n" + text);
  const auto wide = plugin("PrevWidth = 300\nPrevHeight = 40\n",
                           "[[layout]]\nkind = \"text\"\nx = 10\ny = 0\nwidth = 280\nheight = 40\n" + text);
  TicketFields f;
  f.stopName = QStringLiteral("市民病院前・中央図書館入口");
  const QRect squeezed = ink(drawTicketImage(*narrow, f), QRect(0, 0, 300, 40));
  const QRect natural = ink(drawTicketImage(*wide, f), QRect(0, 0, 300, 40));
  ASSERT_TRUE(natural.isValid());
  EXPECT_GT(natural.right(), 150);
  // The narrow box covers columns 10 to 69. The text has to stay within them and still use most of
  // the width.
  EXPECT_GE(squeezed.left(), 10);
  EXPECT_LE(squeezed.right(), 69);
  EXPECT_GT(squeezed.width(), 50);
  // Equal height means that only the width was squeezed; a smaller font would have made the text
  // lower as well.
  EXPECT_EQ(squeezed.height(), natural.height());
}

// One plug-in gets the name and date through placeholders from the draw call, the other has the
// same text written in its file. Equal pictures mean that the code page 932 bytes were decoded to
// the same characters.
TEST(TicketDrawing, textsComeThroughTheDrawCallInCodePage932) {
  const QTemporaryDir dir;
  const QString byPlaceholder = dir.filePath(QStringLiteral("a.4SP"));
  const QString literal = dir.filePath(QStringLiteral("b.4SP"));
  const QByteArray box = "[[layout]]\nkind = \"text\"\nx = 0\ny = 0\nwidth = 200\nheight = 40\nsize = 20\n";
  test::writeFile(byPlaceholder, test::minimalPlugin("PrevWidth = 200\nPrevHeight = 40\n",
                                                     box + "text = \"{stop}{date}\"\n"));
  test::writeFile(literal, test::minimalPlugin("PrevWidth = 200\nPrevHeight = 40\n",
                                               box + "text = \"市役所前2009/03/05\"\n"));
  QImage a = white(200, 40);
  QImage b = white(200, 40);
  drawTicketOnSurface(byPlaceholder, &a, toCp932(QStringLiteral("市役所前")), "2009/03/05", "", 0, 0, 1, -1);
  drawTicketOnSurface(literal, &b, "", "", "", 0, 0, 1, -1);
  // Two blank images would be equal too, so there must be ink before the comparison counts.
  EXPECT_TRUE(ink(a, a.rect()).isValid());
  EXPECT_EQ(a, b);
}

// Positions count from 0, so 0 and 2 are the first and third company. Only the strip where the
// name stands is compared, and with -1 it must stay white.
TEST(TicketDrawing, theChosenCompanyIsPrintedAndNoneLeavesItsPlaceEmpty) {
  const QRect companyLine(6, 3, 200, 14);
  EXPECT_FALSE(ink(drawSample("barcode.4SP", 12, 5, -1), companyLine).isValid());
  const QImage first = drawSample("barcode.4SP", 12, 5, 0);
  const QImage third = drawSample("barcode.4SP", 12, 5, 2);
  EXPECT_TRUE(ink(first, companyLine).isValid());
  EXPECT_NE(first.copy(companyLine), third.copy(companyLine));
}

// The file exists but is a CSV table. The draw call has to leave the surface as it was, without
// drawing a part of anything.
TEST(TicketDrawing, aFileThatIsNotAPluginDrawsNothing) {
  QImage surface = white(50, 50);
  drawTicketOnSurface(QStringLiteral(DEZ4_SAMPLES "/12.csv"), &surface, "", "", "", 0, 0, 1, -1);
  EXPECT_FALSE(ink(surface, surface.rect()).isValid());
}

}  // namespace
}  // namespace dez4
