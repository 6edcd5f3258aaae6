// The control panel's commands as callers outside the panel see them: each
// action available exactly while its button can be clicked, each switch
// checked as its button shows, presses doing what the button's click does.

#include <QAbstractButton>

#include "panel/panel_commands.h"
#include "tests/app/control_panel_fixture.h"

namespace dez4::test {
namespace {

class PanelCommandsBindingTest : public ControlPanelTest {
 protected:
  // Every action's state is its button's, in whatever state the panel is.
  void expectCommandsAsButtons(const char *when) {
    for (int i = 0; i < kPanelActionCount; ++i) {
      const auto action = PanelAction(i);
      const QAbstractButton *button = panel.buttonFor(action);
      ASSERT_NE(button, nullptr) << i;
      EXPECT_EQ(panel.commands().available(action), button->isEnabled()) << when << ": " << i;
      EXPECT_EQ(panel.commands().checked(action), button->isChecked()) << when << ": " << i;
    }
  }
  PanelCommands &commands() { return panel.commands(); }
  static PanelAction key(int digit) { return PanelAction(int(PanelAction::Key0) + digit); }
};

TEST_F(PanelCommandsBindingTest, everyActionIsAvailableAndCheckedExactlyAsItsButtonShows) {
  expectCommandsAsButtons("at start");
  EXPECT_FALSE(commands().available(PanelAction::StopForward));
  EXPECT_TRUE(commands().available(key(5)));

  writeNumberedRoute(QStringLiteral("5.hy3"), 4);
  setRoute(QStringLiteral("5"), QStringLiteral("1"));
  expectCommandsAsButtons("route set");
  EXPECT_TRUE(commands().available(PanelAction::StopForward));

  // Display clear disables the entry panels and the stop buttons.
  click(panel.Check1());
  expectCommandsAsButtons("display cleared");
  EXPECT_TRUE(commands().checked(PanelAction::DisplayClear));
  EXPECT_FALSE(commands().available(PanelAction::StopForward));
  EXPECT_FALSE(commands().available(key(5)));

  // While the options dialog is open the whole window takes no press.
  bool noneAvailable = true;
  panel.setOptionsDialogRunner([&] {
    for (int i = 0; i < kPanelActionCount; ++i) noneAvailable = noneAvailable && !commands().available(PanelAction(i));
    expectCommandsAsButtons("options open");
  });
  click(panel.Command4());
  EXPECT_TRUE(noneAvailable);

  click(panel.Check1());
  click(panel.Option4(2));
  expectCommandsAsButtons("display back, ON2");
  EXPECT_TRUE(commands().checked(PanelAction::BacklightOn2));
  EXPECT_FALSE(commands().checked(PanelAction::BacklightOff));
}

TEST_F(PanelCommandsBindingTest, aPressRunsTheButtonsHandlerOnlyWhileItsButtonCanBeClicked) {
  writeNumberedRoute(QStringLiteral("5.hy3"), 4);
  QList<PanelAction> pressed;
  int stopWhenTold = -1;
  QObject::connect(&commands(), &PanelCommands::pressed, &panel, [&](PanelAction action) {
    pressed << action;
    stopWhenTold = commands().route().currentStop;
  });
  EXPECT_FALSE(commands().press(PanelAction::StopForward));
  EXPECT_TRUE(pressed.isEmpty());

  setRoute(QStringLiteral("5"), QStringLiteral("1"));
  pressed.clear();
  EXPECT_TRUE(commands().press(PanelAction::StopForward));
  EXPECT_EQ(panel.routeState().CurrentStop, 1);
  EXPECT_EQ(pressed, QList<PanelAction>{PanelAction::StopForward});
  // The press is told after the handler has moved the stop on.
  EXPECT_EQ(stopWhenTold, 1);

  EXPECT_TRUE(commands().press(PanelAction::DisplayClear));
  EXPECT_TRUE(panel.Check1()->isChecked());
  EXPECT_FALSE(commands().press(PanelAction::StopForward));
  EXPECT_EQ(panel.routeState().CurrentStop, 1);
}

TEST_F(PanelCommandsBindingTest, theRouteTheKeypadAndTheTapeCaptionAreThePanels) {
  writeNumberedRoute(QStringLiteral("5.hy3"), 4);
  EXPECT_EQ(commands().tapeCaption(), panel.grpM_Tape()->title());
  typeOnKeypad(QStringLiteral("R5S"));
  EXPECT_EQ(commands().keypadRoute(), QStringLiteral("5"));
  EXPECT_FALSE(commands().keypadOnRoute());
  commands().press(key(2));
  EXPECT_EQ(commands().keypadSection(), QStringLiteral("2"));
  EXPECT_EQ(commands().keypadSection(), panel.Label2(2)->text());

  const PanelRouteResult set = commands().setRoute(QStringLiteral("5"), QStringLiteral("1"));
  EXPECT_TRUE(set.routeSet);
  EXPECT_EQ(commands().keypadSection(), QStringLiteral("1"));
  EXPECT_EQ(commands().route().routeNo, panel.routeState().RouteNo);
  EXPECT_EQ(commands().route().rowCount, 4);
  EXPECT_TRUE(commands().stepStop(1));
  EXPECT_EQ(commands().route().currentStop, 1);

  const PanelRouteResult missing = commands().setRoute(QStringLiteral("77"), QStringLiteral("1"));
  EXPECT_FALSE(missing.routeSet);
  EXPECT_FALSE(missing.message.isEmpty());
}

}  // namespace
}  // namespace dez4::test
