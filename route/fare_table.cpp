/*
 * Guards row and column subscripts of the fare table and converts cell values on their way in.
 * Text for a number column is parsed first, then handed to the numeric overload, which does the
 * write, so a refused value leaves the table unchanged.
 */
#include "route/fare_table.h"

#include "platform/failure.h"

namespace dez4 {

namespace {

void checkCell(int row, int column) {
  if (row < 1 || row > kFareTableRows || column < 1 || column > kFareStorageColumns)
    raiseFailure(FailureCode::SubscriptOutOfRange);
}

}  // namespace

void FareRow::checkColumn(int k) {
  if (k < 1 || k > kFareColumns) raiseFailure(FailureCode::SubscriptOutOfRange);
}

// Compares name, ticket number and all 150 fares with a default row, so a lone fare of -1 makes
// the row non-empty.
bool FareRow::isEmpty() const { return *this == FareRow(); }

const FareRow &FareTable::row(int r) const {
  if (r < 1 || r > kFareTableRows) raiseFailure(FailureCode::SubscriptOutOfRange);
  return rows_[std::size_t(r - 1)];
}

FareRow &FareTable::row(int r) {
  if (r < 1 || r > kFareTableRows) raiseFailure(FailureCode::SubscriptOutOfRange);
  return rows_[std::size_t(r - 1)];
}

void StoreFareCell(FareTable &table, int row, int column, const QString &value) {
  checkCell(row, column);
  if (column == 1) {
    table.row(row).StopName = value;
    return;
  }
  // Blanks around the digits are accepted, but empty text is a type mismatch, not 0. So is a
  // number too long for 64 bits, while 40000 parses and then overflows.
  bool ok = false;
  const qlonglong number = value.trimmed().toLongLong(&ok);
  if (!ok) raiseFailure(FailureCode::TypeMismatch);
  if (number < -32768 || number > 32767) raiseFailure(FailureCode::Overflow);
  StoreFareCell(table, row, column, qint16(number));
}

void StoreFareCell(FareTable &table, int row, int column, qint16 value) {
  checkCell(row, column);
  FareRow &target = table.row(row);
  // Column 152 passes checkCell and becomes setFare(150).
  if (column == 1)
    target.StopName = QString::number(value);
  else if (column == 2)
    target.TicketNo = value;
  else
    target.setFare(column - 2, value);
}

void ClearFareTable(FareTable &table) {
  for (int r = 1; r <= kFareTableRows; ++r) table.row(r) = FareRow();
}

}  // namespace dez4
