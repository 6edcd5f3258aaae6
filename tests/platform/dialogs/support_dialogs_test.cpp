/*
 * Tests the information, date and colour dialogs directly, then the entry points that callers use
 * to reach such dialogs. The dialogs are shown without modality, so control returns to the test,
 * which clicks a button and reads the result and the caller's record. The colour tests cover the
 * conversion between 17 OLE colours and Qt's 16 custom slots, which the whole process shares. The
 * last test installs hooks in place of the real dialogs and checks that arguments and answers pass
 * through unchanged.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <array>
#include <cstring>

#include "platform/app_info.h"
#include "platform/dialogs/color_dialog_bridge.h"
#include "platform/dialogs/date_dialog.h"
#include "platform/dialogs/information_dialog.h"
#include "platform/dialogs/support_dialogs.h"
#include "tests/support/fake_system.h"

namespace dez4 {
namespace {

// Compares the whole record byte by byte, so a change in a time field such as wHour counts as a
// difference as well as one in the date.
bool operator==(const SystemTime &a, const SystemTime &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Fills in the date part only. The time fields stay as a default-built SystemTime has them, so the
// result equals only records whose time is equally untouched.
SystemTime record(int year, int month, int dayOfWeek, int day) {
  SystemTime t;
  t.wYear = std::uint16_t(year);
  t.wMonth = std::uint16_t(month);
  t.wDayOfWeek = std::uint16_t(dayOfWeek);
  t.wDay = std::uint16_t(day);
  return t;
}

// ASSERT_TRUE returns from the function it stands in, so a window that never appears ends this
// helper and marks the test failed, but the calling test runs on.
template <typename Dialog>
void showWithoutModality(Dialog &dialog) {
  dialog.setModal(false);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

TEST(InformationDialog, showsTheVersionTextOnItsLinesUnderTheTitle) {
  const QString text = QStringLiteral("機種：dez4\r\nバージョン：4.0.0  ServiceRelease 1\r\n\r\n");
  InformationDialog dialog(text);
  showWithoutModality(dialog);
  EXPECT_EQ(dialog.windowTitle(), appTitle());
  // Each CR LF becomes a plain line feed and the blank lines at the end are dropped, while the
  // double space inside the second line survives.
  EXPECT_EQ(dialog.textLabel()->text(), QStringLiteral("機種：dez4\nバージョン：4.0.0  ServiceRelease 1"));
  QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(DateDialog, recordOfADayCountsTheWeekFromSunday) {
  struct Case {
    QDate day;
    SystemTime expected;
  };
  // QDate numbers Monday 1 to Sunday 7, whereas the record wants Sunday 0 to Saturday 6. Sunday
  // 2023-01-01 must therefore give 0, not 7, and the Saturday after it 6.
  const Case cases[] = {
      {QDate(2023, 1, 1), record(2023, 1, 0, 1)},
      {QDate(2023, 1, 7), record(2023, 1, 6, 7)},
      {QDate(2024, 2, 29), record(2024, 2, 4, 29)},
      {QDate(2009, 12, 31), record(2009, 12, 4, 31)},
  };
  for (const Case &c : cases)
    EXPECT_TRUE(DateDialog::systemTimeFor(c.day) == c.expected) << c.day.toString().toStdString();
}

TEST(DateDialog, zeroedRecordStartsAtTodayAndConfirmFillsIt) {
  // Fixes today's date, so it has to exist before the dialog is built and looks up its starting
  // day.
  test::FakeSystem clock(QDateTime(QDate(2009, 3, 25), QTime(9, 41, 5)));
  SystemTime date;
  DateDialog dialog(date);
  showWithoutModality(dialog);
  EXPECT_EQ(dialog.calendar()->selectedDate(), QDate(2009, 3, 25));
  EXPECT_TRUE(date == SystemTime{});

  // The calendar hands the focus on to an inner widget, so the key is sent to that one. One step
  // right goes from Wednesday the 25th to Thursday the 26th, hence day of week 4 below.
  dialog.calendar()->setFocus();
  QTest::keyClick(dialog.calendar()->focusWidget(), Qt::Key_Right);
  QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(date == record(2009, 3, 4, 26));
}

TEST(DateDialog, cancelLeavesTheRecordUntouched) {
  SystemTime date = record(2020, 6, 1, 15);
  // A non-zero hour lets the final comparison also notice a record that was rebuilt from its date
  // alone.
  date.wHour = 7;
  const SystemTime given = date;
  DateDialog dialog(date);
  showWithoutModality(dialog);
  EXPECT_EQ(dialog.calendar()->selectedDate(), QDate(2020, 6, 15));
  dialog.calendar()->setSelectedDate(QDate(2021, 1, 1));
  QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(date == given);
}

// Gives each of the 17 slots its own colour, base plus index, so that a swapped or skipped slot
// shows up. With base 0x000100 the last one is 0x000110.
CustomColors numberedColors(OleColor base) {
  CustomColors colors;
  for (int i = 0; i < 17; ++i) colors[i] = base + OleColor(i);
  return colors;
}

TEST(ColorDialogBridge, firstSixteenGoInAsQtColors) {
  CustomColors colors = numberedColors(0x102030);
  // OLE colours hold red in the low byte and blue in the third, the reverse of the usual RRGGBB
  // notation. These two slots would come out exchanged if the byte order were mixed up.
  colors[0] = 0x0000FF;  // red in the low byte
  colors[15] = 0xFF0000;
  const ColorDialogBridge::QtCustomColors qt = ColorDialogBridge::toQt(colors);
  EXPECT_EQ(qt[0], QColor(255, 0, 0));
  EXPECT_EQ(qt[15], QColor(0, 0, 255));
  // Slots 0 and 15 were compared with fixed colours above; the ones between are checked by
  // converting them back.
  for (int i = 1; i < 15; ++i) EXPECT_EQ(toOleColor(qt[i]), colors[i]) << i;
}

TEST(ColorDialogBridge, comingBackKeepsTheSeventeenth) {
  CustomColors colors = numberedColors(0x000100);
  ColorDialogBridge::QtCustomColors qt;
  for (int i = 0; i < 16; ++i) qt[i] = QColor(i, 100, 200);
  ColorDialogBridge::fromQt(qt, colors);
  // Red goes to bits 0-7, green to 8-15 and blue to 16-23. Qt has no slot for the seventeenth
  // colour, so it must keep the value it had before the call.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(colors[i], OleColor(i) | (100u << 8) | (200u << 16)) << i;
  EXPECT_EQ(colors[16], OleColor(0x000110));
}

TEST(ColorDialogBridge, dialogSlotsHoldOurColoursOnlyWhileTheBridgeLives) {
  // QColorDialog keeps its custom colours for the whole process. Known values are put in first, so
  // that the restored state can be told from the bridge's own colours.
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, QColor(1, 2, i));
  const ColorDialogBridge::QtCustomColors before = ColorDialogBridge::dialogSlots();
  const CustomColors ours = numberedColors(0x405060);
  {
    // The constructor puts our colours into the shared slots and the destructor puts the earlier
    // ones back, so the inner block sets how long they are in place.
    ColorDialogBridge bridge(ours);
    EXPECT_EQ(ColorDialogBridge::dialogSlots(), ColorDialogBridge::toQt(ours));
  }
  EXPECT_EQ(ColorDialogBridge::dialogSlots(), before);
}

// Only Qt's own dialog gives our 16 custom colours back on every desktop.
TEST(ColorDialogBridge, dialogIsQtsOwnWithItsCaptionAndStartingColour) {
  QColorDialog dialog;
  ColorDialogBridge::prepare(dialog, 0x0080FF);
  EXPECT_TRUE(dialog.testOption(QColorDialog::DontUseNativeDialog));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("色の設定"));
  EXPECT_EQ(dialog.currentColor(), QColor(0xFF, 0x80, 0x00));
}

// The installed hooks outlive a test body, and their lambdas refer to its local variables.
// Clearing them after each test keeps a later call from reaching variables that are gone.
class SupportDialogHooksTest : public ::testing::Test {
 protected:
  void TearDown() override { setSupportDialogHooks({}); }
};

TEST_F(SupportDialogHooksTest, entryPointsRouteToTheInstalledAnswers) {
  QStringList calls;
  SupportDialogHooks hooks;
  hooks.dlg100 = [&](QWidget *, std::int16_t keta, std::int16_t &zm, std::int16_t &sh, std::int16_t &fz) {
    // Noted before the overwriting below, so the log proves what came in (3 0 0 1) and the
    // caller's variables prove what went out (3, 1, 2).
    calls << QStringLiteral("dlg100 %1 %2 %3 %4").arg(keta).arg(zm).arg(sh).arg(fz);
    zm = 3, sh = 1, fz = 2;
    return 1;
  };
  hooks.dlg110 = [&](QWidget *, int kind, const QString &text) {
    calls << QStringLiteral("dlg110 %1 ").arg(kind) + text;
  };
  // Leaves no entry in calls; its effect is checked through the returned record, which is why six
  // hooks give five entries.
  hooks.dlg111 = [&](QWidget *, SystemTime &date) {
    date = record(2010, 4, 4, 1);
    return 1;
  };
  hooks.chooseColor = [&](QWidget *, OleColor &color, CustomColors &custom) {
    calls << QStringLiteral("color %1").arg(color, 0, 16);
    color = 0x123456;
    custom[16] = 7;
    return 1;
  };
  hooks.fileDlg = [&](QWidget *, int, const QString &, const QString &, const QString &title) {
    calls << QStringLiteral("file ") + title;
    return QStringLiteral("/data/12.hy3");
  };
  // Answers with an empty path, which the entry point has to hand on as it is.
  hooks.folderDlg = [&](QWidget *, const QString &title) {
    calls << QStringLiteral("folder ") + title;
    return QString();
  };
  setSupportDialogHooks(hooks);

  std::int16_t zm = 0, sh = 0, fz = 1;
  EXPECT_EQ(Call_dlg100(nullptr, 3, zm, sh, fz), 1);
  EXPECT_EQ((std::array{zm, sh, fz}), (std::array<std::int16_t, 3>{3, 1, 2}));
  Call_dlg110(nullptr, 1, QStringLiteral("版"));
  SystemTime date;
  EXPECT_EQ(Call_dlg111(nullptr, date), 1);
  EXPECT_TRUE(date == record(2010, 4, 4, 1));
  OleColor color = 0xABCDEF;
  CustomColors custom{};
  EXPECT_EQ(Zb3ChooseColor(nullptr, color, custom), 1);
  EXPECT_EQ(color, OleColor(0x123456));
  EXPECT_EQ(custom[16], OleColor(7));
  EXPECT_EQ(Zb3FileDlg(nullptr, 0, QString(), QString(), QStringLiteral("運賃データ")),
            QStringLiteral("/data/12.hy3"));
  EXPECT_EQ(Zb3FolderDlg(nullptr, QStringLiteral("フォルダ")), QString());

  EXPECT_EQ(calls, (QStringList{QStringLiteral("dlg100 3 0 0 1"), QStringLiteral("dlg110 1 版"),
                                QStringLiteral("color abcdef"), QStringLiteral("file 運賃データ"),
                                QStringLiteral("folder フォルダ")}));
}

}  // namespace
}  // namespace dez4
