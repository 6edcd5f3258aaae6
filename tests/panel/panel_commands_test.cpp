/*
 * Checks the object that stands between a panel and whoever works it from elsewhere. The panel
 * binds callbacks and tells it which actions are available, checked or captioned; a press, a stop
 * step or a route setting is passed to its callback, and the answer tells whether it was carried
 * out. Handlers given to runInTurn() take turns and do not nest, and a signal tells of changes of
 * state.
 */
#include "panel/panel_commands.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

namespace dez4 {
namespace {

// A press that comes while another handler runs waits for it, in order.
TEST(PanelCommandsTest, aHandlerAskedForWhileAnotherRunsRunsAfterItInOrder) {
  PanelCommands commands;
  QStringList log;
  // The second and third handlers are asked for inside the first, so they are queued, and the
  // outer call runs them before it returns. That is why the log is complete at the check below
  // without any waiting.
  commands.runInTurn([&] {
    log << QStringLiteral("first begins");
    commands.runInTurn([&] { log << QStringLiteral("second"); });
    commands.runInTurn([&] { log << QStringLiteral("third"); });
    EXPECT_TRUE(commands.handlerRunning());
    log << QStringLiteral("first ends");
  });
  EXPECT_EQ(log, (QStringList{QStringLiteral("first begins"), QStringLiteral("first ends"),
                              QStringLiteral("second"), QStringLiteral("third")}));
  EXPECT_FALSE(commands.handlerRunning());
}

// The exception reaches the caller, and the turn has to be given back on that way out too. Were it
// still taken, the next handler would only be queued and ran would stay false.
TEST(PanelCommandsTest, theTurnIsFreeAgainAfterAHandlerThrew) {
  PanelCommands commands;
  EXPECT_THROW(commands.runInTurn([] { throw 1; }), int);
  EXPECT_FALSE(commands.handlerRunning());
  bool ran = false;
  commands.runInTurn([&] { ran = true; });
  EXPECT_TRUE(ran);
}

// Each action is pressed only while available, as a disabled button cannot
// be clicked; an action the panel has not bound is never pressed.
TEST(PanelCommandsTest, anActionIsPressedOnlyWhileAvailableAndBound) {
  struct Case {
    bool bound;
    bool available;
    bool pressed;
  };
  const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const Case &c : cases) {
    // A new object for each case, so that no binding or availability carries over.
    PanelCommands commands;
    int presses = 0;
    if (c.bound) commands.bindPress(PanelAction::TapeNext, [&] { ++presses; });
    commands.setAvailable(PanelAction::TapeNext, c.available);
    EXPECT_EQ(commands.press(PanelAction::TapeNext), c.pressed) << c.bound << c.available;
    EXPECT_EQ(presses, c.pressed ? 1 : 0) << c.bound << c.available;
    // Another action's availability says nothing about this one.
    commands.setAvailable(PanelAction::TapeBack, true);
    // Withdrawn after TapeBack became available, so even the bound case that has just been pressed
    // must now refuse.
    commands.setAvailable(PanelAction::TapeNext, false);
    EXPECT_FALSE(commands.press(PanelAction::TapeNext));
  }
}

TEST(PanelCommandsTest, theStopStepsOnlyWhileItsButtonIsAvailable) {
  PanelCommands commands;
  QList<int> steps;
  // Index 1 depends on StopForward and index 0 on StopBack. 2 and -1 belong to no button and are
  // refused before the callback, so steps holds just the two accepted calls.
  commands.bindStopStep([&](int index) { steps << index; });
  EXPECT_FALSE(commands.stepStop(1));
  commands.setAvailable(PanelAction::StopForward, true);
  EXPECT_TRUE(commands.stepStop(1));
  EXPECT_FALSE(commands.stepStop(0));  // データ戻し is still unavailable
  commands.setAvailable(PanelAction::StopBack, true);
  EXPECT_TRUE(commands.stepStop(0));
  EXPECT_FALSE(commands.stepStop(2));
  EXPECT_FALSE(commands.stepStop(-1));
  EXPECT_EQ(steps, (QList<int>{1, 0}));
}

TEST(PanelCommandsTest, theStateIsToldOnlyWhenItChanges) {
  PanelCommands commands;
  QSignalSpy changed(&commands, &PanelCommands::stateChanged);
  commands.setChecked(PanelAction::DisplayClear, true);
  commands.setChecked(PanelAction::DisplayClear, true);
  commands.setTapeCaption(QStringLiteral("音合使用不可"));
  commands.setTapeCaption(QStringLiteral("音合使用不可"));
  commands.setKeypad(QStringLiteral("12"), QString(), true);
  commands.setKeypad(QStringLiteral("12"), QString(), true);
  commands.setAvailable(PanelAction::Key0, true);
  commands.setAvailable(PanelAction::Key0, true);
  // Four setters are called twice each with the same values: eight calls, four signals.
  EXPECT_EQ(changed.count(), 4);
  EXPECT_TRUE(commands.checked(PanelAction::DisplayClear));
  EXPECT_FALSE(commands.checked(PanelAction::TapeNext));
  EXPECT_EQ(commands.tapeCaption(), QStringLiteral("音合使用不可"));
  EXPECT_EQ(commands.keypadRoute(), QStringLiteral("12"));
  EXPECT_TRUE(commands.keypadOnRoute());
}

TEST(PanelCommandsTest, theRouteSettingAndTheRouteComeFromThePanel) {
  PanelCommands commands;
  // With nothing bound, the setting is answered as not done and the route as one without rows.
  EXPECT_FALSE(commands.setRoute(QStringLiteral("1"), QStringLiteral("1")).routeSet);
  EXPECT_EQ(commands.route().rowCount, 0);
  QString asked;
  commands.bindRouteSetting([&](const QString &route, const QString &section) {
    asked = route + u'/' + section;
    return PanelRouteResult{true, {}, {}};
  });
  // The reader is asked for the route, so route() gives what the panel returns and not what
  // setRoute() was given.
  commands.bindRouteReader([] { return PanelRoute{QStringLiteral("305"), 1, 12, 3}; });
  EXPECT_TRUE(commands.setRoute(QStringLiteral("305"), QStringLiteral("1")).routeSet);
  EXPECT_EQ(asked, QStringLiteral("305/1"));
  EXPECT_EQ(commands.route().routeNo, QStringLiteral("305"));
  EXPECT_EQ(commands.route().currentStop, 3);
}

}  // namespace
}  // namespace dez4
