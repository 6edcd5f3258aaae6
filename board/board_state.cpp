/*
 * Holds the board's contents and reports differences. Each setter drops a write equal to what is
 * held; others are stored first and then passed to note, which emits at once or, inside an update,
 * collects the change until the outermost endUpdate.
 */
#include "board/board_state.h"

#include <QStringList>
#include <utility>

#include "platform/failure.h"

namespace dez4 {

namespace {
void checkSlot(int slot) {
  if (slot < 0 || slot > BoardState::kSlotCount) raiseFailure(FailureCode::SubscriptOutOfRange);
}
}  // namespace

BoardState::BoardState(QObject *parent) : QObject(parent) {}

const BoardState::Slot &BoardState::slot(int slot) const {
  checkSlot(slot);
  return slots_[std::size_t(slot)];
}

void BoardState::setSlot(int slot, const Slot &shows) {
  checkSlot(slot);
  Slot &s = slots_[std::size_t(slot)];
  if (s == shows) return;
  s = shows;
  // The one is widened before the shift because slots reach 40, past the width of a 32-bit int.
  note(Change::Slots, quint64(1) << slot);
}

void BoardState::setSlotValue(int slot, const DegitValue &value, const QString &text) {
  // Works on a copy, so the label survives and setSlot can still compare old with new.
  Slot shows = this->slot(slot);
  shows.mode = SlotMode::Value;
  shows.value = value;
  shows.text = text;
  setSlot(slot, shows);
}

void BoardState::setSlotLabel(int slot, const QString &label) {
  Slot shows = this->slot(slot);
  shows.label = label;
  setSlot(slot, shows);
}

QStringList BoardState::slotTexts() const {
  QStringList texts;
  for (int slot = 1; slot <= kSlotCount; ++slot) texts << slots_[std::size_t(slot)].text;
  return texts;
}

void BoardState::setLine(const Line &line) {
  if (line_ == line) return;
  line_ = line;
  note(Change::Line);
}

void BoardState::setStopRequestLamp(bool lit) {
  if (lamp_ == lit) return;
  lamp_ = lit;
  note(Change::Lamp);
}

void BoardState::setLooks(const Looks &looks) {
  if (looks_ == looks) return;
  looks_ = looks;
  note(Change::Looks);
}

void BoardState::endUpdate() {
  // An end without a begin is ignored, and an inner end only lowers the depth: from 2 to 1 nothing
  // is emitted.
  if (updating_ == 0 || --updating_ > 0) return;
  if (!pending_) return;
  // Emptied before the signal, so an update begun by a receiver does not report these changes
  // again.
  const Changes what = std::exchange(pending_, {});
  const quint64 slotMask = std::exchange(pendingSlots_, 0);
  emit changed(what, slotMask);
}

void BoardState::note(Changes what, quint64 slotMask) {
  if (updating_ > 0) {
    pending_ |= what;
    pendingSlots_ |= slotMask;
    return;
  }
  emit changed(what, slotMask);
}

}  // namespace dez4
