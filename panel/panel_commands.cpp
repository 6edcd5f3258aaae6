/*
 * Forwards callers' requests to the handlers the panel has bound and keeps the state they read.
 * State setters emit stateChanged only on a real change, so writing the same value back from a
 * listener starts no loop. Requests call their handler directly; only runInTurn queues.
 */
#include "panel/panel_commands.h"

#include <utility>

namespace dez4 {

PanelCommands::PanelCommands(QObject *parent) : QObject(parent) {}

void PanelCommands::runInTurn(std::function<void()> handler) {
  waitingHandlers_.append(std::move(handler));
  // A nested call returns before its handler has run; the outer call's loop takes it up.
  if (handlerRunning_) return;
  handlerRunning_ = true;
  // Clears the flag even when a handler throws; otherwise every later call would only queue.
  // Handlers still waiting then run first at the next call.
  struct Done {
    bool &running;
    ~Done() { running = false; }
  } done{handlerRunning_};
  while (!waitingHandlers_.isEmpty()) waitingHandlers_.takeFirst()();
}

void PanelCommands::bindPress(PanelAction action, std::function<void()> press) {
  presses_[size_t(action)] = std::move(press);
}

void PanelCommands::setAvailable(PanelAction action, bool available) {
  if (available_[size_t(action)] == available) return;
  available_[size_t(action)] = available;
  emit stateChanged();
}

void PanelCommands::setChecked(PanelAction action, bool checked) {
  if (checked_[size_t(action)] == checked) return;
  checked_[size_t(action)] = checked;
  emit stateChanged();
}

void PanelCommands::setTapeCaption(const QString &caption) {
  if (tapeCaption_ == caption) return;
  tapeCaption_ = caption;
  emit stateChanged();
}

void PanelCommands::setKeypad(const QString &route, const QString &section, bool onRoute) {
  if (keypadRoute_ == route && keypadSection_ == section && keypadOnRoute_ == onRoute) return;
  keypadRoute_ = route;
  keypadSection_ = section;
  keypadOnRoute_ = onRoute;
  emit stateChanged();
}

bool PanelCommands::press(PanelAction action) {
  const std::function<void()> &bound = presses_[size_t(action)];
  // Actions start unavailable, so this fails until the panel has both bound and enabled the
  // action.
  if (!available(action) || !bound) return false;
  bound();
  return true;
}

bool PanelCommands::stepStop(int index) {
  const PanelAction action = index == 1 ? PanelAction::StopForward : PanelAction::StopBack;
  // Index 2 would map to StopBack above, so the range check must stay.
  if ((index != 0 && index != 1) || !available(action) || !stopStep_) return false;
  stopStep_(index);
  return true;
}

PanelRouteResult PanelCommands::setRoute(const QString &route, const QString &section) {
  if (!routeSetting_) return {};
  return routeSetting_(route, section);
}

}  // namespace dez4
