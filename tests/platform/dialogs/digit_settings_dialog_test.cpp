/*
 * Drives the digit settings dialog with simulated clicks and keys and checks what reaches the
 * caller's three values. The helper holds those values beside the dialog, which takes its starting
 * state from them and writes to them on OK, while Cancel and Escape leave them alone. Out-of-range
 * values are brought into range for display, so OK on an unedited dialog can still change them.
 * The preview rules are also checked without a window.
 */
#include "platform/dialogs/digit_settings_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace dez4 {
namespace {

struct Settings {
  std::int16_t zeroMode, shift, fillZero;
  bool operator==(const Settings &) const = default;
};

// A dialog shown without modality, so the test drives it as the operator would.
class DigitDialog {
 public:
  DigitDialog(std::int16_t keta, Settings given)
      : values(given), dialog(keta, values.zeroMode, values.shift, values.fillZero) {
    dialog.setModal(false);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
  // The click goes to the viewport because visualItemRect() answers in viewport coordinates; the
  // rectangle is only meaningful once the dialog has been laid out and shown.
  void clickZeroMode(int row) {
    QListWidget *list = dialog.zeroModeList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  static void press(QSpinBox *box, Qt::Key key, int times) {
    for (int i = 0; i < times; ++i) QTest::keyClick(box, key);
  }
  Settings shown() const {
    return {std::int16_t(dialog.zeroModeList()->currentRow()), std::int16_t(dialog.shiftBox()->value()),
            std::int16_t(dialog.fillZeroBox()->value())};
  }

  // Has to stay declared before dialog: members are built in this order, and the dialog is
  // constructed from these fields and later writes to them.
  Settings values;
  DigitSettingsDialog dialog;
};

TEST(DigitSettingsDialog, confirmWritesTheEditedValues) {
  DigitDialog d(3, {0, 0, 0});
  d.clickZeroMode(2);
  DigitDialog::press(d.dialog.shiftBox(), Qt::Key_Up, 1);
  DigitDialog::press(d.dialog.fillZeroBox(), Qt::Key_Up, 5);  // stops at Keta
  EXPECT_EQ(d.values, (Settings{0, 0, 0}));

  QTest::mouseClick(d.dialog.okButton(), Qt::LeftButton);
  EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
  EXPECT_EQ(d.values, (Settings{2, 1, 3}));
}

TEST(DigitSettingsDialog, cancelLeavesTheValuesAsTheyCameIn) {
  DigitDialog d(3, {7, 9, -2});
  // With Keta 3 the given 7, 9, -2 are shown as 3, 2, 0. Cancel must still leave 7, 9, -2 behind,
  // not the values on display.
  EXPECT_EQ(d.shown(), (Settings{3, 2, 0}));
  d.clickZeroMode(1);
  DigitDialog::press(d.dialog.fillZeroBox(), Qt::Key_Up, 2);

  QTest::mouseClick(d.dialog.cancelButton(), Qt::LeftButton);
  EXPECT_EQ(d.dialog.result(), QDialog::Rejected);
  EXPECT_EQ(d.values, (Settings{7, 9, -2}));
}

TEST(DigitSettingsDialog, escapeCancelsToo) {
  DigitDialog d(3, {1, 1, 1});
  d.clickZeroMode(3);
  QTest::keyClick(&d.dialog, Qt::Key_Escape);
  EXPECT_EQ(d.dialog.result(), QDialog::Rejected);
  EXPECT_EQ(d.values, (Settings{1, 1, 1}));
}

TEST(DigitSettingsDialog, rangesFollowKetaAndConfirmStoresOnlyOfferedValues) {
  struct Case {
    std::int16_t keta;
    Settings given, stored;
  };
  // The shift is held to 0..Keta-1 and the zero fill to 0..Keta, so with Keta 1 a shift of 3
  // becomes 0 and a fill of 4 becomes 1. The mode is held to rows 0..3: 4 becomes 3 and -1 becomes
  // 0.
  const Case cases[] = {
      {1, {0, 3, 4}, {0, 0, 1}},
      {3, {4, 2, 3}, {3, 2, 3}},
      {3, {-1, -1, 9}, {0, 0, 3}},
      {5, {2, 4, 5}, {2, 4, 5}},
  };
  for (const Case &c : cases) {
    DigitDialog d(c.keta, c.given);
    EXPECT_EQ(d.dialog.shiftBox()->maximum(), c.keta - 1);
    EXPECT_EQ(d.dialog.fillZeroBox()->maximum(), c.keta);
    QTest::mouseClick(d.dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(d.values, c.stored) << "Keta " << c.keta;
  }
}

TEST(DigitSettingsDialog, previewFollowsTheDigitRules) {
  struct Case {
    int keta, zeroMode, shift, fillZero, value;
    const char *shown;
  };
  // An underscore marks an empty position. With fill 3, -1 gives 001 at Keta 3, where no position
  // is left for the sign, but -001 at Keta 4. Shift 2 with fill 2 gives 5__ for 5, since the
  // filled zero no longer fits on the left.
  const Case cases[] = {
      {3, 0, 0, 0, 0, "___"},  {3, 0, 0, 0, -1, "_-1"},  {3, 1, 0, 0, 0, "__0"}, {3, 2, 0, 0, -1, "__0"},
      {3, 2, 0, 0, 0, "___"},  {3, 3, 0, 0, -1, "__0"},  {3, 0, 0, 3, 5, "005"}, {3, 0, 1, 0, 5, "_5_"},
      {3, 0, 0, 3, -1, "001"}, {4, 0, 0, 3, -1, "-001"}, {3, 1, 2, 2, 5, "5__"}, {1, 1, 0, 0, 0, "0"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(DigitSettingsDialog::previewText(c.keta, c.zeroMode, c.shift, c.fillZero, c.value),
              QString::fromLatin1(c.shown))
        << c.keta << " " << c.zeroMode << " " << c.shift << " " << c.fillZero << " " << c.value;
}

TEST(DigitSettingsDialog, previewShowsTheEditedSettings) {
  DigitDialog d(3, {0, 0, 0});
  EXPECT_TRUE(d.dialog.previewLabel()->text().contains(QStringLiteral("5 → __5")));
  DigitDialog::press(d.dialog.fillZeroBox(), Qt::Key_Up, 3);
  EXPECT_TRUE(d.dialog.previewLabel()->text().contains(QStringLiteral("5 → 005")));
}

}  // namespace
}  // namespace dez4
