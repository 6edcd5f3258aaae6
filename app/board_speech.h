#pragma once

#include <QString>
#include <array>

#include "display/values/degit_value.h"

namespace dez4 {

class Settings;

// What a screen reader hears for the board: the words for a slot and for the
// stop-name line, made from what the board shows. Needs no window.

// What a slot shows: a fare, or one of the information digits that replace
// the fare of their slot.
enum class SlotKind { Fare, StopOrder, TicketNumber, RouteNumber, DataColumn };

// Kinds of the slots 0..40 under the settings, in the board update's order:
// a later information digit wins its slot, as it does on the board.
std::array<SlotKind, 41> slotKinds(const Settings &settings);

// "整理券 5 番 230円", "整理券 12 番 表示なし" (a value that lights nothing),
// "整理券 3 番 消灯" (a blanked slot); information digits by their kind
// ("整理券 40 番 系統番号 305"). The ticket number is the label's caption
// read as a plain number, or the slot's number when the label is hidden or
// empty; a word in place of a number is read as the word ("無券 230円").
QString slotSpokenName(int slot, const QString &labelCaption, bool labelVisible, const DegitValue &value,
                       const QString &shown, SlotKind kind);

// The stop-name line as text: the whole name, never the part a scroll shows,
// behind "次は " when the prefix was drawn; empty when the line is blank.
QString stopLineSpokenText(const QString &name, bool withTsugiwa);

}  // namespace dez4
