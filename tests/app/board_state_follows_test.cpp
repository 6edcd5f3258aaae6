// The board window's model follows what its elements draw: the value and
// lit text of each slot, the lamp test and the blanking, the stop-name line's
// name and prefix; one change signal for each change, none for a write of
// what is shown.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/form1.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"

namespace dez4 {
namespace {

TEST(BoardStateFollowsTheWindow, slotsLampTestBlankingAndTheLine) {
  Form1 board;
  QSignalSpy spy(&board.state(), &BoardState::changed);
  board.Degit(5)->setValue(DegitValue(230));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(1).toULongLong(), quint64(1) << 5);
  EXPECT_EQ(board.state().slot(5).value, DegitValue(230));
  EXPECT_EQ(board.state().slot(5).text, board.Degit(5)->shownText());
  EXPECT_EQ(board.state().slot(5).mode, BoardState::SlotMode::Value);

  board.Degit(5)->setValue(DegitValue(230));
  EXPECT_EQ(spy.count(), 1);

  board.Degit(5)->ResetDegit(true);
  EXPECT_EQ(board.state().slot(5).mode, BoardState::SlotMode::LampTest);
  EXPECT_EQ(board.state().slot(5).text, QStringLiteral("888"));
  board.Degit(5)->ResetDegit(false);
  EXPECT_EQ(board.state().slot(5).mode, BoardState::SlotMode::Blank);
  EXPECT_EQ(board.state().slot(5).text, QString());

  spy.clear();
  board.ChimeiCtl()->setTsugiwaMode(1);
  board.ChimeiCtl()->SetChimei(QStringLiteral("市役所前"));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).value<BoardState::Changes>(), BoardState::Changes(BoardState::Change::Line));
  EXPECT_EQ(board.state().line().name, QStringLiteral("市役所前"));
  EXPECT_TRUE(board.state().line().withPrefix);
  board.ChimeiCtl()->setTsugiwaMode(0);
  board.ChimeiCtl()->SetChimei(QString());
  EXPECT_EQ(board.state().line().name, QString());
  EXPECT_FALSE(board.state().line().withPrefix);
}

}  // namespace
}  // namespace dez4
