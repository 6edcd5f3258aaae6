// The ticket preview of the control panel: drawn by the plug-in at every stop
// change, cleared with the preview off, the company choice taking effect at
// the next stop, and the right-button copy menu.
#include "ticket/ticket_preview.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>

#include "tests/app/control_panel_fixture.h"
#include "tests/support/barcode_reader.h"
#include "ticket/ticket_entry_points.h"

namespace dez4::test {
namespace {

// DEZ4_SAMPLES is joined to the path by literal concatenation, so the build has to define it as a
// quoted string.
const QString kBarcodePlugin = QStringLiteral(DEZ4_SAMPLES "/plugins/barcode.4SP");

class TicketPreviewTest : public ControlPanelTest {
 protected:
  // The size is fixed so that the barcode reader and the cropped strips below work on a known 220
  // by 93 picture.
  TicketPreviewTest() {
    writeNumberedRoute(QStringLiteral("12.hy3"), 5);
    settings.setChecked(QStringLiteral("UseTicketPreview"), true);
    settings.setText(QStringLiteral("TicketPluginFile"), kBarcodePlugin);
    panel.picSeirikenPrev()->setPreviewSize(220, 93);
  }

  const QImage &preview() { return panel.picSeirikenPrev()->surface(); }
  // Stops at the first pixel that is not white; the preview counts as blank only when none is
  // found.
  bool blank() {
    for (int y = 0; y < preview().height(); ++y)
      for (int x = 0; x < preview().width(); ++x)
        if (preview().pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
  }
};

TEST_F(TicketPreviewTest, everyStopChangeDrawsThatStopsTicket) {
  setRoute(QStringLiteral("12"), QStringLiteral("1"));
  // The code is route and stop, four digits each: 0012 and 0001. One step forward makes it
  // 00120002.
  EXPECT_EQ(readBarcodes(preview()), QStringList(QStringLiteral("CODE-128:00120001")));
  click(panel.Command2(1));
  EXPECT_EQ(readBarcodes(preview()), QStringList(QStringLiteral("CODE-128:00120002")));
}

TEST_F(TicketPreviewTest, previewOff_theNextStopLeavesThePictureBlank) {
  setRoute(QStringLiteral("12"), QStringLiteral("1"));
  // Makes sure a ticket was there to lose; without it the last check would also pass on a preview
  // that never drew.
  ASSERT_FALSE(blank());
  settings.setChecked(QStringLiteral("UseTicketPreview"), false);
  click(panel.Command2(1));
  EXPECT_TRUE(blank());
}

TEST_F(TicketPreviewTest, aChosenCompanyShowsFromTheNextStopOn) {
  ZB4_SetCorpAddList(kBarcodePlugin, panel.Combo1());
  ASSERT_EQ(panel.Combo1()->count(), 3);
  EXPECT_EQ(panel.Combo1()->currentIndex(), -1);
  setRoute(QStringLiteral("12"), QStringLiteral("1"));
  // copy() takes the pixels out of the live surface, so the strip of the top 19 rows stays as it
  // was when later stops are drawn.
  const QImage withoutCompany = preview().copy(0, 0, 220, 19);
  panel.Combo1()->setCurrentIndex(1);
  EXPECT_EQ(preview().copy(0, 0, 220, 19), withoutCompany);
  click(panel.Command2(1));
  EXPECT_NE(preview().copy(0, 0, 220, 19), withoutCompany);
}

TEST_F(TicketPreviewTest, rightButtonOffersCopyWhichPutsThePictureOnTheClipboard) {
  setRoute(QStringLiteral("12"), QStringLiteral("1"));
  QMenu *menu = panel.MnuHide();
  QTest::mousePress(panel.picSeirikenPrev(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(menu->isVisible());
  QTest::mousePress(panel.picSeirikenPrev(), Qt::RightButton, {}, QPoint(10, 10));
  ASSERT_TRUE(menu->isVisible());
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("コピー(&C)"));

  // Known text is put there first, so the empty text afterwards shows that the copy replaced the
  // old contents.
  QGuiApplication::clipboard()->setText(QStringLiteral("前の内容"));
  menu->actions()[0]->trigger();
  menu->hide();
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
  // QImage compares formats as well as pixels, so the clipboard's image is converted first.
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), preview());
  EXPECT_EQ(readBarcodes(copied), QStringList(QStringLiteral("CODE-128:00120001")));
}

}  // namespace
}  // namespace dez4::test
