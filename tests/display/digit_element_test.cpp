/*
 * Checks the M_Degit element through its setters, ResetDegit and ShowSetDlg, looking at both the
 * values it reports and the pixels it paints. The pixel checks cut image() into equal cells,
 * collect the colours of one cell and ask whether the base colour or the digit colour is among
 * them. ZeroMode, FillZero and Shift only reach the picture at the next redraw, so tests set them
 * first and the value afterwards. The settings dialog is replaced by a hook shared by the whole
 * process, which has to be in place when ShowSetDlg runs.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "display/m_degit.h"
#include "display/seven_segment_renderer.h"
#include "platform/dialogs/support_dialogs.h"

namespace dez4 {
namespace {

// Three cells of 17 by 26 pixels, so the element is 51 by 26 and a cell index in these tests runs
// from 0 to 2.
const QVariantMap kSlotLayout{{"Keta", 3}, {"DegitSize", 1}};

// The colours found in one cell of an element's drawing.
QSet<QRgb> cellColours(const M_Degit &d, int cell) {
  // The cell width comes from the size number, not from the image. At size 1 cell 2 covers x from
  // 34 to 50; an index of Keta or more would read outside the image.
  const int w = SevenSegmentRenderer::cellPixels(d.DegitSize()).width();
  QSet<QRgb> colours;
  for (int y = 0; y < d.image().height(); ++y)
    for (int x = cell * w; x < (cell + 1) * w; ++x) colours.insert(d.image().pixel(x, y));
  return colours;
}

// Both questions only ask whether a colour occurs, and a digit such as "5" answers yes to both. A
// fully dark or fully lit cell therefore needs the two checked together.
bool hasUnlit(const M_Degit &d, int cell) { return cellColours(d, cell).contains(toQRgb(d.BaseForeColor())); }
bool hasLit(const M_Degit &d, int cell) { return cellColours(d, cell).contains(toQRgb(d.DegitForeColor())); }

// Answers the settings dialog while it is in scope. The hook keeps a pointer to this object, so
// the object must stay where it is until its destructor puts back empty hooks.
class DialogAnswer {
 public:
  DialogAnswer(int result, std::int16_t zeroMode, std::int16_t shift, std::int16_t fillZero) {
    SupportDialogHooks hooks;
    // The four arguments are copied because the hook runs after the constructor has returned; this
    // is captured to record what the element passed in.
    hooks.dlg100 = [=, this](QWidget *owner, std::int16_t keta, std::int16_t &z, std::int16_t &s,
                             std::int16_t &f) {
      owner_ = owner;
      keta_ = keta;
      z = zeroMode;
      s = shift;
      f = fillZero;
      return result;
    };
    setSupportDialogHooks(hooks);
  }
  ~DialogAnswer() { setSupportDialogHooks({}); }
  QWidget *owner_ = nullptr;
  // Starts at a value no element passes, so a hook that never ran cannot look like a call with
  // three cells.
  int keta_ = -1;
};

TEST(M_Degit, newElementHasTheDefaultsAndStoresNothing) {
  M_Degit d;
  EXPECT_EQ(d.BackColor(), 0x808080u);
  EXPECT_EQ(d.BaseForeColor(), 0x969696u);
  EXPECT_EQ(d.DegitForeColor(), 0x72D2F8u);
  EXPECT_EQ(d.Keta(), 4);
  EXPECT_EQ(d.DegitSize(), 0);
  EXPECT_EQ(d.DegitStyle(), 0);
  EXPECT_EQ(d.FillZero(), 0);
  EXPECT_EQ(d.ZeroMode(), 0);
  EXPECT_EQ(d.Shift(), 0);
  EXPECT_EQ(d.Value(), DegitValue(0));
  EXPECT_TRUE(d.UserSet());
  EXPECT_EQ(d.hwnd(), &d);
  EXPECT_EQ(d.size(), QSize(52, 20));
  EXPECT_TRUE(d.storedLayout().isEmpty());
  EXPECT_TRUE(d.boldSegments());
  EXPECT_EQ(d.characterExtra(), 0);
}

TEST(M_Degit, storedLayoutIsTakenAsStoredAndShowsOnlyTheBackground) {
  // ZeroMode 7 is a number the setter would turn into 0, and "12" is a text, not an integer. Both
  // must come through the constructor untouched.
  const QVariantMap stored{{"Keta", 3},     {"DegitSize", 1}, {"BackColor", 0x102030u},
                           {"ZeroMode", 7}, {"Value", "12"},  {"UserSet", false}};
  M_Degit d(stored, nullptr);
  EXPECT_EQ(d.size(), QSize(51, 26));
  EXPECT_EQ(d.ZeroMode(), 7);
  EXPECT_EQ(d.Value(), DegitValue("12"));
  EXPECT_FALSE(d.UserSet());
  for (int cell = 0; cell < 3; ++cell) EXPECT_EQ(cellColours(d, cell), QSet<QRgb>{toQRgb(0x102030)});
  EXPECT_EQ(d.storedLayout(), stored);
  EXPECT_FALSE(d.layoutChanged());
  d.setValue(5);
  EXPECT_TRUE(d.layoutChanged());
  EXPECT_EQ(d.storedLayout().value("Value"), QVariant::fromValue(qint64(5)));
}

TEST(M_Degit, settersCorrectOutOfRangeValues) {
  M_Degit d(kSlotLayout, nullptr);
  // One element runs through all rows, so the order counts: the FillZero and Shift rows expect 3
  // and 2 while Keta is still 3, and the Keta rows come last. Bad ZeroMode, DegitSize and Keta
  // values fall back to a default, not to the nearest limit: Keta 16 gives 4, not 15.
  const struct {
    void (M_Degit::*set)(std::int16_t);
    std::int16_t (M_Degit::*get)() const;
    std::int16_t given, stored;
  } cases[] = {
      {&M_Degit::setFillZero, &M_Degit::FillZero, 5, 3},
      {&M_Degit::setFillZero, &M_Degit::FillZero, 2, 2},
      {&M_Degit::setShift, &M_Degit::Shift, 5, 2},
      {&M_Degit::setShift, &M_Degit::Shift, -1, 0},
      {&M_Degit::setShift, &M_Degit::Shift, 1, 1},
      {&M_Degit::setZeroMode, &M_Degit::ZeroMode, 4, 0},
      {&M_Degit::setZeroMode, &M_Degit::ZeroMode, 3, 3},
      {&M_Degit::setDegitSize, &M_Degit::DegitSize, 7, 0},
      {&M_Degit::setDegitSize, &M_Degit::DegitSize, 2, 2},
      {&M_Degit::setKeta, &M_Degit::Keta, 0, 4},
      {&M_Degit::setKeta, &M_Degit::Keta, 16, 4},
      {&M_Degit::setKeta, &M_Degit::Keta, 15, 15},
  };
  for (const auto &c : cases) {
    (d.*c.set)(c.given);
    EXPECT_EQ((d.*c.get)(), c.stored) << "given " << c.given;
  }
}

TEST(M_Degit, sizeFollowsKetaAndDegitSize) {
  M_Degit d(kSlotLayout, nullptr);
  d.setDegitSize(7);
  // 195 twips (13 pixels) per cell, 300 twips high.
  EXPECT_EQ(d.size(), QSize(3 * 13, 20));
  d.setKeta(16);
  EXPECT_EQ(d.size(), QSize(4 * 13, 20));
  d.setDegitSize(2);
  // Size 2 is 285 by 435 twips, which at 15 twips a pixel makes cells of 19 by 29.
  EXPECT_EQ(d.size(), QSize(4 * 19, 29));
  EXPECT_EQ(d.image().size(), d.size());
}

TEST(M_Degit, digitSettingsTakeEffectOnlyAtTheNextRedraw) {
  M_Degit d(kSlotLayout, nullptr);
  d.setValue(0);
  const QImage blank = d.image();
  d.setZeroMode(1);
  d.setFillZero(3);
  EXPECT_EQ(d.image(), blank);
  // Setting the value it already has must still redraw; skipping equal values here would leave the
  // new digit settings unseen.
  d.setValue(d.Value());
  EXPECT_EQ(d.shownText(), QStringLiteral("000"));
  EXPECT_NE(d.image(), blank);
}

TEST(M_Degit, unlitCellsShowTheBaseColourAndLitOnesTheDigitColour) {
  M_Degit d(kSlotLayout, nullptr);
  d.setValue(5);
  EXPECT_TRUE(hasUnlit(d, 0) && !hasLit(d, 0));
  EXPECT_TRUE(hasUnlit(d, 1) && !hasLit(d, 1));
  // "5" leaves two bars of its cell unlit.
  EXPECT_TRUE(hasLit(d, 2) && hasUnlit(d, 2));
  d.setValue(888);
  for (int cell = 0; cell < 3; ++cell) EXPECT_TRUE(hasLit(d, cell) && !hasUnlit(d, cell));
  d.setValue(" ");
  for (int cell = 0; cell < 3; ++cell) EXPECT_TRUE(hasUnlit(d, cell) && !hasLit(d, cell));
  // Shift moves the digits left: 123 becomes "23 ", so cells 0 and 1 are lit and cell 2 stays
  // dark.
  d.setShift(1);
  d.setValue(123);
  EXPECT_TRUE(hasLit(d, 0) && hasLit(d, 1));
  EXPECT_TRUE(hasUnlit(d, 2) && !hasLit(d, 2));
}

TEST(M_Degit, coloursRedrawWithTheirNewValues) {
  M_Degit d(kSlotLayout, nullptr);
  d.setValue(8);
  d.setBackColor(0x000000);
  d.setBaseForeColor(0x202020);
  d.setDegitForeColor(0x00FF00);
  // The sets are compared whole, so a blended edge pixel or a leftover of an old colour would fail
  // too.
  EXPECT_EQ(cellColours(d, 0), (QSet<QRgb>{toQRgb(0x000000), toQRgb(0x202020)}));
  EXPECT_EQ(cellColours(d, 2), (QSet<QRgb>{toQRgb(0x000000), toQRgb(0x00FF00)}));
}

TEST(M_Degit, lampTestAndBlankingKeepTheDigitSettings) {
  M_Degit d(kSlotLayout, nullptr);
  d.setShift(1);
  d.setFillZero(2);
  d.setZeroMode(1);
  d.ResetDegit(true);
  EXPECT_EQ(d.Value(), DegitValue("888"));
  // With Shift 1 a normal redraw would leave the right cell dark, so the lamp test has to draw
  // past the digit settings without changing them.
  for (int cell = 0; cell < 3; ++cell) EXPECT_TRUE(hasLit(d, cell) && !hasUnlit(d, cell));
  EXPECT_EQ(d.Shift(), 1);
  EXPECT_EQ(d.FillZero(), 2);
  EXPECT_EQ(d.ZeroMode(), 1);

  d.ResetDegit(false);
  EXPECT_EQ(d.Value(), DegitValue(QString()));
  for (int cell = 0; cell < 3; ++cell) EXPECT_FALSE(hasLit(d, cell));
  // The empty text is still the value: with ZeroMode 1 the next redraw shows "0".
  d.setShift(0);
  d.setFillZero(0);
  // Shift and FillZero do not redraw by themselves; the colour change is what brings them into the
  // picture.
  d.setDegitForeColor(0x00FFFF);
  EXPECT_EQ(d.shownText(), QStringLiteral("0"));
  EXPECT_TRUE(hasLit(d, 2));
}

TEST(M_Degit, settingsDialogValuesAreStoredUncheckedWhateverTheAnswer) {
  for (int answer : {1, 0}) {
    M_Degit d(kSlotLayout, nullptr);
    d.setValue(5);
    const QImage before = d.image();
    // The setValue above may already have marked the layout as changed, so the flag is compared
    // with its state just before the dialog.
    const bool changedBefore = d.layoutChanged();
    DialogAnswer dialog(answer, 9, 7, 3);
    EXPECT_EQ(d.ShowSetDlg(), answer);
    EXPECT_EQ(dialog.owner_, d.hwnd());
    EXPECT_EQ(dialog.keta_, 3);
    EXPECT_EQ(d.ZeroMode(), 9);
    EXPECT_EQ(d.Shift(), 7);
    EXPECT_EQ(d.FillZero(), 3);
    EXPECT_EQ(d.layoutChanged(), changedBefore);
    // Redrawn with the new settings: a shift beyond the cells leaves all unlit.
    EXPECT_NE(d.image(), before);
    for (int cell = 0; cell < 3; ++cell) EXPECT_FALSE(hasLit(d, cell));
  }
  // The dialog's values do not count as changes of the stored layout.
  M_Degit untouched(kSlotLayout, nullptr);
  // These values are ones the setters would accept as well, so the flag stays down for ordinary
  // answers too.
  DialogAnswer dialog(1, 2, 1, 2);
  untouched.ShowSetDlg();
  EXPECT_FALSE(untouched.layoutChanged());
}

TEST(M_Degit, doubleClickRaisesDblClickAndPressesStayWithTheElement) {
  QWidget parent;
  // The parent widget owns the element and deletes it at the end of the test.
  M_Degit *d = new M_Degit(kSlotLayout, &parent);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  QSignalSpy spy(d, &M_Degit::DblClick);
  QTest::mouseDClick(d, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(spy.count(), 1);
}

}  // namespace
}  // namespace dez4
