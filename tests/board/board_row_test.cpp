// What a row of a route shows on the board: fares from the section, the
// late-night doubling (the -1 marker kept), the information digits in their
// order, and the failures that leave the board alone.
#include "board/board_row.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/failure.h"
#include "settings/settings.h"

namespace dez4 {
namespace {

// Fare(k) = 10 k, with the -1 "no fare" marker in column 3.
std::array<qint16, 150> someFares() {
  // Columns count from 1 and the array from 0: column k is at index k - 1, so column 3 is fares[2]
  // and column 150, the last, is 1500.
  std::array<qint16, 150> fares{};
  for (int k = 1; k <= 150; ++k) fares[std::size_t(k - 1)] = qint16(10 * k);
  fares[2] = -1;
  return fares;
}

// Text values get an apostrophe in front, so the text 0012 prints as '0012 and cannot pass for a
// number.
QStringList written(const std::vector<BoardSlotValue> &values) {
  QStringList lines;
  for (const BoardSlotValue &v : values)
    lines << QStringLiteral("%1=%2%3").arg(v.slot).arg(v.value.isText() ? QStringLiteral("'") : QString(),
                                                       v.value.toText());
  return lines;
}

// firstWrites is compared with the start of the list only, while writes is its full length.
struct FareCase {
  const char *name;
  int section;
  bool lateNight;
  QStringList firstWrites;
  int writes;
};

class BoardRowFareTest : public ::testing::TestWithParam<FareCase> {};

// Slots below the section get no value and the rest show the fare of their own number, so the
// count is 41 minus the section: 38 for section 3, 1 for section 40, 0 for 41.
TEST_P(BoardRowFareTest, faresFromTheSection) {
  const FareCase &c = GetParam();
  const auto fares = someFares();
  BoardRowInput input;
  input.fares = fares;
  input.section = c.section;
  input.lateNight = c.lateNight;
  const QStringList lines = written(boardRowValues(input));
  ASSERT_EQ(lines.size(), c.writes);
  EXPECT_EQ(lines.mid(0, c.firstWrites.size()), c.firstWrites);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardRowFareTest,
    ::testing::Values(FareCase{"fromSlotOne", 1, false, {"1=10", "2=20", "3=-1", "4=40"}, 40},
                      FareCase{"lateNightDoublesButNotTheMarker", 1, true, {"1=20", "2=40", "3=-1", "4=80"}, 40},
                      FareCase{"sectionThreeLeavesTwoSlots", 3, false, {"3=-1", "4=40"}, 38},
                      FareCase{"sectionForty", 40, true, {"40=800"}, 1},
                      FareCase{"sectionBeyondTheBoardWritesNothing", 41, false, {}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BoardRowTest, aDoubledFareOutside16Bits_isAnOverflowBeforeAnyValue) {
  auto fares = someFares();
  // Twice 16384 is 32768, one more than a qint16 holds. The fare belongs to slot 40, the last one,
  // and still the call fails as a whole instead of returning the 39 values before it.
  fares[39] = 16384;
  BoardRowInput input;
  input.fares = fares;
  input.lateNight = true;
  try {
    boardRowValues(input);
    FAIL() << "no failure";
  } catch (const FailureError &e) {
    EXPECT_EQ(e.number(), FailureCode::Overflow);
  }
  input.lateNight = false;
  EXPECT_EQ(boardRowValues(input)[39].value, DegitValue(qint16(16384)));
}

TEST(BoardRowTest, informationDigitsFollowTheFares_inTheirOrder_laterOverEarlier) {
  const auto fares = someFares();
  BoardRowInput input;
  input.fares = fares;
  input.row = 7;
  input.ticketNumber = 77;
  input.routeNumber = QStringLiteral("0012");
  input.section = 40;
  input.lateNight = true;
  // A position counts from 0 and becomes slot position + 1: 4 gives slot 5, 39 gives slot 40 and
  // -1 gives slot 0. Stop order and ticket number share slot 5, and both stay in the list; the
  // later one wins when the list is written in order.
  input.info.stopOrder = {true, 4};
  input.info.ticketNumber = {true, 4};
  input.info.routeNumber = {true, 39};
  input.info.column = {true, -1};
  // Index 149 is column 150, fare 1500; late night would make it 3000 if it were doubled.
  input.info.columnPosition = 149;
  // The column digit is not doubled; "nothing chosen" is the spare slot 0.
  EXPECT_EQ(written(boardRowValues(input)), (QStringList{"40=800", "5=7", "5=77", "40='0012", "0=1500"}));
  input.info.stopOrderFromZero = true;
  EXPECT_EQ(written(boardRowValues(input)).value(1), QStringLiteral("5=6"));
}

TEST(BoardRowTest, aSlotOrColumnOutsideTheBoardOrData_isSubscriptOutOfRange) {
  const auto fares = someFares();
  const auto failureOf = [&](const InfoDigits &info) {
    BoardRowInput input;
    input.fares = fares;
    input.info = info;
    try {
      boardRowValues(input);
    } catch (const FailureError &e) {
      return e.number();
    }
    // 0 stands for a call that did not fail.
    return 0;
  };
  InfoDigits slotBeyond;
  // Position 40 would be slot 41, and -2 below would be slot -1; both lie outside 0 to 40.
  slotBeyond.ticketNumber = {true, 40};
  EXPECT_EQ(failureOf(slotBeyond), FailureCode::SubscriptOutOfRange);
  InfoDigits slotBelow;
  slotBelow.routeNumber = {true, -2};
  EXPECT_EQ(failureOf(slotBelow), FailureCode::SubscriptOutOfRange);
  InfoDigits columnBeyond;
  // Position 0 is the valid slot 1, so the column alone decides the outcome.
  columnBeyond.column = {true, 0};
  columnBeyond.columnPosition = 150;
  EXPECT_EQ(failureOf(columnBeyond), FailureCode::SubscriptOutOfRange);
  columnBeyond.columnPosition = 149;
  EXPECT_EQ(failureOf(columnBeyond), 0);
}

TEST(BoardRowTest, infoDigitsAreReadFromTheSettings) {
  Settings settings;
  settings.setChecked(QStringLiteral("InfoStopOrderOn"), true);
  settings.setChecked(QStringLiteral("InfoStopOrderFromZero"), true);
  settings.setListIndex(QStringLiteral("InfoStopOrderSlot"), 3);
  settings.setChecked(QStringLiteral("InfoColumnOn"), true);
  settings.setListIndex(QStringLiteral("InfoColumnSlot"), 6);
  settings.setListIndex(QStringLiteral("InfoColumnIndex"), 8);
  const InfoDigits info = InfoDigits::fromSettings(settings);
  EXPECT_TRUE(info.stopOrder.on);
  // The list index is stored unchanged; boardRowValues() adds the 1 that makes it a slot.
  EXPECT_EQ(info.stopOrder.slotPosition, 3);
  EXPECT_TRUE(info.stopOrderFromZero);
  EXPECT_FALSE(info.ticketNumber.on);
  EXPECT_FALSE(info.routeNumber.on);
  EXPECT_TRUE(info.column.on);
  EXPECT_EQ(info.column.slotPosition, 6);
  EXPECT_EQ(info.columnPosition, 8);
}

}  // namespace
}  // namespace dez4
