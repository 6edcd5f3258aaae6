#include "app/keypad_display.h"

#include <QAccessible>

#include "app/accessible_panel.h"

namespace dez4 {

void KeypadDisplay::setDigits(const QString &digits) {
  if (digits == text()) return;
  setText(digits);
  QAccessibleValueChangeEvent valueEvent(this, digits);
  tellReaders(&valueEvent);
  // The name carries the digits too, for readers that only read names.
  QAccessibleEvent nameEvent(this, QAccessible::NameChanged);
  tellReaders(&nameEvent);
}

}  // namespace dez4
