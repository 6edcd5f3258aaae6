#pragma once

// What the fare board shows, without a window: per slot (1 to 40, and the
// hidden spare 0) the text its digit element lights and the label over it;
// the stop-name line's name, prefix style and second (English) name; the
// stop-request lamp; and the looks the board draws with. The route operation
// writes it and every view (the board window, the accessibility names, the
// browser board) reads it. One signal tells what changed, and only when
// something did: a view that waits on it wakes for nothing else.

#include <QFlags>
#include <QObject>
#include <QString>
#include <array>

#include "display/values/degit_value.h"
#include "platform/ole_color.h"

namespace dez4 {

class BoardState : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSlotCount = 40;

  enum class Change { Slots = 0x1, Line = 0x2, Lamp = 0x4, Looks = 0x8 };
  Q_DECLARE_FLAGS(Changes, Change)
  Q_FLAG(Changes)

  // What a digit element shows: a value (a fare or an information digit),
  // nothing (blanked) or every cell lit (lamp test).
  enum class SlotMode { Value, Blank, LampTest };
  struct Slot {
    SlotMode mode = SlotMode::Value;
    DegitValue value;
    // The characters the element lights, right-aligned in its cells.
    QString text;
    // The ticket-number label over the slot, as its owner sets it.
    QString label;
    bool operator==(const Slot &) const = default;
  };

  struct Line {
    QString name;
    // Whether the name is drawn behind the prefix "次は".
    bool withPrefix = false;
    QString secondName;
    bool operator==(const Line &) const = default;
  };

  struct DigitColors {
    OleColor back = 0x808080;
    OleColor unlit = 0x969696;
    OleColor lit = 0x72D2F8;
    bool operator==(const DigitColors &) const = default;
  };
  struct Looks {
    // Slot 0..40's colours.
    std::array<DigitColors, kSlotCount + 1> digits{};
    // The backlight state of the board picture.
    int backlight = 0;
    bool operator==(const Looks &) const = default;
  };

  explicit BoardState(QObject *parent = nullptr);

  // Slot 0..40; any other slot is a subscript-out-of-range failure.
  const Slot &slot(int slot) const;
  void setSlot(int slot, const Slot &shows);
  // A value and the text it lights, the label kept.
  void setSlotValue(int slot, const DegitValue &value, const QString &text);
  void setSlotLabel(int slot, const QString &label);
  // The slots' texts 1..40, for comparing whole boards.
  QStringList slotTexts() const;

  const Line &line() const { return line_; }
  void setLine(const Line &line);

  bool stopRequestLamp() const { return lamp_; }
  void setStopRequestLamp(bool lit);

  const Looks &looks() const { return looks_; }
  void setLooks(const Looks &looks);

  // Changes between begin and end are told once, at the outermost end.
  void beginUpdate() { ++updating_; }
  void endUpdate();

 signals:
  // What changed; slotMask has bit n set for slot n (0..40) when Slots is in it.
  void changed(dez4::BoardState::Changes what, quint64 slotMask);

 private:
  void note(Changes what, quint64 slotMask = 0);

  std::array<Slot, kSlotCount + 1> slots_{};
  Line line_;
  bool lamp_ = false;
  Looks looks_;
  int updating_ = 0;
  Changes pending_;
  quint64 pendingSlots_ = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BoardState::Changes)

}  // namespace dez4
