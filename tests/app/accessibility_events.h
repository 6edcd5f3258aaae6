#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QVariant>

#include "app/accessible_panel.h"

namespace dez4::test {

// Catches what the panel tells screen readers, in place of Qt's bridge (which
// the offscreen screen has not), while it lives: every event is kept with its
// object, its kind and, for a value change, the value.
class AccessibilityEvents {
 public:
  struct Event {
    QPointer<QObject> object;
    QAccessible::Event type;
    QVariant value;
  };

  AccessibilityEvents() {
    setReaderEventSink([this](QAccessibleEvent *event) { record(event); });
  }
  ~AccessibilityEvents() { setReaderEventSink({}); }

  // The values of the value changes told for the object, in order.
  QVariantList valuesOf(const QObject *object) const {
    QVariantList values;
    for (const Event &e : events)
      if (e.object == object && e.type == QAccessible::ValueChanged) values << e.value;
    return values;
  }
  int count(const QObject *object, QAccessible::Event type) const {
    int n = 0;
    for (const Event &e : events) n += e.object == object && e.type == type;
    return n;
  }

  QList<Event> events;

 private:
  void record(QAccessibleEvent *event) {
    QVariant value;
    if (event->type() == QAccessible::ValueChanged)
      value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
    events.append({event->object(), event->type(), value});
  }
};

}  // namespace dez4::test
