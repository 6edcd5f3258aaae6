#pragma once

#include <QString>
#include <vector>

#include "route/fare_table.h"

namespace dez4 {

// Something in the route that the board cannot show as written, at a cell of
// the document (row from 0, column in the storage numbering; 0 for the row).
struct RouteWarning {
  int row = 0;
  int column = 0;
  QString text;
};

// The warnings dez4-data build gives for these rows (found by its own CSV
// reader on the rows' CSV form, so the two never differ), and the editor's
// own: a name with half-width characters, an empty ticket number (0) before
// the last stop, a ticket number above 40 and a route of one row, which the
// board cannot set.
std::vector<RouteWarning> routeWarnings(const std::vector<FareRow> &rows);

}  // namespace dez4
