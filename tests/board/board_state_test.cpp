// The board model's one change signal: it says what changed and which slots,
// stays silent when a write changes nothing, and tells a batch of changes once.
#include "board/board_state.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/failure.h"

namespace dez4 {
namespace {

class BoardStateTest : public ::testing::Test {
 protected:
  BoardState::Changes what(int i) const { return spy.at(i).at(0).value<BoardState::Changes>(); }
  quint64 slotMask(int i) const { return spy.at(i).at(1).toULongLong(); }

  BoardState board;
  QSignalSpy spy{&board, &BoardState::changed};
};

TEST_F(BoardStateTest, eachKindOfChangeIsToldWithItsFlag) {
  board.setSlotValue(7, DegitValue(120), QStringLiteral(" 120"));
  board.setLine({QStringLiteral("市役所前"), true, QStringLiteral("City Hall")});
  board.setStopRequestLamp(true);
  BoardState::Looks looks;
  looks.backlight = 2;
  board.setLooks(looks);
  ASSERT_EQ(spy.count(), 4);
  EXPECT_EQ(what(0), BoardState::Changes(BoardState::Change::Slots));
  EXPECT_EQ(slotMask(0), quint64(1) << 7);
  EXPECT_EQ(what(1), BoardState::Changes(BoardState::Change::Line));
  EXPECT_EQ(what(2), BoardState::Changes(BoardState::Change::Lamp));
  EXPECT_EQ(what(3), BoardState::Changes(BoardState::Change::Looks));
  EXPECT_EQ(board.slot(7).text, QStringLiteral(" 120"));
  EXPECT_EQ(board.line().secondName, QStringLiteral("City Hall"));
  EXPECT_TRUE(board.stopRequestLamp());
  EXPECT_EQ(board.looks().backlight, 2);
}

// A view that waits on the signal must not wake for a write of what is shown.
TEST_F(BoardStateTest, writingWhatIsShownTellsNothing) {
  board.setSlotValue(1, DegitValue(5), QStringLiteral("   5"));
  board.setSlotLabel(1, QStringLiteral("1"));
  spy.clear();
  board.setSlotValue(1, DegitValue(5), QStringLiteral("   5"));
  board.setSlotLabel(1, QStringLiteral("1"));
  board.setLine({});
  board.setStopRequestLamp(false);
  board.setLooks({});
  EXPECT_EQ(spy.count(), 0);
  // The same text from another value is another value.
  board.setSlotValue(1, DegitValue(QStringLiteral("5")), QStringLiteral("   5"));
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(BoardStateTest, aBatchIsToldOnceAtItsOutermostEnd_withEverySlot) {
  board.beginUpdate();
  board.beginUpdate();
  board.setSlotValue(0, DegitValue(1), QStringLiteral("1"));
  board.setSlotValue(40, DegitValue(2), QStringLiteral("2"));
  board.setStopRequestLamp(true);
  board.endUpdate();
  EXPECT_EQ(spy.count(), 0);
  board.endUpdate();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(what(0), BoardState::Change::Slots | BoardState::Change::Lamp);
  EXPECT_EQ(slotMask(0), (quint64(1) << 40) | 1);
  // A batch that changed nothing tells nothing; an end without a begin is harmless.
  board.beginUpdate();
  board.setStopRequestLamp(true);
  board.endUpdate();
  board.endUpdate();
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(BoardStateTest, aSlotOutsideTheBoardIsSubscriptOutOfRange) {
  for (int slot : {-1, 41}) {
    try {
      board.setSlotLabel(slot, QStringLiteral("x"));
      ADD_FAILURE() << "slot " << slot;
    } catch (const FailureError &e) {
      EXPECT_EQ(e.number(), FailureCode::SubscriptOutOfRange);
    }
  }
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(board.slotTexts().size(), BoardState::kSlotCount);
}

}  // namespace
}  // namespace dez4
