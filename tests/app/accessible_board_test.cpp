// The board as a screen reader finds it: the names of the window, the line and
// the slots, and one announcement per change of the board.

#include "app/accessible_board.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>

#include "app/board_speech.h"
#include "tests/app/control_panel_fixture.h"

namespace dez4::test {
namespace {

// One row of the table: what the slot holds and what it draws, against the words expected. Value
// and drawn text are kept apart because the name draws on both.
struct SlotNameCase {
  const char *what;
  QString caption;
  bool labelVisible;
  DegitValue value;
  QString shown;
  SlotKind kind;
  QString heard;
};

// Full-width caption digits are heard as plain numbers without leading zeros, so ０５ is 5. A fare
// drawn as 0230 is heard as 230円, while the marker -1 and the lamp test's 888 get no 円. An empty
// or blank text value is 消灯, but the number 0 drawn as spaces is 表示なし.
TEST(BoardSpeech, slotNamesSayTheTicketNumberAndWhatTheSlotShows) {
  const SlotNameCase cases[] = {
      {"fare", u"５"_qs, true, DegitValue(230), u"230"_qs, SlotKind::Fare, u"整理券 5 番 230円"_qs},
      {"fare with zeros filled", u"１２"_qs, true, DegitValue(230), u"0230"_qs, SlotKind::Fare,
       u"整理券 12 番 230円"_qs},
      {"zero lit as nothing", u"１２"_qs, true, DegitValue(0), u"   "_qs, SlotKind::Fare,
       u"整理券 12 番 表示なし"_qs},
      {"blanked by display clear", u"３"_qs, true, DegitValue(QString()), QString(), SlotKind::Fare,
       u"整理券 3 番 消灯"_qs},
      {"blanked by the settings file", u"３"_qs, true, DegitValue(u" "_qs), u" "_qs, SlotKind::Fare,
       u"整理券 3 番 消灯"_qs},
      {"marker", u"７"_qs, true, DegitValue(-1), u" -1"_qs, SlotKind::Fare, u"整理券 7 番 -1"_qs},
      {"lamp test", u"７"_qs, true, DegitValue(u"8888"_qs), u"888"_qs, SlotKind::Fare, u"整理券 7 番 888"_qs},
      {"leading zero label", u"０５"_qs, true, DegitValue(180), u"180"_qs, SlotKind::Fare,
       u"整理券 5 番 180円"_qs},
      {"word label", u"無 券"_qs, true, DegitValue(160), u"160"_qs, SlotKind::Fare, u"無券 160円"_qs},
      {"hidden label", u"１"_qs, false, DegitValue(160), u"160"_qs, SlotKind::Fare, u"整理券 9 番 160円"_qs},
      {"route number", u"４０"_qs, true, DegitValue(u"0305"_qs), u"305"_qs, SlotKind::RouteNumber,
       u"整理券 40 番 系統番号 305"_qs},
      {"stop order", u"１"_qs, true, DegitValue(3), u"  3"_qs, SlotKind::StopOrder,
       u"整理券 1 番 停留所番号 3"_qs},
      {"ticket number", u"２"_qs, true, DegitValue(4), u"4"_qs, SlotKind::TicketNumber,
       u"整理券 2 番 整理券番号 4"_qs},
      {"data column", u"２"_qs, true, DegitValue(12), u"12"_qs, SlotKind::DataColumn,
       u"整理券 2 番 データ 12"_qs},
  };
  for (const SlotNameCase &c : cases) {
    // The hidden-label row pairs slot 9 with the caption １, so the expected 9 can come only from
    // the slot number; with slot 1 both sources would give the same words. The std::string makes
    // this a comparison of text, not of pointers.
    const int slot = c.what == std::string("hidden label") ? 9 : 1;
    EXPECT_EQ(slotSpokenName(slot, c.caption, c.labelVisible, c.value, c.shown, c.kind), c.heard) << c.what;
  }
}

// An empty name stays empty even with the flag set, so a blank line is not heard as a lone 次は.
TEST(BoardSpeech, lineTextIsTheWholeNameBehindThePrefixThatWasDrawn) {
  EXPECT_EQ(stopLineSpokenText(u"県庁前"_qs, true), u"次は 県庁前"_qs);
  EXPECT_EQ(stopLineSpokenText(u"県庁前"_qs, false), u"県庁前"_qs);
  EXPECT_EQ(stopLineSpokenText(QString(), true), QString());
}

// List indexes count from 0 and slots from 1: index 39 is slot 40 and index 0 is slot 1. Stop
// order and data column both claim slot 1, and the data column gets it; slot 2 is claimed by none
// and stays a fare.
TEST(BoardSpeech, informationDigitsTakeTheirSlotsAndTheLaterOneWins) {
  Settings settings;
  settings.setChecked(u"InfoRouteNumberOn"_qs, true);
  settings.setListIndex(u"InfoRouteNumberSlot"_qs, 39);
  settings.setChecked(u"InfoStopOrderOn"_qs, true);
  settings.setListIndex(u"InfoStopOrderSlot"_qs, 0);
  settings.setChecked(u"InfoColumnOn"_qs, true);
  settings.setListIndex(u"InfoColumnSlot"_qs, 0);
  const auto kinds = slotKinds(settings);
  EXPECT_EQ(kinds[40], SlotKind::RouteNumber);
  EXPECT_EQ(kinds[1], SlotKind::DataColumn);
  EXPECT_EQ(kinds[2], SlotKind::Fare);
}

// The board and panel with the reader's side attached; the gathering and the
// events are caught by the seams, so a test runs the gathering itself.
class AccessibleBoardTest : public ControlPanelTest {
 protected:
  // The scheduler keeps the callback without running it, and a second one would replace the first,
  // hence the count beside it. The sink copies object and type and keeps no pointer to the event
  // itself.
  AccessibleBoardTest() {
    a11y.setTurnScheduler([this](std::function<void()> run) {
      ++scheduled;
      pendingRun = std::move(run);
    });
    a11y.setEventSink([this](QAccessibleEvent *event) {
      events.push_back({event->object(), event->type()});
    });
  }
  // Ends the moment of gathering as the timer would.
  void runGathering() {
    // The exchange empties pendingRun before the call, so a gathering scheduled during the run is
    // kept for the next time. With nothing pending this does nothing.
    if (auto run = std::exchange(pendingRun, {})) run();
  }
  QAccessibleInterface *boardInterface() { return QAccessible::queryAccessibleInterface(&board); }

  struct Event {
    QObject *object;
    QAccessible::Event type;
  };
  // Board and settings belong to the base class, so they are built before this member and
  // destroyed after it.
  BoardAccessibility a11y{board, settings};
  std::function<void()> pendingRun;
  int scheduled = 0;
  std::vector<Event> events;
};

// Child 0 is the line and child n is slot n, hence at least 41 children. The route starts at row
// 1, where slot k holds 100 + k: slot 7 is heard as 整理券 7 番 107円.
TEST_F(AccessibleBoardTest, windowLineAndFortySlotsAreReadByTheirNames) {
  writeNumberedRoute(u"12.hy3"_qs, 5);
  setRoute(u"12"_qs, u"1"_qs);
  QAccessibleInterface *window = boardInterface();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->text(QAccessible::Name), u"運賃表示器"_qs);
  EXPECT_EQ(window->role(), QAccessible::Window);
  ASSERT_GE(window->childCount(), 41);

  QAccessibleInterface *lineItem = window->child(0);
  ASSERT_NE(lineItem, nullptr);
  EXPECT_EQ(lineItem->object(), &line());
  EXPECT_EQ(window->indexOfChild(lineItem), 0);
  // The first stop shows no prefix.
  EXPECT_EQ(lineItem->text(QAccessible::Name), u"停留所1"_qs);
  for (int slot = 1; slot <= 40; ++slot) {
    QAccessibleInterface *item = window->child(slot);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->object(), board.Degit(slot));
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    EXPECT_EQ(item->text(QAccessible::Name), u"整理券 %1 番 %2円"_qs.arg(slot).arg(100 + slot)) << slot;
  }
}

// The route starts at the first stop, which has no prefix; the click moves on to rows[1], whose
// name is too long for the line. After thirty frames the text interface and the name must still
// give prefix and whole name, not the part in view.
TEST_F(AccessibleBoardTest, lineTextIsTheWholeLongNameWhileItScrolls) {
  const QString longName = u"県立総合運動公園北口バスターミナル前"_qs;
  auto rows = makeRoute(3, [](int r, int k) { return qint16(10 * r + k); });
  rows[1].StopName = longName;
  writeRoute(u"7.hy3"_qs, rows);
  settings.setListIndex(u"StopNameTsugiwaMode"_qs, 1);
  setRoute(u"7"_qs, u"1"_qs);
  click(panel.Command2(1));
  ASSERT_TRUE(line().isScrolling());
  for (int frame = 0; frame < 30; ++frame) line().advanceScroll();

  QAccessibleInterface *lineItem = boardInterface()->child(0);
  QAccessibleTextInterface *text = lineItem->textInterface();
  ASSERT_NE(text, nullptr);
  const QString expected = u"次は "_qs + longName;
  EXPECT_EQ(text->text(0, text->characterCount()), expected);
  EXPECT_EQ(lineItem->text(QAccessible::Name), expected);
}

// Setting the route changes the board too, so that gathering is run and its events and count are
// thrown away. What is counted afterwards belongs to the one step to stop 2.
TEST_F(AccessibleBoardTest, aStopChangeIsAnnouncedOnceOnTheLine) {
  writeNumberedRoute(u"12.hy3"_qs, 5);
  setRoute(u"12"_qs, u"1"_qs);
  runGathering();
  events.clear();
  scheduled = 0;

  click(panel.Command2(1));
  EXPECT_EQ(scheduled, 1) << "forty slots and the line gather into one";
  EXPECT_TRUE(events.empty()) << "nothing is announced before the gathering";
  runGathering();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].object, &line());
  EXPECT_EQ(events[0].type, QAccessible::NameChanged);
  // Row 2, column 3 is 100 * 2 + 3 = 203: the slot's name is up to date although only the line was
  // announced.
  EXPECT_EQ(a11y.slotName(3), u"整理券 3 番 203円"_qs);

  // Nothing new on the board: nothing to say.
  a11y.noteChanged();
  runGathering();
  EXPECT_EQ(events.size(), 1u);
}

// The line's text becomes empty but its accessible name does not: a reader that lands on it hears
// 行先表示 消灯 instead of nothing.
TEST_F(AccessibleBoardTest, displayClearIsOneAnnouncementAndSlotsReadAsOff) {
  writeNumberedRoute(u"12.hy3"_qs, 5);
  setRoute(u"12"_qs, u"1"_qs);
  runGathering();
  events.clear();

  click(panel.Check1());
  runGathering();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(a11y.lineText(), QString());
  EXPECT_EQ(boardInterface()->child(0)->text(QAccessible::Name), u"行先表示 消灯"_qs);
  for (int slot = 1; slot <= 40; ++slot) EXPECT_EQ(a11y.slotName(slot), u"整理券 %1 番 消灯"_qs.arg(slot));
}

// No route is set, so the line stays as it was and the event has to go to a slot. Slot 17 changes
// before slot 9, yet 9 is named: first means the lowest number, not the earliest change.
TEST_F(AccessibleBoardTest, slotChangesAloneAreAnnouncedOnTheFirstChangedSlot) {
  runGathering();
  events.clear();
  board.Degit(17)->setValue(DegitValue(500));
  board.Degit(9)->setValue(DegitValue(400));
  runGathering();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].object, board.Degit(9));
  EXPECT_EQ(a11y.slotName(17), u"整理券 17 番 500円"_qs);
}

}  // namespace
}  // namespace dez4::test
