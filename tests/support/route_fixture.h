#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "route/fare_table.h"

namespace dez4::test {

// Rows of a route named "停留所1", "停留所2", ..., ticket number r for row r,
// and Fare(k) given by the function (row, column) -> value.
std::vector<FareRow> makeRoute(int rows, const std::function<qint16(int row, int column)> &fare);

// Writes the rows as a fare data file; returns its path.
QString writeFareFile(const QString &folder, const QString &fileName, const std::vector<FareRow> &rows);

}  // namespace dez4::test
