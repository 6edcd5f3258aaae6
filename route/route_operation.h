#pragma once

#include <QString>
#include <vector>

#include "board/board_row.h"
#include "route/route_operation_host.h"
#include "route/route_state.h"

namespace dez4 {

class Settings;

// How a route setting ended: with the route set, or with the message that
// the operator must see (the fare loader's own, or a failure's description).
struct RouteSettingResult {
  bool routeSet = false;
  QString message;
  // The file and what is wrong with it, where the message names neither.
  QString detail;
  // The fare data file looked for, when it was not there; the message, as
  // the original's, names none.
  QString missingFareFile;
};

// The rules of driving a route: route setting, the board update for a stop
// and the stop advance. Reads the settings at the moment of use and works on
// the board through its host.
class RouteOperation {
 public:
  RouteOperation(RouteState &state, const Settings &settings, RouteOperationHost &host);

  // Route setting with the route and section texts of the entry panel used.
  // Blocks for the three-second lamp test.
  RouteSettingResult RouteSetting(const QString &routeText, const QString &sectionText);

  // Brings the board to the given 1-based row. A failure (a doubled fare
  // outside 16 bits, a column setting outside the data) ends it with a
  // FailureError before any slot is written. When another update or a
  // blanking of the board runs during its event pass, it leaves the stop
  // name to that newer one.
  void DispData(int row);

  // Tells that the board was changed outside DispData (display clear): an
  // update still waiting in its event pass then leaves the name alone.
  void noteBoardChanged() { ++boardUpdates_; }

  // One stop back (index 0) or forward (1), with the step sound and the board
  // update. Returns false, doing nothing at all, at either end of the route.
  // A failure of the sound column or the board update comes after the stop
  // has moved, as a FailureError.
  bool StepStop(int index);

  // The ticket date as month-day-year with hyphens ("03-25-2009").
  static QString systemDateText();

 private:
  // What DispData writes into the slots, in writing order.
  std::vector<BoardSlotValue> stopValues(int row) const;
  void playStepSound();
  QString ticketDateText() const;

  RouteState &state_;
  const Settings &settings_;
  RouteOperationHost &host_;
  // Counts board updates, so that an update knows whether a newer one ran
  // during its event pass.
  unsigned boardUpdates_ = 0;
};

// The section entered, read as a number and clamped: 0 (also an empty or
// non-numeric text) gives 1, 301 or more gives 300.
qint16 clampedSection(const QString &sectionText);

}  // namespace dez4
