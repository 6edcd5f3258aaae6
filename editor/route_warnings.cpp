#include "editor/route_warnings.h"

#include <algorithm>

#include "editor/route_document.h"
#include "editor/stop_name_check.h"
#include "route/fare_csv.h"

namespace dez4 {

std::vector<RouteWarning> routeWarnings(const std::vector<FareRow> &rows) {
  std::vector<RouteWarning> found;
  if (rows.empty()) return found;
  const FareCsvResult read = fareRowsFromCsv(fareRowsToCsv(rows));
  for (const FareCsvDiagnostic &w : read.warnings) {
    // Fields of the written CSV: 1 the row, 2 the name, 3 the ticket number, 4 on the fares.
    found.push_back({std::max(w.row - 1, 0), std::max(w.column - 1, 0), w.text});
  }
  for (int r = 0; r < int(rows.size()); ++r) {
    const FareRow &stop = rows[std::size_t(r)];
    const StopNameCheck check = checkStopName(stop.StopName);
    if (!check.boardWidthForm.isEmpty())
      found.push_back({r, kNameColumn,
                       QStringLiteral("停留所名「%1」の半角文字は表示器で崩れます（全角：「%2」）")
                           .arg(stop.StopName, check.boardWidthForm)});
    // The CSV form writes 0 where a ticket number was left empty; the last
    // stop issues no ticket, so 0 is right there.
    if (stop.TicketNo == 0 && r + 1 < int(rows.size()))
      found.push_back({r, kTicketColumn, QStringLiteral("整理券番号が空です（0）")});
    if (stop.TicketNo > 40)
      found.push_back(
          {r, kTicketColumn,
           QStringLiteral("整理券番号 %1 の運賃は表示器に出ません（枠は 1～40）").arg(stop.TicketNo)});
  }
  if (rows.size() == 1)
    found.push_back(
        {0, 0, QStringLiteral("1行の系統は設定できません（区間は行数より小さくなければなりません）")});
  std::stable_sort(found.begin(), found.end(), [](const RouteWarning &a, const RouteWarning &b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  return found;
}

}  // namespace dez4
