// Route setting, the board update and stop advance, driven through the
// control panel's own controls.
#include "tests/app/control_panel_fixture.h"

#include <QDir>
#include <QFile>

#include "platform/app_info.h"
#include "platform/system_services.h"
#include "tests/support/sound_test_files.h"
#include "ticket/ticket_preview.h"

namespace dez4::test {
namespace {

using RouteSettingTest = ControlPanelTest;

// With nothing selected the route number stays empty, yet 0.hy3 is the file opened, and the
// section falls back to 1. CurrentStop counts from zero, so section 1 is stop 0. The fares of a
// numbered route are 100 × row + column, which makes row 1, column 1 read 101.
TEST_F(RouteSettingTest, listPanelWithoutSelection_loadsRouteZeroAtSectionOne) {
  writeNumberedRoute(QStringLiteral("0.hy3"), 3);
  click(panel.Command1(0));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(route().RouteNo, QString());
  EXPECT_EQ(route().SectionNo, 1);
  EXPECT_EQ(route().RowCount, 3);
  EXPECT_EQ(route().CurrentStop, 0);
  EXPECT_EQ(slot(1), DegitValue(qint16(101)));
}

TEST_F(RouteSettingTest, listPanelJoinsTheSelectedDigits) {
  writeNumberedRoute(QStringLiteral("305.hy3"), 20);
  // Each item's row is its digit, so 3, 0 and 5 join to "305", and the 7 in the other list is the
  // section. The stop is then 7 - 1 = 6.
  panel.List2(2)->item(3)->setSelected(true);
  panel.List2(3)->item(0)->setSelected(true);
  panel.List2(4)->item(5)->setSelected(true);
  panel.List3(2)->item(7)->setSelected(true);
  click(panel.Command1(0));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(route().RouteNo, QStringLiteral("305"));
  EXPECT_EQ(route().SectionNo, 7);
  EXPECT_EQ(route().CurrentStop, 6);
}

TEST_F(RouteSettingTest, sectionTextIsClamped) {
  // The route has 301 rows so that section 300 lies within the data. What is tested is then the
  // clamp to 1 to 300 alone, without the message for a section past the end.
  writeNumberedRoute(QStringLiteral("7.hy3"), 301);
  setRoute(QStringLiteral("7"), QStringLiteral("000"));
  EXPECT_EQ(route().SectionNo, 1);
  setRoute(QStringLiteral("7"), QStringLiteral("999"));
  EXPECT_EQ(route().SectionNo, 300);
  EXPECT_EQ(route().CurrentStop, 299);
  EXPECT_TRUE(messages.empty());
}

TEST_F(RouteSettingTest, section300OnAFortyRowRoute_showsTheSectionMessage) {
  // 999 is clamped to 300 first and only then compared with the 40 rows, so the clamp does not
  // save a short route from the message. RowCount reads 0 afterwards: the file's rows do not count
  // as a loaded route.
  writeNumberedRoute(QStringLiteral("8.hy3"), 40);
  setRoute(QStringLiteral("8"), QStringLiteral("999"));
  ASSERT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().text, QStringLiteral("指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい."));
  EXPECT_EQ(messages.last().caption, appTitle());
  EXPECT_EQ(messages.last().icon, MessageIcon::None);
  EXPECT_EQ(messages.last().buttons, MessageButtons::Ok);
  EXPECT_EQ(route().RowCount, 0);
}

// The box keeps the system's words, which name no file; standard error names
// the file and where it ends.
TEST_F(RouteSettingTest, aCutFareFile_showsTheSystemsMessage_andNamesTheFileOnStandardError) {
  QFile cut(dir.filePath(QStringLiteral("13.hy3")));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // The length is given because the data holds a zero byte, at which a plain C string would end.
  // These two bytes are the row count, 5, and the file stops before the first row, which is what
  // the line on standard error says.
  cut.write(QByteArray("\x05\x00", 2));
  cut.close();
  // Capturing starts right before the call and ends when the text is fetched, so it holds what
  // setting this route wrote.
  testing::internal::CaptureStderr();
  setRoute(QStringLiteral("13"), QStringLiteral("1"));
  const QString said = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
  ASSERT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().text, QStringLiteral("ファイルにこれ以上データがありません。"));
  EXPECT_TRUE(said.contains(QStringLiteral("dez4: ") + QDir::toNativeSeparators(cut.fileName()) +
                            QStringLiteral(": ファイルが 2 バイトで終わっています（5 行のうち 1 行目の途中）\n")))
      << said.toStdString();
}

TEST_F(RouteSettingTest, leadingZerosOpenTheSameFileAndTheRouteDigitShowsTheEntry) {
  writeNumberedRoute(QStringLiteral("12.hy3"), 5);
  settings.setChecked(QStringLiteral("InfoRouteNumberOn"), true);
  // The list index counts from 0 and the slots from 1, so index 39 is slot 40, read below.
  settings.setListIndex(QStringLiteral("InfoRouteNumberSlot"), 39);
  struct Case {
    QString entered;
    QString shown;  // the three-cell slot shows the rightmost digits
  };
  for (const Case &c : {Case{QStringLiteral("00012"), QStringLiteral("012")}, Case{QStringLiteral("12"), QStringLiteral("12")}}) {
    setRoute(c.entered, QStringLiteral("1"));
    EXPECT_TRUE(messages.empty()) << c.entered.toStdString();
    EXPECT_EQ(route().RowCount, 5);
    // The slot keeps the entry as typed, zeros included, while its three cells show the end of it:
    // "00012" is held and "012" is seen. The file name drops the zeros, so both entries open
    // 12.hy3.
    EXPECT_EQ(slot(40), DegitValue(c.entered));
    EXPECT_EQ(board.Degit(40)->shownText(), c.shown);
  }
}

TEST_F(RouteSettingTest, missingFareFile_showsItsMessageAndKeepsThePreviousRoute) {
  writeNumberedRoute(QStringLiteral("3.hy3"), 6);
  setRoute(QStringLiteral("3"), QStringLiteral("2"));
  // Section 2 is stop 1, and one step forward makes it stop 2, the third row. The stop now differs
  // from the one section 1 would give, so a wrongly reset stop would show below.
  click(panel.Command2(1));
  const DegitValue fareBefore = slot(10);

  setRoute(QStringLiteral("4"), QStringLiteral("1"));
  ASSERT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().text, QStringLiteral("指定した系統のデータがありません..."));
  EXPECT_EQ(messages.last().caption, appTitle());
  // The new entry is kept, the old route, its stop and its fares stay.
  EXPECT_EQ(route().RouteNo, QStringLiteral("4"));
  EXPECT_EQ(route().SectionNo, 1);
  EXPECT_EQ(route().RowCount, 6);
  EXPECT_EQ(route().CurrentStop, 2);
  EXPECT_EQ(slot(10), fareBefore);
  // Table rows count from 1, so row 3 belongs to stop 2. The name proves that the old table itself
  // is still there and not just its row count.
  EXPECT_EQ(route().fareTable.row(3).StopName, QStringLiteral("停留所3"));
}

// Beside the original message, which stays exactly as it is, the panel says
// of its own which file it looked for: in the route-entry panels' tooltip,
// until a route is set. With no folder set, it says so.
TEST_F(RouteSettingTest, missingFareFile_namesTheFileItLookedForBesideTheMessage) {
  const struct {
    const char *what;
    QString folder;
    QString named;
  } cases[] = {{"a folder set", dir.path(), QDir(dir.path()).absoluteFilePath(QStringLiteral("12.hy3"))},
               {"no folder set", QString(), QStringLiteral("運賃データのフォルダーが設定されていません")}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    settings.setText(QStringLiteral("FareDataFolder"), c.folder);
    // The recorder keeps messages from one case to the next, so it is emptied for the count of one
    // to hold in each.
    messages.clear();
    setRoute(QStringLiteral("00012"), QStringLiteral("1"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("指定した系統のデータがありません..."));
    for (int i = 0; i < 2; ++i) {
      const QString tip = panel.Frame1(i)->toolTip();
      EXPECT_TRUE(tip.contains(c.named)) << tip.toStdString();
      // The number is named as it is used for the file, 12 and not the 00012 typed. Both entry
      // panels carry the tip, whichever of them is in front.
      EXPECT_TRUE(tip.contains(QStringLiteral("系統 12"))) << tip.toStdString();
    }
  }
  // The last case left the folder unset. With it restored and the file written, a route can be
  // set, and that success empties both tips.
  settings.setText(QStringLiteral("FareDataFolder"), dir.path());
  writeNumberedRoute(QStringLiteral("12.hy3"), 4);
  setRoute(QStringLiteral("12"), QStringLiteral("1"));
  EXPECT_EQ(panel.Frame1(0)->toolTip(), QString());
  EXPECT_EQ(panel.Frame1(1)->toolTip(), QString());
}

TEST_F(RouteSettingTest, lampTestLightsEverySlotDuringItsPause) {
  writeNumberedRoute(QStringLiteral("5.hy3"), 10);
  QStringList shownDuringPause;
  QList<int> pauses;
  // Starts from the current hooks so that only sleep is replaced and the rest of the fake system
  // stays. The hook runs in the middle of the route setting, the one moment when the lit board can
  // be seen, and returns without waiting.
  SystemHooks hooks = systemHooks();
  hooks.sleep = [&](int ms) {
    pauses << ms;
    for (int i = 1; i <= 40; ++i) shownDuringPause << board.Degit(i)->shownText();
  };
  setSystemHooks(hooks);
  setRoute(QStringLiteral("5"), QStringLiteral("5"));
  // One pause of 3000 ms, and all forty slots lit during it. The list would be longer than forty
  // if the route setting paused twice.
  EXPECT_EQ(pauses, QList<int>{3000});
  EXPECT_EQ(shownDuringPause, QStringList(40, QStringLiteral("888")));
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所5"));
  // Slots below the section keep the 0 of the lamp test's second half.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(slot(i), DegitValue(0)) << i;
  EXPECT_EQ(slot(5), DegitValue(qint16(505)));
  // The route setting has to leave the step buttons and the display-clear box usable when it is
  // done.
  EXPECT_TRUE(panel.Command2(0)->isEnabled());
  EXPECT_TRUE(panel.Command2(1)->isEnabled());
  EXPECT_TRUE(panel.Check1()->isEnabled());
}

TEST_F(RouteSettingTest, routeSettingSoundPlaysOnS1) {
  const QString sound = dir.filePath(QStringLiteral("route set.wav"));
  ASSERT_TRUE(writeFile(sound, sineWav(660, 0.2)));
  settings.setText(QStringLiteral("RouteSetSound"), sound);
  // No route digit selected: route 0 at section 1, which the file holds.
  writeNumberedRoute(QStringLiteral("0.hy3"), 3);
  panel.List3(2)->item(1)->setSelected(true);
  click(panel.Command1(0));
  // The channel reports the file it was given, so the test needs no audible output. The space in
  // the file name checks that the path reaches the channel whole.
  EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S1")), sound);
  // The route setting itself went through.
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(route().RowCount, 3);
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所1"));
}

// The two choices differ in format as well as in source: the clock's date is written
// month-day-year, while the fixed text is taken exactly as typed. The route is set a second time
// because the date is taken at that moment, not when the setting changes.
TEST_F(RouteSettingTest, ticketDateIsTakenAtRouteSettingOrFixed) {
  writeNumberedRoute(QStringLiteral("1.hy3"), 3);
  system.setNow(QDateTime(QDate(2009, 3, 5), QTime(23, 59, 0)));
  settings.setSelected(QStringLiteral("TicketDateAtRouteSet"), true);
  setRoute(QStringLiteral("1"), QStringLiteral("1"));
  EXPECT_EQ(route().TicketDate, QStringLiteral("03-05-2009"));

  settings.setSelected(QStringLiteral("TicketDateFixed"), true);
  settings.setText(QStringLiteral("TicketFixedDate"), QStringLiteral("2010/01/02"));
  setRoute(QStringLiteral("1"), QStringLiteral("1"));
  EXPECT_EQ(route().TicketDate, QStringLiteral("2010/01/02"));
}

using BoardUpdateTest = ControlPanelTest;

TEST_F(BoardUpdateTest, everyUpdateClearsTheTicketPreview) {
  writeNumberedRoute(QStringLiteral("1.hy3"), 3);
  setRoute(QStringLiteral("1"), QStringLiteral("1"));
  // A reference, because a dot set in a copy of the image would never reach the control. The dot
  // is black on a white preview, so finding white there after the step shows that the preview was
  // cleared.
  QImage &preview = panel.picSeirikenPrev()->surface();
  ASSERT_FALSE(preview.isNull());
  preview.setPixel(5, 5, qRgb(0, 0, 0));
  click(panel.Command2(1));
  EXPECT_EQ(preview.pixel(5, 5), qRgb(255, 255, 255));
}

TEST_F(BoardUpdateTest, fareSlotsStartAtTheSection) {
  writeNumberedRoute(QStringLiteral("9.hy3"), 45);
  struct Case {
    QString section;
    int firstWritten;
  };
  // Section 1 fills all forty slots. Section 5 leaves slots 1 to 4 at 0 and starts with 505 in
  // slot 5. Section 41 lies past the last slot, so no fare is shown and all forty stay at 0.
  for (const Case &c : {Case{QStringLiteral("1"), 1}, Case{QStringLiteral("5"), 5}, Case{QStringLiteral("41"), 41}}) {
    setRoute(QStringLiteral("9"), c.section);
    // Right after a route is set the current row is the section itself, so it also gives the
    // hundreds of the fares expected.
    const int row = route().SectionNo;
    for (int i = 1; i <= 40; ++i) {
      const DegitValue expected = i >= c.firstWritten ? DegitValue(qint16(100 * row + i)) : DegitValue(0);
      EXPECT_EQ(slot(i), expected) << "section " << c.section.toStdString() << " slot " << i;
    }
  }
}

TEST_F(BoardUpdateTest, lateNightDoublesEveryFareButTheMarker) {
  // The four fares are the cases of the doubling: 230 becomes 460, the marker -1 stays -1 instead
  // of becoming -2, 0 stays 0, and 16383 becomes 32766, the largest double that a 16-bit fare can
  // hold.
  writeRoute(QStringLiteral("2.hy3"), makeRoute(3, [](int, int k) {
               return qint16(k == 1 ? 230 : k == 2 ? -1 : k == 3 ? 0 : 16383);
             }));
  // Switched on before the route is set, because the fares are doubled while the board is written.
  panel.Check2()->setChecked(true);
  setRoute(QStringLiteral("2"), QStringLiteral("1"));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(slot(1), DegitValue(qint16(460)));
  EXPECT_EQ(slot(2), DegitValue(qint16(-1)));
  EXPECT_EQ(slot(3), DegitValue(qint16(0)));
  EXPECT_EQ(slot(4), DegitValue(qint16(32766)));
}

// A fare that overflows when doubled is found before any slot is written:
// the board keeps showing one stop, never the new stop's first fares beside
// the old stop's others.
TEST_F(BoardUpdateTest, lateNightOverflow_showsTheOverflowMessageAndWritesNoSlot) {
  // Just one fare is too large: 20000 doubled is 40000, past the 16-bit limit of 32767. It sits in
  // column 5, so slots 1 to 4 would already hold row 3's fares if the row were written as it is
  // doubled.
  writeRoute(QStringLiteral("2.hy3"), makeRoute(4, [](int r, int k) { return qint16(r == 3 && k == 5 ? 20000 : 100 * r + k); }));
  panel.Check2()->setChecked(true);
  setRoute(QStringLiteral("2"), QStringLiteral("1"));
  click(panel.Command2(1));
  ASSERT_TRUE(messages.empty());
  ASSERT_EQ(slot(1), DegitValue(qint16(2 * 201)));

  click(panel.Command2(1));  // row 3 holds 20000 in column 5
  ASSERT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().text, QStringLiteral("オーバーフローしました。"));
  EXPECT_EQ(messages.last().icon, MessageIcon::None);
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(slot(i), DegitValue(qint16(2 * (200 + i)))) << i;
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所2"));
  // The stop has moved all the same: the failure came in the board update.
  EXPECT_EQ(route().CurrentStop, 2);

  // At route setting the board stays at the lamp test's zeros.
  messages.clear();
  // Section 3 opens directly on the row with the large fare. The lamp test has cleared the board
  // by then, so there are no old fares to keep. The route itself counts as loaded, with its four
  // rows.
  setRoute(QStringLiteral("2"), QStringLiteral("3"));
  ASSERT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().text, QStringLiteral("オーバーフローしました。"));
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(slot(i), DegitValue(0)) << i;
  EXPECT_EQ(route().RowCount, 4);
}

TEST_F(BoardUpdateTest, informationDigitsReplaceFaresAndEachOtherInTheirOrder) {
  writeNumberedRoute(QStringLiteral("44.hy3"), 10);
  // Slot settings are list indexes from 0: stop order goes to slot 1, ticket number and data
  // column both to slot 2, route number to slot 3. Slot 4 has no setting and shows what an
  // ordinary fare looks like beside them.
  settings.setChecked(QStringLiteral("InfoStopOrderOn"), true);
  settings.setListIndex(QStringLiteral("InfoStopOrderSlot"), 0);
  settings.setChecked(QStringLiteral("InfoTicketNumberOn"), true);
  settings.setListIndex(QStringLiteral("InfoTicketNumberSlot"), 1);
  settings.setChecked(QStringLiteral("InfoColumnOn"), true);
  // Index 149 is column 150, which in row 3 holds 100 × 3 + 150 = 450.
  settings.setListIndex(QStringLiteral("InfoColumnIndex"), 149);
  settings.setListIndex(QStringLiteral("InfoColumnSlot"), 1);
  settings.setChecked(QStringLiteral("InfoRouteNumberOn"), true);
  settings.setListIndex(QStringLiteral("InfoRouteNumberSlot"), 2);
  setRoute(QStringLiteral("044"), QStringLiteral("3"));
  EXPECT_EQ(slot(1), DegitValue(3));
  // The data column comes after the ticket number in the same slot.
  EXPECT_EQ(slot(2), DegitValue(qint16(450)));
  EXPECT_EQ(slot(3), DegitValue(QStringLiteral("044")));
  EXPECT_EQ(slot(4), DegitValue(qint16(304)));

  // The step moves on to row 4, and counted from zero that is 3 again. Had the switch been
  // ignored, the slot would now show 4.
  settings.setChecked(QStringLiteral("InfoStopOrderFromZero"), true);
  click(panel.Command2(1));
  EXPECT_EQ(slot(1), DegitValue(3));
}

TEST_F(BoardUpdateTest, slotSettingWithNothingSelectedWritesTheHiddenSpare) {
  writeNumberedRoute(QStringLiteral("6.hy3"), 4);
  settings.setChecked(QStringLiteral("InfoTicketNumberOn"), true);
  // Index -1 plus one is slot 0, the spare digit, so the value is written there without an error.
  // Slot 1 keeps its 0 because it lies below section 2.
  settings.setListIndex(QStringLiteral("InfoTicketNumberSlot"), -1);
  setRoute(QStringLiteral("6"), QStringLiteral("2"));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(board.Degit(0)->Value(), DegitValue(qint16(2)));
  EXPECT_EQ(slot(1), DegitValue(0));
}

TEST_F(BoardUpdateTest, columnSettingWithNothingSelected_isASubscriptFailure) {
  writeNumberedRoute(QStringLiteral("6.hy3"), 4);
  settings.setChecked(QStringLiteral("InfoColumnOn"), true);
  // The same -1 is an error here: it leads to column 0, which the data does not have, and there is
  // no spare column to take it up.
  settings.setListIndex(QStringLiteral("InfoColumnIndex"), -1);
  setRoute(QStringLiteral("6"), QStringLiteral("1"));
  ASSERT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().text, QStringLiteral("インデックスが有効範囲にありません。"));
}

// Dots in the prefix colour show that "次は" was drawn.
bool showsPrefix(const ChimeiCtl_C2 &line) {
  // Looks at the left 108 dot columns at most, or fewer on a narrower strip, and is content with
  // one dot. This tells the prefix from the name only while the two are drawn in different
  // colours.
  const QImage &strip = line.strip();
  const QRgb prefix = toQRgb(line.TsugiwaColor());
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < std::min(108, strip.width()); ++x)
      if (strip.pixel(x, y) == prefix) return true;
  return false;
}

// The mode is the same for both rows, so it is the row that decides. The line already reports mode
// 1 while row 1 shows no prefix. The text returned leaves the prefix out in either case, which is
// why the dots have to be examined.
TEST_F(BoardUpdateTest, firstRowWithoutPrefixLaterRowsWithIt) {
  writeNumberedRoute(QStringLiteral("11.hy3"), 4);
  settings.setListIndex(QStringLiteral("StopNameTsugiwaMode"), 1);
  setRoute(QStringLiteral("11"), QStringLiteral("1"));
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所1"));
  EXPECT_FALSE(showsPrefix(line()));
  EXPECT_EQ(line().TsugiwaMode(), 1);

  click(panel.Command2(1));
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所2"));
  EXPECT_TRUE(showsPrefix(line()));
}

TEST_F(BoardUpdateTest, routeSettingShowsItsCaptionWithoutPrefix) {
  writeNumberedRoute(QStringLiteral("11.hy3"), 4);
  settings.setListIndex(QStringLiteral("StopNameTsugiwaMode"), 2);
  // The line is put in a prefix mode before the route is set, so a caption without the prefix
  // cannot come from a line that had the mode off.
  line().setTsugiwaMode(2);
  QStringList shownDuringPause;
  QList<bool> prefixDuringPause;
  SystemHooks hooks = systemHooks();
  // The caption stands on the line only during the pause, so its text and dots are noted there.
  hooks.sleep = [&](int) {
    shownDuringPause << line().shownText();
    prefixDuringPause << showsPrefix(line());
  };
  setSystemHooks(hooks);
  // Section 2, because a route set on its first row shows no prefix. The last check can then find
  // it once the caption has given way to the stop name.
  setRoute(QStringLiteral("11"), QStringLiteral("2"));
  EXPECT_EQ(shownDuringPause, QStringList{QStringLiteral("系統設定")});
  EXPECT_EQ(prefixDuringPause, QList<bool>{false});
  EXPECT_TRUE(showsPrefix(line()));
}

using StopAdvanceTest = ControlPanelTest;

TEST_F(StopAdvanceTest, tenRowRouteAtSectionFour_reachesBothEndsAndStopsThere) {
  writeNumberedRoute(QStringLiteral("10.hy3"), 10);
  const QString sound = dir.filePath(QStringLiteral("step.wav"));
  ASSERT_TRUE(writeFile(sound, sineWav(880, 0.05)));
  settings.setText(QStringLiteral("StepSound"), sound);
  setRoute(QStringLiteral("10"), QStringLiteral("4"));

  // Section 4 is stop 3, and six steps lead to stop 9, the last of ten.
  for (int i = 0; i < 6; ++i) click(panel.Command2(1));
  EXPECT_EQ(route().CurrentStop, 9);
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所10"));
  // The step sound is the same file each time, so the channel's file name could not show whether
  // it was played again. The number of sounds opened can.
  const int played = mdlSndAPI::openedCount();
  click(panel.Command2(1));
  EXPECT_EQ(route().CurrentStop, 9);
  EXPECT_EQ(mdlSndAPI::openedCount(), played) << "no sound at the last row";

  // Setting the route again goes back to stop 3, from which three steps back reach stop 0.
  setRoute(QStringLiteral("10"), QStringLiteral("4"));
  for (int i = 0; i < 3; ++i) click(panel.Command2(0));
  EXPECT_EQ(route().CurrentStop, 0);
  // Row 1's fares fill the slots from the section on.
  EXPECT_EQ(slot(4), DegitValue(qint16(104)));
  EXPECT_EQ(slot(1), DegitValue(0));
  const int playedAtFirst = mdlSndAPI::openedCount();
  click(panel.Command2(0));
  EXPECT_EQ(route().CurrentStop, 0);
  EXPECT_EQ(mdlSndAPI::openedCount(), playedAtFirst) << "no sound at the first row";
  EXPECT_TRUE(messages.empty());
}

TEST_F(StopAdvanceTest, soundByColumnPlaysTheValuesSoundOnS2) {
  // Column 41 holds the step sound selector of the row arrived at.
  const int selector[] = {0, 2, 0, 4, 3};
  writeRoute(QStringLiteral("20.hy3"), makeRoute(5, [&](int r, int k) {
               return qint16(k == 41 ? selector[r - 1] : 100 + k);
             }));
  QStringList sounds;
  // Sounds are numbered from 1 and the list from 0, so value 2 is expected as sounds[1] and value
  // 3 as sounds[2].
  for (int v = 1; v <= 3; ++v) {
    sounds << dir.filePath(QStringLiteral("step%1.wav").arg(v));
    ASSERT_TRUE(writeFile(sounds.last(), sineWav(400 + 100 * v, 0.05)));
    settings.setText(QStringLiteral("StepSound%1").arg(v), sounds.last());
  }
  settings.setSelected(QStringLiteral("StepSoundByColumn"), true);
  // Index 40 selects column 41.
  settings.setListIndex(QStringLiteral("StepSoundColumn"), 40);
  setRoute(QStringLiteral("20"), QStringLiteral("1"));

  click(panel.Command2(1));  // row 2: value 2
  EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S2")), sounds[1]);
  const int played = mdlSndAPI::openedCount();
  click(panel.Command2(1));  // row 3: value 0
  click(panel.Command2(1));  // row 4: value 4
  // Neither 0 nor 4 has a sound, as the settings run from 1 to 3. Both steps are silent, but the
  // stop still moves and the board is still written: two steps on from stop 1 is stop 3.
  EXPECT_EQ(mdlSndAPI::openedCount(), played);
  EXPECT_EQ(slot(1), DegitValue(qint16(101)));
  EXPECT_EQ(route().CurrentStop, 3);
  // A sound plays again after the two silent steps, so a row without one does not switch off the
  // sounds that follow.
  click(panel.Command2(1));  // row 5: value 3
  EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S2")), sounds[2]);
}

TEST_F(StopAdvanceTest, soundColumnOutsideTheData_isShownAfterTheStopMoved) {
  writeNumberedRoute(QStringLiteral("21.hy3"), 5);
  settings.setSelected(QStringLiteral("StepSoundByColumn"), true);
  // No column is selected. Setting the route does not read it; the step does, so the single
  // message comes from the step. By then the stop has already moved from 0 to 1.
  settings.setListIndex(QStringLiteral("StepSoundColumn"), -1);
  setRoute(QStringLiteral("21"), QStringLiteral("1"));
  click(panel.Command2(1));
  EXPECT_EQ(route().CurrentStop, 1);
  ASSERT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().text, QStringLiteral("インデックスが有効範囲にありません。"));
}

TEST_F(StopAdvanceTest, displayClearBlanksTheBoardAndLocksTheRouteControls) {
  writeNumberedRoute(QStringLiteral("30.hy3"), 6);
  setRoute(QStringLiteral("30"), QStringLiteral("2"));
  // From stop 1 to stop 2, so that the return below can be told from a fresh start at the section.
  click(panel.Command2(1));

  click(panel.Check1());
  ASSERT_TRUE(panel.Check1()->isChecked());
  // An empty text is a blank digit, unlike the 0 that the lamp test leaves in unused slots.
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(slot(i), DegitValue(QString())) << i;
  EXPECT_EQ(line().shownText(), QString());
  // The list type is written out because the controls are of different classes and share only
  // QWidget as a base.
  for (QWidget *w : std::initializer_list<QWidget *>{panel.Frame1(0), panel.Frame1(1), panel.Command2(0),
                                                     panel.Command2(1), panel.grpM_Tape(), panel.Frame6()})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  // These stay usable while the display is clear, as does the box itself, which is needed to bring
  // the board back.
  EXPECT_TRUE(panel.Frame2()->isEnabled());
  EXPECT_TRUE(panel.Command4()->isEnabled());
  EXPECT_FALSE(board.Timer1()->isActive());

  // The late-night switch sits in the locked frame; set it in code for the
  // return below.
  panel.Check2()->setChecked(true);
  click(panel.Check1());
  for (QWidget *w : std::initializer_list<QWidget *>{panel.Frame1(0), panel.Frame1(1), panel.Command2(0),
                                                     panel.Command2(1), panel.Frame6()})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  // Without a speech engine the announcement group stays locked.
  EXPECT_FALSE(panel.grpM_Tape()->isEnabled());
  // The clock digits are hidden, so the clock stays stopped.
  EXPECT_FALSE(board.Timer1()->isActive());
  // The stop was kept while the board was blank, and leaving the clear state writes it anew. Row
  // 3, column 3 is 303, doubled to 606 by the late-night switch set in the meantime.
  EXPECT_EQ(route().CurrentStop, 2);
  EXPECT_EQ(slot(3), DegitValue(qint16(2 * 303)));
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所3"));
}

TEST_F(StopAdvanceTest, displayClearStopsTheClockAndRestartsItOnlyWhenItIsShown) {
  writeNumberedRoute(QStringLiteral("30.hy3"), 6);
  setRoute(QStringLiteral("30"), QStringLiteral("1"));
  // The clock digits are hidden at the start, so the test shows one and starts the timer itself to
  // have a clock that runs before the display is cleared.
  board.TimeDegit(0)->show();
  board.Timer1()->start();
  click(panel.Check1());
  EXPECT_FALSE(board.Timer1()->isActive());
  EXPECT_EQ(board.TimeDegit(0)->Value(), DegitValue(QString()));
  EXPECT_EQ(board.TimeDegit(1)->Value(), DegitValue(QString()));
  click(panel.Check1());
  // Clearing stopped the timer, so finding it active means that the return started it again.
  EXPECT_TRUE(board.Timer1()->isActive());

  // The same two clicks with the digit hidden leave the timer stopped: the return goes by whether
  // the clock is shown, not by whether it ran earlier.
  board.TimeDegit(0)->hide();
  click(panel.Check1());
  click(panel.Check1());
  EXPECT_FALSE(board.Timer1()->isActive());
}

}  // namespace
}  // namespace dez4::test
