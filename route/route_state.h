#pragma once

// The route being driven: the loaded fare table and where the bus is on it.
// One instance lives for the whole run, owned by the control panel.

#include <QString>
#include <QtGlobal>

#include "route/fare_table.h"

namespace dez4 {

struct RouteState {
  FareTable fareTable;

  // The route number exactly as entered: "" or up to five digits, leading
  // zeros kept. Set by every route setting, also one whose load fails.
  QString RouteNo;
  // The section entered, clamped to 1..300; also the first slot the board
  // update fills. Set by every route setting, also one whose load fails.
  qint16 SectionNo = 0;
  // Rows of the loaded route: 0 before the first successful route setting.
  qint16 RowCount = 0;
  // 0-based index of the stop the bus is at; the current row is CurrentStop + 1.
  qint16 CurrentStop = 0;
  // The date taken at the last successful route setting, for the ticket.
  QString TicketDate;
};

}  // namespace dez4
