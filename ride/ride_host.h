#pragma once

// What the ride driver works on: the control panel as a driver at its buttons
// sees it. The control panel's ride adapter implements it over the real
// windows; the driver's rules only see this interface, and the tests give it
// a recording fake.

#include <QString>
#include <functional>

namespace dez4 {

class RideHost {
 public:
  virtual ~RideHost() = default;

  // Runs an action in the control panel's turn: at once, or after the
  // handler running now and the presses waiting before it.
  virtual void runInTurn(std::function<void()> action) = 0;

  // Route setting as the keypad does it: the route at section 1, with the
  // route-setting sound and the lamp test. Returns the message the operator
  // must see when the route could not be set, "" when it was set.
  virtual QString setRoute(const QString &route) = 0;

  // The stop the bus is at (0-based, CurrentStop) and the route's rows.
  virtual int currentStop() const = 0;
  virtual int rowCount() const = 0;

  // Whether "送り" speaks: broadcast data loaded and speech available
  // (音合使用可).
  virtual bool tapeUsable() const = 0;
  // The announcement position, the entries loaded, and whether entry n
  // (1-based) steps the board.
  virtual int tapePos() const = 0;
  virtual int tapeCount() const = 0;
  virtual bool tapeEntryLinked(int n) const = 0;
  // Whether entry n is an approach line (「まもなく、〇〇です。」, link flag 2):
  // spoken by the ride only as the bus nears its stop, passed silently else.
  virtual bool tapeEntryApproach(int) const { return false; }

  // The panel's own actions.
  virtual void pressTapeNext() = 0;     // 送り
  virtual void pressStopForward() = 0;  // データ送り
  // The announcement position one entry on without speaking it, as 送り
  // would leave it: a linked entry steps the board. For stops the ride
  // passes without announcing them.
  virtual void skipTapeNext() = 0;

  // Whether an announcement is sounding now: its pre-announcement sound,
  // or its line being spoken.
  virtual bool announcing() const = 0;
  // Calls ended once when the announcement being spoken has ended (at once
  // when none is); replaces a call asked for before, and an empty function
  // asks for none.
  virtual void whenAnnouncementEnds(std::function<void()> ended) = 0;

  // Calls pressed whenever the operator presses one of the panel's buttons
  // by hand (the ride then hands the bus back); an empty function asks for
  // none. A host without hands of its own never calls it.
  virtual void setOperatorPressHandler(std::function<void()> /*pressed*/) {}
};

}  // namespace dez4
