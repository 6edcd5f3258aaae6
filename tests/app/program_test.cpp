#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/built_in_panel_picture.h"
#include "app/program.h"
#include "display/m_degit.h"
#include "platform/app_info.h"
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
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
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

TEST(ProgramStart, closingTheBoardItselfIsRefused) {
  auto program = std::make_unique<Program>();
  program->start();
  EXPECT_FALSE(program->board().close());
  EXPECT_TRUE(program->board().isVisible());
}

}  // namespace
}  // namespace dez4::test
