// The control panel window: its controls, the keypad, the panel swap, the
// sliders, the options and version buttons, the settings record and closing.
#include "tests/app/control_panel_fixture.h"

#include <cmath>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QScrollBar>
#include <QStyleOptionButton>

#include "app/reversed_scroll_bar.h"

#include "platform/app_info.h"
#include "platform/failure.h"
#include "platform/dialogs/support_dialogs.h"
#include "tests/support/sound_test_files.h"

namespace dez4::test {
namespace {

// Checks the state the fixture leaves behind: the window is shown and started up, with no route
// set and no speech engine.
TEST_F(ControlPanelTest, windowAndControlsStandWhereTheyAreDesigned) {
  EXPECT_EQ(panel.windowTitle(), QStringLiteral("集中操作盤"));
  EXPECT_EQ(panel.size(), QSize(353, 173));
  EXPECT_TRUE(panel.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(panel.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(panel.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(board.windowTitle(), QStringLiteral("ミチシルベ盤 - 型番:") + executableBaseName());

  // The frame begins four pixels above the window's top edge, so its rows run from -4 to 170 and
  // end inside the 173-pixel height. A point in the frame is therefore offset by (2, -4) from the
  // same point in the window.
  EXPECT_EQ(panel.Frame1(0)->geometry(), QRect(2, -4, 133, 175));
  EXPECT_EQ(panel.List2(4)->geometry(), QRect(58, 61, 31, 21));
  EXPECT_EQ(panel.CommandButton1(7)->geometry(), QRect(22, 38, 30, 26));
  EXPECT_EQ(panel.CommandButton1(0)->geometry(), QRect(22, 121, 30, 27));
  EXPECT_EQ(panel.Command2(1)->geometry(), QRect(182, 33, 46, 50));
  EXPECT_EQ(panel.Command2(1)->text(), QStringLiteral("データ送り"));
  EXPECT_EQ(panel.grpM_Tape()->title(), QStringLiteral("音合使用不可"));
  EXPECT_EQ(panel.Check4()->toolTip(), QStringLiteral("整理券プレビューを開きます"));
  EXPECT_TRUE(panel.Option4(0)->isChecked());
  EXPECT_EQ(panel.Label1(0)->text(), QStringLiteral("1"));
  EXPECT_EQ(panel.Label1(1)->text(), QStringLiteral("0"));
  // The line scrolls at what the sliders show from the start.
  EXPECT_EQ(line().Speed(), 1);
  EXPECT_EQ(line().ScrollStartWait(), 0);
  EXPECT_FALSE(panel.Check2()->isChecked());

  // With no route set, the two data buttons and the clear switch have nothing to work on. The
  // announcement group is locked for another reason: the fixture's engine factory is empty.
  for (QWidget *w : std::initializer_list<QWidget *>{panel.Command2(0), panel.Command2(1), panel.Check1(),
                                                     panel.grpM_Tape()})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(panel.List2(i)->selectedItems().isEmpty());
}

// The points tried lie just inside and just outside the clipped edge, so a shape shifted or
// resized by a pixel or two fails here.
TEST_F(ControlPanelTest, keypadKeysAreClippedToRoundedShapes) {
  // One region for each key: the digits at indexes 0 to 9, the route key at 10 and the section key
  // at 11.
  ASSERT_EQ(panel.KeypadRegions().size(), 12);
  const QRegion shape = panel.CommandButton1(5)->mask();
  // The same point that the fixture's click() presses.
  EXPECT_TRUE(shape.contains(QPoint(15, 13)));
  EXPECT_TRUE(shape.contains(QPoint(3, 2)));
  // One pixel left of the point above, which is inside: together the two pin the cut of the top
  // left corner.
  EXPECT_FALSE(shape.contains(QPoint(2, 2)));
  EXPECT_FALSE(shape.contains(QPoint(1, 10)));
  EXPECT_FALSE(shape.contains(QPoint(28, 10)));
  EXPECT_FALSE(shape.contains(QPoint(15, 25)));
}

// KeypadTarget() tells where the next digit goes: 0 is the section, shown in Label2(2), and -1 is
// the route, shown in Label2(0).
TEST_F(ControlPanelTest, keypadDigitsGoToTheSectionUntilRouteIsPressed) {
  EXPECT_EQ(panel.KeypadTarget(), 0);
  // The section holds three digits. The fourth is dropped and the first three stay, so 1234 leaves
  // 123 rather than 234.
  typeOnKeypad(QStringLiteral("1234"));
  EXPECT_EQ(panel.Label2(2)->text(), QStringLiteral("123"));
  EXPECT_EQ(panel.Label2(0)->text(), QString());

  // The route key moves the entry to the other field, which holds five digits: of 123456 the 6 is
  // dropped.
  typeOnKeypad(QStringLiteral("R123456"));
  EXPECT_EQ(panel.KeypadTarget(), -1);
  EXPECT_EQ(panel.Label2(0)->text(), QStringLiteral("12345"));

  // Pressing the route key again starts a new entry, so 7 replaces 12345 and isn't refused by the
  // full field.
  typeOnKeypad(QStringLiteral("R7"));
  EXPECT_EQ(panel.Label2(0)->text(), QStringLiteral("7"));
  // The section key likewise drops the old 123 before the 9 comes in, and the route's 7 stays
  // untouched.
  typeOnKeypad(QStringLiteral("S9"));
  EXPECT_EQ(panel.KeypadTarget(), 0);
  EXPECT_EQ(panel.Label2(2)->text(), QStringLiteral("9"));
  EXPECT_EQ(panel.Label2(0)->text(), QStringLiteral("7"));
}

// The expected file alternates between reset, route set and reset. A step that played nothing
// would leave the previous name on the channel and fail.
TEST_F(ControlPanelTest, keysAndListsPlayTheirSoundsOnS1) {
  const QString reset = dir.filePath(QStringLiteral("reset.wav"));
  const QString routeSet = dir.filePath(QStringLiteral("route.wav"));
  ASSERT_TRUE(writeFile(reset, sineWav(500, 0.05)));
  ASSERT_TRUE(writeFile(routeSet, sineWav(700, 0.05)));
  // The panel has already started up by now, so these paths take effect only because they are
  // looked up after startup.
  settings.setText(QStringLiteral("ResetSound"), reset);
  settings.setText(QStringLiteral("RouteSetSound"), routeSet);

  click(panel.CommandButton1(10));
  EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S1")), reset);
  QListWidget *section = panel.List3(0);
  // visualItemRect() gives viewport coordinates, so the click has to go to the viewport and not to
  // the list widget itself.
  QTest::mouseClick(section->viewport(), Qt::LeftButton, {}, section->visualItemRect(section->item(0)).center());
  EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S1")), routeSet);
  QListWidget *routeList = panel.List2(4);
  QTest::mouseClick(routeList->viewport(), Qt::LeftButton, {}, routeList->visualItemRect(routeList->item(0)).center());
  EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S1")), reset);
  // The click that plays the sound must still reach the list and select its row.
  EXPECT_EQ(routeList->selectedItems().size(), 1);
}

TEST_F(ControlPanelTest, doubleClickOnTheFrontPanelSwapsThePanels) {
  QWidget *listPanel = panel.Frame1(0);
  QWidget *keypadPanel = panel.Frame1(1);
  // Finds the topmost widget at a point where the panels overlap. That may be the frame itself or
  // a control on it, so the checks accept the frame or a descendant.
  auto inFront = [&] { return panel.childAt(QPoint(125, 20)); };
  EXPECT_TRUE(inFront() == listPanel || listPanel->isAncestorOf(inFront()));

  // (123, 24) in the list frame, which stands at (2, -4), is (125, 20) in the window: the very
  // point inFront() looks at.
  QTest::mouseDClick(listPanel, Qt::LeftButton, {}, QPoint(123, 24));
  // 0 means the keypad is in front, 1 the lists.
  EXPECT_EQ(panel.EntryPanel(), 0);
  EXPECT_TRUE(inFront() == keypadPanel || keypadPanel->isAncestorOf(inFront()));

  QTest::mouseDClick(keypadPanel, Qt::LeftButton, {}, QPoint(123, 24));
  EXPECT_EQ(panel.EntryPanel(), 1);
  EXPECT_TRUE(inFront() == listPanel || listPanel->isAncestorOf(inFront()));

  // A double-click on a label of the panel is the label's, not the panel's.
  QWidget *title = listPanel->childAt(QPoint(60, 28));
  ASSERT_NE(title, nullptr);
  QTest::mouseDClick(title, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(panel.EntryPanel(), 1);
  EXPECT_TRUE(inFront() == listPanel || listPanel->isAncestorOf(inFront()));
}

// The sliders feed two places at once, the number label beside them and the stop-name line's
// scrolling, so both are checked after a move.
TEST_F(ControlPanelTest, slidersRunFromLargestAtTheLeftAndDriveTheScroll) {
  ReversedScrollBar *speed = panel.HScroll1(0);
  ReversedScrollBar *interval = panel.HScroll1(1);
  EXPECT_EQ(speed->minimum(), 1);
  EXPECT_EQ(speed->maximum(), 2000);
  EXPECT_EQ(interval->minimum(), 0);
  EXPECT_EQ(interval->maximum(), 3000);

  speed->setValue(250);
  EXPECT_EQ(panel.Label1(0)->text(), QStringLiteral("250"));
  EXPECT_EQ(line().Speed(), 250);
  // Moving the interval slider applies the speed slider's value again.
  line().setSpeed(7);
  interval->setValue(1200);
  EXPECT_EQ(panel.Label1(1)->text(), QStringLiteral("1200"));
  EXPECT_EQ(line().ScrollStartWait(), 1200);
  EXPECT_EQ(line().Speed(), 250);

  // The left arrow moves towards the largest value, the right one back.
  QTest::mouseClick(speed->bar(), Qt::LeftButton, {}, QPoint(3, speed->height() / 2));
  // The inner bar counts the opposite way. Its left arrow lowers the bar's own position by one
  // step, which raises the mirrored value from 250 to 251.
  EXPECT_EQ(speed->value(), 251);
  QTest::mouseClick(speed->bar(), Qt::LeftButton, {}, QPoint(speed->width() - 3, speed->height() / 2));
  EXPECT_EQ(speed->value(), 250);
  // At the start the speed slider's thumb stands at the right end (value 1).
  speed->setValue(1);
  EXPECT_EQ(speed->bar()->value(), speed->bar()->maximum());
}

// Clears the line first, so that a name seen at the end can only have been written after the
// dialog closed.
TEST_F(ControlPanelTest, optionsButtonLocksBothWindowsThenShowsTheCurrentNameAgain) {
  writeNumberedRoute(QStringLiteral("5.hy3"), 4);
  setRoute(QStringLiteral("5"), QStringLiteral("2"));
  // Blanks the line but keeps the route, which is what lets the name be found again below.
  click(panel.Check1());
  ASSERT_EQ(line().shownText(), QString());

  // Both start as true, so a runner that is never called fails the test too.
  bool boardEnabled = true, panelEnabled = true;
  // Takes the dialog's place and notes the windows' state while it would be open. By the time
  // click() returns they are enabled again.
  panel.setOptionsDialogRunner([&] {
    boardEnabled = board.isEnabled();
    panelEnabled = panel.isEnabled();
  });
  click(panel.Command4());
  EXPECT_FALSE(boardEnabled);
  EXPECT_FALSE(panelEnabled);
  EXPECT_TRUE(board.isEnabled());
  EXPECT_TRUE(panel.isEnabled());
  // Even on the cleared board the current stop's name comes back.
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所2"));
}

TEST_F(ControlPanelTest, optionsButtonBeforeAnyRouteShowsTheEmptyFirstRow) {
  // Some old text has to be there, or an empty line at the end would prove nothing.
  line().SetChimei(QStringLiteral("前の表示"));
  panel.setOptionsDialogRunner([] {});
  click(panel.Command4());
  EXPECT_EQ(line().shownText(), QString());
}

TEST_F(ControlPanelTest, versionButtonShowsTheVersionText) {
  QString shown;
  int kind = 0;
  bool boardEnabled = true;
  SupportDialogHooks hooks;
  // Runs in place of the message box, so the board's lock is read while the box would be open.
  hooks.dlg110 = [&](QWidget *owner, int k, const QString &text) {
    EXPECT_EQ(owner, &panel);
    kind = k;
    shown = text;
    boardEnabled = board.isEnabled();
  };
  setSupportDialogHooks(hooks);
  click(panel.Command8());
  // The hooks are set through a free function and outlive this test's variables, which the lambda
  // holds by reference. They must be removed before the test returns.
  setSupportDialogHooks({});
  EXPECT_EQ(shown, QStringLiteral("機種：") + executableBaseName() +
                       QStringLiteral("\r\nバージョン：4.0.0  ServiceRelease 1\r\n\r\n"));
  EXPECT_EQ(kind, 1);
  EXPECT_FALSE(boardEnabled);
  EXPECT_TRUE(board.isEnabled());
}

TEST_F(ControlPanelTest, settingsRecordRoundTripsAndRejectsSlidersOutOfRange) {
  ControlPanelInfo stored;
  stored.EntryPanel = 1;
  stored.ScrollSpeed = 40;
  stored.ScrollInterval = 1500;
  stored.LateNightFare = 1;
  stored.CtlLeft = 1500;
  stored.CtlTop = 3000;
  panel.SetCtrlDataInfo(stored);
  EXPECT_EQ(panel.Label1(0)->text(), QStringLiteral("40"));
  EXPECT_EQ(line().ScrollStartWait(), 1500);
  EXPECT_TRUE(panel.Check2()->isChecked());
  EXPECT_EQ(panel.EntryPanel(), 1);

  // A fresh record, so the values compared come from the panel and not from the one passed in.
  ControlPanelInfo read;
  panel.GetCtrlDataInfo(read);
  EXPECT_EQ(read.EntryPanel, 1);
  EXPECT_EQ(read.ScrollSpeed, 40);
  EXPECT_EQ(read.ScrollInterval, 1500);
  EXPECT_EQ(read.LateNightFare, 1);
  // Never set in the stored record and the preview was not opened, so it reads back as closed.
  EXPECT_EQ(read.PreviewOpen, 0);
  EXPECT_EQ(read.CtlLeft, 1500);
  EXPECT_EQ(read.CtlTop, 3000);

  struct Damage {
    const char *what;
    void (*apply)(ControlPanelInfo &);
    int failure;
  };
  // Each entry spoils one field with a value just outside its range: speed starts at 1, the
  // interval ends at 3000 and the entry panel is 0 or 1. The failure number differs by the kind of
  // field.
  const Damage damages[] = {
      {"speed 0", [](ControlPanelInfo &i) { i.ScrollSpeed = 0; }, FailureCode::InvalidPropertyValue},
      {"interval 3001", [](ControlPanelInfo &i) { i.ScrollInterval = 3001; }, FailureCode::InvalidPropertyValue},
      {"entry panel 2", [](ControlPanelInfo &i) { i.EntryPanel = 2; }, FailureCode::ControlArrayElementMissing},
  };
  for (const Damage &d : damages) {
    // Starts again from the good record each time, so one damage doesn't carry over to the next
    // case.
    ControlPanelInfo damaged = stored;
    d.apply(damaged);
    try {
      panel.SetCtrlDataInfo(damaged);
      ADD_FAILURE() << d.what << " was taken";
    } catch (const FailureError &e) {
      EXPECT_EQ(e.number(), d.failure) << d.what;
    }
    // A damaged record is refused before its panel is stored, so the panel
    // written back at exit is still the good one.
    ControlPanelInfo after;
    panel.GetCtrlDataInfo(after);
    EXPECT_EQ(after.EntryPanel, 1) << d.what;
  }
}

TEST_F(ControlPanelTest, previewSwitchWidensTheWindowAndNarrowsItAgain) {
  click(panel.Check4());
  // Opening the preview adds 241 pixels to the 353 of the closed window. The button's text and
  // tooltip name what the next click will do.
  EXPECT_EQ(panel.width(), 594);
  EXPECT_EQ(panel.Check4()->text(), QStringLiteral("<<"));
  EXPECT_EQ(panel.Check4()->toolTip(), QStringLiteral("整理券プレビューを隠します"));
  click(panel.Check4());
  EXPECT_EQ(panel.width(), 353);
  EXPECT_EQ(panel.Check4()->text(), QStringLiteral(">>"));
  EXPECT_EQ(panel.Check4()->toolTip(), QStringLiteral("整理券プレビューを開きます"));
}

// The question comes before any of the exit work, so answering No has nothing to undo: the key
// shapes and the line's text are as they were.
TEST_F(ControlPanelTest, closeAnsweredNo_keepsEverythingRunning) {
  bool saved = false, ended = false;
  panel.setSettingsSaver([&] { saved = true; });
  panel.setProgramEnder([&] { ended = true; });
  line().SetChimei(QStringLiteral("市役所前"));
  // The answer must be set before close(), which asks the question and returns only once it is
  // settled.
  messages.setNextAnswer(MessageAnswer::No);
  EXPECT_FALSE(panel.close());
  ASSERT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().text, QStringLiteral("ミチシルベを終了しますか？"));
  EXPECT_EQ(messages.last().caption, QStringLiteral("ミチシルベの終了確認"));
  EXPECT_EQ(messages.last().buttons, MessageButtons::YesNo);
  EXPECT_EQ(messages.last().icon, MessageIcon::Question);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(panel.KeypadRegions().size(), 12);
  EXPECT_EQ(line().shownText(), QStringLiteral("市役所前"));
}

TEST_F(ControlPanelTest, closeAnsweredYes_runsTheExitOrder) {
  const QString sound = dir.filePath(QStringLiteral("long.wav"));
  // Two seconds long, so that the channel is still in use when the window closes and has to be
  // shut by the exit itself.
  ASSERT_TRUE(writeFile(sound, sineWav(440, 2.0)));
  mdlSndAPI::Play(sound, QStringLiteral("S3"), 0, 0);
  line().SetChimei(QStringLiteral("市役所前"));

  QStringList order;
  // The checks sit inside the saver because the order matters: the line is blanked, the key
  // regions are released and the sounds are closed before the settings are saved.
  panel.setSettingsSaver([&] {
    order << QStringLiteral("save");
    EXPECT_EQ(line().shownText(), QString());
    EXPECT_TRUE(panel.KeypadRegions().isEmpty());
    EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S3")), QString());
  });
  panel.setProgramEnder([&] { order << QStringLiteral("end"); });
  messages.setNextAnswer(MessageAnswer::Yes);
  EXPECT_TRUE(panel.close());
  EXPECT_EQ(order, (QStringList{QStringLiteral("save"), QStringLiteral("end")}));
  // An empty mask means the key is no longer clipped, so no region is left in use on the widget.
  EXPECT_TRUE(panel.CommandButton1(3)->mask().isEmpty());
}

// WCAG's contrast ratio of two colours, 1 to 21.
double contrast(QRgb a, QRgb b) {
  // Each channel is scaled to 0 to 1 and made linear before weighting. The weights add up to 1, so
  // white gives 1 and black 0.
  auto luminance = [](QRgb c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  // The lighter colour goes on top, so the order of the arguments doesn't matter. White on black
  // gives 1.05 / 0.05 = 21, and equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The late-night switch reads as a check box on the dark blue panel in both
// states: its box's outline stands out from the panel (3:1 at least, as any
// control's edge should), and only the checked box has a mark inside.
TEST_F(ControlPanelTest, lateNightCheckBoxShowsItsBoxInBothStates) {
  QCheckBox *box = panel.Check2();
  // This blue has a luminance of about 0.016, so a pixel needs about 0.147 to reach 3:1 against
  // it.
  const QRgb panelBlue = qRgb(0, 0, 128);
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "checked" : "unchecked");
    box->setChecked(checked);
    // Pixels are read below at widget coordinates, which match the image's at a device pixel ratio
    // of 1.
    const QImage image = box->grab().toImage();
    QStyleOptionButton option;
    option.initFrom(box);
    // Asks the style in use where it draws the box, so the test doesn't depend on a fixed position
    // or size.
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    ASSERT_TRUE(indicator.isValid());
    // Confirms the background that the contrasts are measured against. If the panel's colour
    // changes, panelBlue has to follow.
    EXPECT_EQ(image.pixel(box->width() - 2, box->height() / 2), panelBlue) << "the panel's colour";
    // Every pixel of the box's outline, all four sides.
    double weakest = 21;
    // weakest begins at the top of the scale and can only fall, so one faint pixel decides the
    // result. right() and bottom() are the last pixels inside the rectangle, hence the <=.
    for (int x = indicator.left(); x <= indicator.right(); ++x)
      for (int y : {indicator.top(), indicator.bottom()})
        weakest = std::min(weakest, contrast(image.pixel(x, y), panelBlue));
    for (int y = indicator.top(); y <= indicator.bottom(); ++y)
      for (int x : {indicator.left(), indicator.right()})
        weakest = std::min(weakest, contrast(image.pixel(x, y), panelBlue));
    EXPECT_GE(weakest, 3.0);
    // Inside: the panel's blue only, or a mark of the text's light yellow.
    int marked = 0;
    // Leaves out the outline and the pixel next to it: a box 13 pixels wide is searched over its
    // inner 9.
    for (int y = indicator.top() + 2; y <= indicator.bottom() - 2; ++y)
      for (int x = indicator.left() + 2; x <= indicator.right() - 2; ++x)
        if (contrast(image.pixel(x, y), panelBlue) >= 3.0) ++marked;
    // The mark needs only a minimum of pixels, since its exact shape is the style's. The empty box
    // allows none.
    if (checked)
      EXPECT_GE(marked, 8) << "a check mark";
    else
      EXPECT_EQ(marked, 0);
  }
}

}  // namespace
}  // namespace dez4::test
