#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

namespace dez4 {

constexpr int kFareTableRows = 301;
constexpr int kFareColumns = 150;
// Storage numbering of StoreFareCell: 1 = StopName, 2 = TicketNo, 3..152 = Fare(1..150).
constexpr int kFareStorageColumns = kFareColumns + 2;

// One stop of the loaded route.
class FareRow {
 public:
  QString StopName;
  qint16 TicketNo = 0;

  // Data column k, 1 to 150; any other k is a subscript-out-of-range failure.
  qint16 Fare(int k) const {
    checkColumn(k);
    return fares_[std::size_t(k - 1)];
  }
  void setFare(int k, qint16 value) {
    checkColumn(k);
    fares_[std::size_t(k - 1)] = value;
  }
  // Fare(1) to Fare(150) at positions 0 to 149, for filling a whole row at once.
  std::array<qint16, kFareColumns> &fares() { return fares_; }
  const std::array<qint16, kFareColumns> &fares() const { return fares_; }
  bool isEmpty() const;

  bool operator==(const FareRow &) const = default;

 private:
  static void checkColumn(int k);

  std::array<qint16, kFareColumns> fares_{};
};

// The fares of the route being driven: rows 1 to 301, empty at start.
class FareTable {
 public:
  // Row r, 1 to 301; any other r is a subscript-out-of-range failure.
  const FareRow &row(int r) const;
  FareRow &row(int r);

  bool operator==(const FareTable &) const = default;

 private:
  std::array<FareRow, kFareTableRows> rows_{};
};

// Stores one cell by the storage numbering. Out-of-range rows or columns are a
// subscript-out-of-range failure. A text for a number column must read as a
// signed 16-bit number (type mismatch or overflow otherwise); a number stored
// in column 1 becomes its decimal text.
void StoreFareCell(FareTable &table, int row, int column, const QString &value);
void StoreFareCell(FareTable &table, int row, int column, qint16 value);

// Every row back to an empty name, ticket number 0 and all fares 0.
void ClearFareTable(FareTable &table);

}  // namespace dez4
