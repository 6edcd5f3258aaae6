/*
 * A press passes only when enabled and unlit, so the lit lamp itself blocks repeats until
 * stopAdvanced() or switching off; both setters return early without a real change, so no signal
 * repeats.
 */
#include "stoprequest/stop_request.h"

namespace dez4 {

StopRequest::StopRequest(Reactions reactions, QObject *parent)
    : QObject(parent), reactions_(std::move(reactions)) {}

void StopRequest::setEnabled(bool enabled) {
  // litChanged goes out here, before enabled_ changes.
  if (!enabled) setLit(false);
  if (enabled == enabled_) return;
  enabled_ = enabled;
  emit enabledChanged(enabled);
}

bool StopRequest::request() {
  if (!enabled_ || lit_) return false;
  // The lamp first: it is what the passenger waits to see.
  setLit(true);
  if (reactions_.chime) reactions_.chime();
  if (reactions_.announce) reactions_.announce();
  return true;
}

void StopRequest::stopAdvanced() { setLit(false); }

void StopRequest::setLit(bool lit) {
  if (lit == lit_) return;
  lit_ = lit;
  emit litChanged(lit);
}

}  // namespace dez4
