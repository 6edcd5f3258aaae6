#pragma once

// The control panel's operator actions as calls, and the state a caller may
// read: which actions are available (a disabled button cannot be pressed),
// which switches are on, the route set and the stop, the keypad's displays
// and the announcement group's caption. Every caller outside the panel
// (operator page, automatic ride, stop request) goes through it and never
// reads or clicks a widget.
//
// It also holds the panel's turn (runInTurn): a press that comes while
// another handler is still running (a click handled in the lamp test's or a
// synchronous sound's event pass) runs after that one has ended, in the
// order the presses came, so none is lost and none is applied over a
// half-updated board.

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "panel/panel_action.h"

namespace dez4 {

// The route as the panel has it set.
struct PanelRoute {
  QString routeNo;
  int sectionNo = 0;
  int rowCount = 0;  // 0 while no route is set
  int currentStop = 0;
};

// The outcome of a route setting asked for by a caller.
struct PanelRouteResult {
  bool routeSet = false;
  QString message;  // the message the panel would show, empty for none
  QString detail;   // which file, and where it ended
};

class PanelCommands : public QObject {
  Q_OBJECT

 public:
  explicit PanelCommands(QObject *parent = nullptr);

  // Runs a handler in the panel's turn: at once, or after the one running.
  void runInTurn(std::function<void()> handler);
  bool handlerRunning() const { return handlerRunning_; }

  // --- what the panel binds --------------------------------------------
  // The press of an action as the operator's click of its button does it.
  void bindPress(PanelAction action, std::function<void()> press);
  // The stop buttons' handler, run as the automatic ride steps (not an
  // operator's press).
  void bindStopStep(std::function<void(int index)> step) { stopStep_ = std::move(step); }
  // Route setting as the keypad's リセット does it, with the message handed back.
  void bindRouteSetting(std::function<PanelRouteResult(const QString &, const QString &)> setting) {
    routeSetting_ = std::move(setting);
  }
  void bindRouteReader(std::function<PanelRoute()> reader) { routeReader_ = std::move(reader); }
  void setAvailable(PanelAction action, bool available);
  void setChecked(PanelAction action, bool checked);
  void setTapeCaption(const QString &caption);
  // The keypad's displays and whether its digits go to the route (系統).
  void setKeypad(const QString &route, const QString &section, bool onRoute);
  // The panel tells each press of its buttons, after the button's handler.
  void notePressed(PanelAction action) { emit pressed(action); }
  void noteStopAdvanced() { emit stopAdvanced(); }

  // --- what callers use ----------------------------------------------------
  // Presses the action's button: false, and nothing done, while unavailable.
  bool press(PanelAction action);
  // One stop on (index 1) or back (0) as データ送り/戻し does it, without
  // counting as the operator's press; false while unavailable.
  bool stepStop(int index);
  PanelRouteResult setRoute(const QString &route, const QString &section);

  bool available(PanelAction action) const { return available_[size_t(action)]; }
  bool checked(PanelAction action) const { return checked_[size_t(action)]; }
  QString tapeCaption() const { return tapeCaption_; }
  QString keypadRoute() const { return keypadRoute_; }
  QString keypadSection() const { return keypadSection_; }
  bool keypadOnRoute() const { return keypadOnRoute_; }
  PanelRoute route() const { return routeReader_ ? routeReader_() : PanelRoute{}; }

 signals:
  // A button of the panel was pressed (by hand, key, page or reader).
  void pressed(PanelAction action);
  // The bus moved on to the next stop: "データ送り", a linked "送り" or the
  // automatic ride's press of it.
  void stopAdvanced();
  // Any of the state above changed.
  void stateChanged();

 private:
  bool handlerRunning_ = false;
  QList<std::function<void()>> waitingHandlers_;
  std::array<std::function<void()>, kPanelActionCount> presses_{};
  std::array<bool, kPanelActionCount> available_{};
  std::array<bool, kPanelActionCount> checked_{};
  std::function<void(int)> stopStep_;
  std::function<PanelRouteResult(const QString &, const QString &)> routeSetting_;
  std::function<PanelRoute()> routeReader_;
  QString tapeCaption_;
  QString keypadRoute_;
  QString keypadSection_;
  bool keypadOnRoute_ = false;
};

}  // namespace dez4
