// The control panel under the operator's hands: the digit lists turned by
// the wheel and the keys, the keyboard focus after a panel swap and a slider
// click, clicks made during the lamp test, and the widened panel at the
// screen's edge. Everything goes through real mouse, wheel and key events.
#include <QCloseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/focus_mark.h"
#include "app/reversed_scroll_bar.h"
#include "platform/dialogs/support_dialogs.h"
#include "platform/screen_area.h"
#include "platform/system_services.h"
#include "tests/app/control_panel_fixture.h"
#include "tests/support/sound_test_files.h"

namespace dez4::test {
namespace {

class PanelInputTest : public ControlPanelTest {
 protected:
  PanelInputTest() {
    resetSound = dir.filePath(QStringLiteral("reset.wav"));
    writeFile(resetSound, sineWav(500, 0.05));
    settings.setText(QStringLiteral("ResetSound"), resetSound);
  }
  ~PanelInputTest() override {
    setSupportDialogHooks({});
    setScreenAreaHook({});
  }

  // One notch of the wheel over the list: up is +1, down -1.
  void wheel(DigitList *list, int notches) {
    const QPointF at = list->viewport()->rect().center();
    QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &event);
  }
  static QString selected(const DigitList *list) {
    const auto items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
  }
  // The digit at the top of the list's view: what the operator sees.
  static QString inView(const DigitList *list) {
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    return top.isValid() ? top.data().toString() : QString();
  }
  QString resetSound;
};

// What a list shows is what it has selected, and the route set is the one
// the lists show (the panel once read 00013 while route 12 was loaded).
TEST_F(PanelInputTest, wheelTurnsADigitListLikeASpinBoxAndSelectsWhatItShows) {
  DigitList *last = panel.List2(4);
  EXPECT_EQ(inView(last), QStringLiteral("0"));
  wheel(last, 1);
  EXPECT_EQ(selected(last), QStringLiteral("1"));
  EXPECT_EQ(inView(last), QStringLiteral("1"));
  EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S1")), resetSound) << "a turn clicks as a click does";
  wheel(last, 3);
  EXPECT_EQ(selected(last), QStringLiteral("4"));
  wheel(last, -1);
  EXPECT_EQ(selected(last), QStringLiteral("3"));
  EXPECT_EQ(inView(last), QStringLiteral("3"));
  // It stops at either end.
  wheel(last, 20);
  EXPECT_EQ(selected(last), QStringLiteral("9"));
  wheel(last, -20);
  EXPECT_EQ(selected(last), QStringLiteral("0"));

  // A list never turned shows 0 and selects it with a turn down.
  for (int i = 0; i < 3; ++i) wheel(panel.List2(i), -1);
  wheel(panel.List2(3), 1);
  wheel(last, 3);
  wheel(panel.List3(2), 1);
  writeNumberedRoute(QStringLiteral("13.hy3"), 5);
  writeNumberedRoute(QStringLiteral("12.hy3"), 5);
  click(panel.Command1(0));
  EXPECT_EQ(route().RouteNo, QStringLiteral("00013"));
  EXPECT_EQ(route().SectionNo, 1);
  EXPECT_TRUE(messages.empty());
}

// A list never turned shows "0"; once a list before it is turned, that 0
// counts, so the route set is the one the panel reads: 00305 with the fourth
// list untouched is route 305, not 35. Lists before the first turned one add
// nothing, as leading zeros.
TEST_F(PanelInputTest, untouchedListAfterATurnedOneCountsAsTheZeroItShows) {
  const struct {
    const char *what;
    std::vector<std::pair<int, int>> routeTurns, sectionTurns;  // (list, notches up)
    const char *routeNo;
    int section;
  } cases[] = {
      {"a gap inside the route", {{2, 3}, {4, 5}}, {{2, 1}}, "305", 1},
      {"only the first digit turned", {{0, 1}}, {{0, 1}}, "10000", 100},
      {"only the last digits turned", {{3, 1}, {4, 2}}, {{1, 2}}, "12", 20},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    for (DigitList *list : {panel.List2(0), panel.List2(1), panel.List2(2), panel.List2(3), panel.List2(4),
                            panel.List3(0), panel.List3(1), panel.List3(2)}) {
      list->clearSelection();
      list->scrollToTop();
    }
    for (auto [list, notches] : c.routeTurns) wheel(panel.List2(list), notches);
    for (auto [list, notches] : c.sectionTurns) wheel(panel.List3(list), notches);
    writeNumberedRoute(QString::fromLatin1(c.routeNo) + QStringLiteral(".hy3"), c.section + 1);
    click(panel.Command1(0));
    EXPECT_EQ(route().RouteNo, QString::fromLatin1(c.routeNo));
    EXPECT_EQ(route().SectionNo, c.section);
    EXPECT_EQ(route().RowCount, c.section + 1) << "the route the panel reads was loaded";
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(PanelInputTest, arrowKeysTurnTheFocusedListAndSelectTheDigitTheyBring) {
  DigitList *section = panel.List2(1);
  section->setFocus();
  mdlSndAPI::CloseAll();
  const struct {
    Qt::Key key;
    const char *selected;
  } steps[] = {{Qt::Key_Up, "1"},  {Qt::Key_Up, "2"},       {Qt::Key_Down, "1"},
               {Qt::Key_End, "9"}, {Qt::Key_PageDown, "8"}, {Qt::Key_Home, "0"}};
  for (const auto &s : steps) {
    QTest::keyClick(section, s.key);
    EXPECT_EQ(selected(section), QString::fromLatin1(s.selected)) << s.key;
    EXPECT_EQ(inView(section), QString::fromLatin1(s.selected)) << s.key;
  }
  EXPECT_FALSE(mdlSndAPI::channelFile(QStringLiteral("S1")).isEmpty()) << "keys click as a click does";
}

// After the double-click swap the keys act on the panel now in front: the
// one behind is hidden and can hold no focus.
TEST_F(PanelInputTest, focusMovesToThePanelShownByTheSwap) {
  panel.List2(0)->setFocus();
  QTest::mouseDClick(panel.Frame1(0), Qt::LeftButton, {}, QPoint(123, 24));
  ASSERT_EQ(panel.EntryPanel(), 0);
  QWidget *focused = panel.focusWidget();
  ASSERT_NE(focused, nullptr);
  EXPECT_TRUE(panel.Frame1(1)->isAncestorOf(focused)) << focused->objectName().toStdString();
  EXPECT_FALSE(panel.Frame1(0)->isVisible());
  QTest::keyClick(focused, Qt::Key_Space);
  EXPECT_EQ(panel.Label2(2)->text(), QStringLiteral("7"));
  EXPECT_TRUE(selected(panel.List2(0)).isEmpty());

  QTest::mouseDClick(panel.Frame1(1), Qt::LeftButton, {}, QPoint(123, 24));
  focused = panel.focusWidget();
  ASSERT_NE(focused, nullptr);
  EXPECT_TRUE(panel.Frame1(0)->isAncestorOf(focused)) << focused->objectName().toStdString();
  EXPECT_FALSE(panel.Frame1(1)->isVisible());
}

// A clicked slider takes the focus, so Home, End and the arrows then move the
// slider instead of silently changing the entered section.
TEST_F(PanelInputTest, clickedSliderTakesTheFocusFromTheDigitList) {
  DigitList *section = panel.List3(2);
  QTest::mouseClick(section->viewport(), Qt::LeftButton, {},
                    section->visualItemRect(section->item(0)).center());
  ASSERT_EQ(panel.focusWidget(), section);
  ASSERT_EQ(selected(section), QStringLiteral("0"));

  ReversedScrollBar *speed = panel.HScroll1(0);
  QTest::mouseClick(speed->bar(), Qt::LeftButton, {}, QPoint(3, speed->height() / 2));
  ASSERT_EQ(speed->value(), 2);
  EXPECT_EQ(panel.focusWidget(), speed->bar());
  QTest::keyClick(panel.focusWidget(), Qt::Key_Home);
  EXPECT_EQ(speed->value(), 2000);
  // The arrows move the thumb the way they point.
  QTest::keyClick(panel.focusWidget(), Qt::Key_Right);
  QTest::keyClick(panel.focusWidget(), Qt::Key_Right);
  EXPECT_EQ(speed->value(), 1998);
  QTest::keyClick(panel.focusWidget(), Qt::Key_Left);
  EXPECT_EQ(speed->value(), 1999);
  EXPECT_EQ(panel.Label1(0)->text(), QStringLiteral("1999"));
  EXPECT_EQ(selected(section), QStringLiteral("0"));
}

// The control the keys act on shows it: an orange frame marks the focused
// slider or digit list, and only that one.
TEST_F(PanelInputTest, focusedControlIsMarked) {
  panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  auto marked = [](QWidget *w) { return w->grab().toImage().pixel(0, w->height() / 2) == FocusMark::kColor; };
  DigitList *section = panel.List3(1);
  QScrollBar *speed = panel.HScroll1(0)->bar();
  QTest::mouseClick(section->viewport(), Qt::LeftButton, {}, section->visualItemRect(section->item(0)).center());
  EXPECT_TRUE(marked(section));
  EXPECT_FALSE(marked(speed));
  QTest::mouseClick(speed, Qt::LeftButton, {}, QPoint(3, speed->height() / 2));
  EXPECT_TRUE(marked(speed));
  EXPECT_FALSE(marked(section));

  // A keypad key, after the swap gave the keypad the focus: marked inside
  // its rounded shape.
  QTest::mouseDClick(panel.Frame1(0), Qt::LeftButton, {}, QPoint(123, 24));
  QPushButton *seven = panel.CommandButton1(7);
  ASSERT_TRUE(seven->hasFocus());
  EXPECT_EQ(seven->grab().toImage().pixel(3, seven->height() / 2), FocusMark::kColor);
  EXPECT_FALSE(marked(speed));
}

// Clicks made during the lamp test wait for it: the board ends at one
// consistent stop, a dialog asked for opens over the finished board, and a
// later click is not lost.
TEST_F(PanelInputTest, clicksDuringTheLampTestRunAfterItInTheirOrder) {
  writeNumberedRoute(QStringLiteral("3.hy3"), 6);
  QStringList order;
  SupportDialogHooks dialogs;
  dialogs.dlg110 = [&](QWidget *, int, const QString &) {
    order << QStringLiteral("version over ") + line().shownText() + QStringLiteral(" ") + slot(1).toText();
  };
  setSupportDialogHooks(dialogs);
  panel.setOptionsDialogRunner([&] { order << QStringLiteral("options over ") + line().shownText(); });
  duringLampTest([&] {
    queueClick(panel.Command8());
    queueClick(panel.Command2(1));
    queueClick(panel.Command4());
  });
  setRoute(QStringLiteral("3"), QStringLiteral("1"));
  // Not over the new fares with "系統設定" still on the line.
  EXPECT_EQ(order, (QStringList{QStringLiteral("version over 停留所1 101"),
                                QStringLiteral("options over 停留所2")}));
  EXPECT_EQ(route().CurrentStop, 1);
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所2"));
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(slot(i), DegitValue(qint16(200 + i))) << i;
  EXPECT_TRUE(messages.empty());
}

// The close box pressed during the lamp test asks its question over the
// finished board.
TEST_F(PanelInputTest, closeDuringTheLampTestAsksAfterIt) {
  writeNumberedRoute(QStringLiteral("3.hy3"), 6);
  QStringList asked;
  setMessageHandler([&](const MessageRequest &request) {
    asked << request.text + QStringLiteral(" over ") + line().shownText();
    return MessageAnswer::No;
  });
  duringLampTest([&] { QCoreApplication::postEvent(&panel, new QCloseEvent); });
  setRoute(QStringLiteral("3"), QStringLiteral("1"));
  setMessageHandler({});
  EXPECT_EQ(asked, QStringList{QStringLiteral("ミチシルベを終了しますか？ over 停留所1")});
  EXPECT_TRUE(panel.isVisible());
}

// A slot double-clicked during the lamp test opens its digit settings after
// it, over the finished board: not over the new fares with "系統設定" still
// on the line.
TEST_F(PanelInputTest, slotDoubleClickedDuringTheLampTestOpensItsSettingsAfterIt) {
  writeNumberedRoute(QStringLiteral("3.hy3"), 6);
  QStringList opened;
  SupportDialogHooks dialogs;
  dialogs.dlg100 = [&](QWidget *, std::int16_t, std::int16_t &, std::int16_t &, std::int16_t &) {
    opened << line().shownText() + QStringLiteral(" ") + slot(1).toText() + QStringLiteral(" ") +
                  QString::number(panel.isEnabled());
    return 0;
  };
  setSupportDialogHooks(dialogs);
  duringLampTest([&] {
    M_Degit *five = board.Degit(5);
    const QPointF at = QRectF(five->rect()).center();
    QCoreApplication::postEvent(five, new QMouseEvent(QEvent::MouseButtonDblClick, at, five->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    queueClick(panel.Command2(1));
  });
  setRoute(QStringLiteral("3"), QStringLiteral("1"));
  // The settings came first, then the step the later click asked for.
  EXPECT_EQ(opened, QStringList{QStringLiteral("停留所1 101 0")});
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所2"));
  EXPECT_TRUE(panel.isEnabled());
}

TEST_F(PanelInputTest, displayClearDuringTheLampTestLeavesABlankBoard) {
  writeNumberedRoute(QStringLiteral("3.hy3"), 6);
  duringLampTest([&] { queueClick(panel.Check1()); });
  setRoute(QStringLiteral("3"), QStringLiteral("1"));
  EXPECT_TRUE(panel.Check1()->isChecked());
  EXPECT_EQ(line().shownText(), QString());
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(slot(i), DegitValue(QString())) << i;
}

// ">>" widens the panel to the left where its right edge would pass the
// screen's available area, and "<<" narrows it back to where it stood.
TEST_F(PanelInputTest, widenedPanelStaysOnTheScreen) {
  const QRect area(0, 0, 1024, 728);
  setScreenAreaHook([area] { return area; });
  const struct {
    const char *what;
    int left;
    int widenedLeft;
  } cases[] = {
      {"room to the right", 100, 100},
      {"partly past the edge", area.right() + 1 - panel.frameGeometry().width() - 141,
       area.right() + 1 - panel.frameGeometry().width() - (594 - 353)},
      {"at the right edge", area.right() + 1 - panel.frameGeometry().width(),
       area.right() + 1 - panel.frameGeometry().width() - (594 - 353)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    panel.move(c.left, 500);
    click(panel.Check4());
    EXPECT_EQ(panel.width(), 594);
    EXPECT_EQ(panel.x(), c.widenedLeft);
    EXPECT_LE(panel.frameGeometry().right(), area.right());
    click(panel.Check4());
    EXPECT_EQ(panel.width(), 353);
    EXPECT_EQ(panel.pos(), QPoint(c.left, 500));
  }
}

}  // namespace
}  // namespace dez4::test
