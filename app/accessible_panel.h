#pragma once

// The control panel and the options dialog for screen readers. Most of their
// controls read well with Qt's own interfaces once they carry their captions
// as names; these are the ones that do not:
// - a digit list is read as a spin box whose value is the digit in view
//   (Qt would read ten list items, of which one is seen);
// - a slider runs from its largest value at the left, so the scroll bar
//   inside holds the negated value; it is read with the value it shows;
// - a keypad display is read as a text, its name and the digits typed;
// - the options dialog's page buttons are read as tabs in a tab list, the
//   page in front as the selected one.
// They are made by the factory the board's interfaces are made by (see
// accessible_board.h), which hands on to panelAccessibleInterface.

#include <functional>

class QAccessibleEvent;
class QAccessibleInterface;
class QObject;

namespace dez4 {

// The interface for one of the objects above, or null for any other.
QAccessibleInterface *panelAccessibleInterface(QObject *object);

// Tells screen readers of a change made by the panel's own controls (a
// digit turned, a digit typed): to Qt's accessibility, or to the sink a test
// set in its place (an empty one puts Qt's back).
void tellReaders(QAccessibleEvent *event);
void setReaderEventSink(std::function<void(QAccessibleEvent *)> sink);

}  // namespace dez4
