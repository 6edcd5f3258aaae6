/*
 * Checks the fare table's numbering, in which rows and columns both start at 1: column 1 is the
 * stop name, column 2 the ticket number, and fare k sits in column k + 2. StoreFareCell writes by
 * that numbering, row() and Fare() read the values back, and a position outside the table ends in
 * a FailureError.
 */
#include "route/fare_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/failure.h"

namespace dez4 {
namespace {

TEST(FareTable, storeFareCell_followsStorageNumbering) {
  auto table = std::make_unique<FareTable>();
  StoreFareCell(*table, 1, 1, QStringLiteral("駅前"));
  StoreFareCell(*table, 1, 2, qint16(7));
  StoreFareCell(*table, 1, 3, qint16(150));
  StoreFareCell(*table, 301, 152, qint16(-1));
  // Text is converted when it goes to a number column; column 42 is fare 40.
  StoreFareCell(*table, 2, 42, QStringLiteral("3"));

  EXPECT_EQ(table->row(1).StopName, QStringLiteral("駅前"));
  EXPECT_EQ(table->row(1).TicketNo, 7);
  EXPECT_EQ(table->row(1).Fare(1), 150);
  EXPECT_EQ(table->row(301).Fare(150), -1);
  EXPECT_EQ(table->row(2).Fare(40), 3);
}

TEST(FareTable, storeFareCell_outsideTheTableFailsWithSubscriptOutOfRange) {
  // Just past each edge: rows run from 1 to 301, columns from 1 to 152.
  const struct { int row, column; } cases[] = {{0, 1}, {302, 1}, {-1, 2}, {1, 0}, {1, 153}, {301, 153}};
  auto table = std::make_unique<FareTable>();
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
    try {
      StoreFareCell(*table, c.row, c.column, qint16(5));
      FAIL() << "stored";
    } catch (const FailureError &e) {
      EXPECT_EQ(e.number(), FailureCode::SubscriptOutOfRange);
    }
  }
  // None of the refused writes may have touched a cell.
  EXPECT_EQ(*table, FareTable());
}

TEST(FareTable, storeFareCell_textThatIsNoNumberFailsForNumberColumns) {
  auto table = std::make_unique<FareTable>();
  EXPECT_THROW(StoreFareCell(*table, 1, 3, QStringLiteral("abc")), FailureError);
  // A proper number, but above 32767, the most a qint16 holds.
  EXPECT_THROW(StoreFareCell(*table, 1, 3, QStringLiteral("40000")), FailureError);
  EXPECT_EQ(table->row(1).Fare(1), 0);
}

TEST(FareTable, fareColumnOutsideOneTo150FailsWithSubscriptOutOfRange) {
  const FareRow row;
  for (int k : {0, 151, -3}) {
    try {
      (void)row.Fare(k);
      FAIL() << "read column " << k;
    } catch (const FailureError &e) {
      EXPECT_EQ(e.number(), FailureCode::SubscriptOutOfRange);
    }
  }
}

TEST(FareTable, clearFareTable_emptiesEveryRow) {
  auto table = std::make_unique<FareTable>();
  for (int r : {1, 150, 301}) {
    // Fills the name, the ticket number and the last fare, so clearing only part of a row would
    // show.
    StoreFareCell(*table, r, 1, QStringLiteral("x"));
    StoreFareCell(*table, r, 2, qint16(r));
    StoreFareCell(*table, r, 152, qint16(9));
  }
  ClearFareTable(*table);
  for (int r = 1; r <= kFareTableRows; ++r) ASSERT_TRUE(table->row(r).isEmpty()) << "row " << r;
}

}  // namespace
}  // namespace dez4
