#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/built_in_panel_picture.h"
#include "app/program.h"
#include "display/m_degit.h"
#include "platform/app_info.h"
#include "platform/screen_area.h"
#include "tests/support/message_recorder.h"

namespace dez4::test {
namespace {

TEST(ProgramStart, placesTheBoardTopLeftAndThePanelBottomRight) {
  MessageRecorder messages;
  auto program = std::make_unique<Program>();
  program->start();
  Form1 &board = program->board();
  frmCtl &panel = program->controlPanel();

  EXPECT_EQ(board.pos(), QPoint(0, 0));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(panel.frameGeometry().bottomRight(), screen.bottomRight());
  EXPECT_TRUE(board.isVisible());
  EXPECT_TRUE(panel.isVisible());
  EXPECT_FALSE(program->options().isVisible());

  // Rounded corners, the built-in picture, and every slot showing only its
  // unlit pattern.
  EXPECT_FALSE(board.mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(board.mask().contains(QPoint(311, 157)));
  EXPECT_EQ(board.picture(), BuiltInPanelPicture::image());
  EXPECT_EQ(board.imgRes(2), BuiltInPanelPicture::image());
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(board.Degit(i)->shownText(), QString()) << i;
  EXPECT_EQ(board.windowTitle(), QStringLiteral("ミチシルベ盤 - 型番:") + executableBaseName());
  EXPECT_TRUE(program->settings().isChecked(QStringLiteral("ShowTicketNumbers")));
  EXPECT_EQ(program->settings().color(QStringLiteral("TicketNumberColorOn2")), 0x00C000u);
  EXPECT_TRUE(messages.empty());
}

// The panel's corner is that of the screen's available area, so a task bar
// at the bottom covers none of its buttons. The second placement, when the
// window manager has framed the panel, leaves alone a panel that has moved.
TEST(ProgramStart, panelSitsInTheAvailableAreaAndIsPlacedAgainOnlyWhereStartUpPutIt) {
  MessageRecorder messages;
  QRect area(0, 0, 800, 560);  // a 40-pixel task bar below
  setScreenAreaHook([&area] { return area; });
  const struct {
    const char *what;
    bool dragged;
  } cases[] = {{"left where it was put", false}, {"dragged meanwhile", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    area = QRect(0, 0, 800, 560);
    auto program = std::make_unique<Program>();
    program->setReplaceDelayForTests(0);
    program->start();
    frmCtl &panel = program->controlPanel();
    EXPECT_EQ(panel.frameGeometry().bottomRight(), QPoint(799, 559));
    if (c.dragged) panel.move(40, 30);
    area = QRect(0, 0, 800, 530);  // the task bar grew before the second placement
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    if (c.dragged)
      EXPECT_EQ(panel.pos(), QPoint(40, 30));
    else
      EXPECT_EQ(panel.frameGeometry().bottomRight(), QPoint(799, 529));
  }
  setScreenAreaHook({});
}

// Start-up ends with the control panel in front and active, although the
// board is shown after it: a panel that a settings file puts where the board
// stands is not hidden behind it, and the keys go to the panel.
TEST(ProgramStart, controlPanelEndsInFrontOfTheBoard) {
  MessageRecorder messages;
  auto program = std::make_unique<Program>();
  program->start();
  frmCtl &panel = program->controlPanel();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&panel));
  EXPECT_EQ(QApplication::activeWindow(), &panel);
}

TEST(ProgramStart, closingTheBoardItselfIsRefused) {
  auto program = std::make_unique<Program>();
  program->start();
  EXPECT_FALSE(program->board().close());
  EXPECT_TRUE(program->board().isVisible());
}

}  // namespace
}  // namespace dez4::test
