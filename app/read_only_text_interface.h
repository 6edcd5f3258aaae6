#pragma once

// The text interface of something a reader can read but not edit or select
// in: the stop-name line, the keypad's displays. A subclass says what the
// text is and where the caret stands.

#include <QAccessibleTextInterface>
#include <QRect>
#include <QString>

namespace dez4 {

class ReadOnlyTextInterface : public QAccessibleTextInterface {
 public:
  void selection(int, int *start, int *end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return caretAtEnd() ? characterCount() : 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return wholeText().mid(start, end - start); }
  int characterCount() const override { return int(wholeText().size()); }
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint &) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int *start, int *end) const override {
    *start = 0;
    *end = characterCount();
    return QString();
  }

 protected:
  virtual QString wholeText() const = 0;
  virtual bool caretAtEnd() const { return false; }
};

}  // namespace dez4
