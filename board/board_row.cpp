/*
 * Works out what one route row writes to the board, touching no board itself. Fares come first,
 * from the section's slot to the last, followed by the information digits that are switched on.
 * The result is an ordered list that may name a slot twice, so it must be applied front to back
 * for the later value to win. A failure leaves the caller with no partial list.
 */
#include "board/board_row.h"

#include <algorithm>
#include <limits>

#include "board/board_state.h"
#include "platform/failure.h"
#include "settings/settings.h"

namespace dez4 {

namespace {

constexpr int kDataColumns = 150;

// Narrows a doubled fare without wrapping: 20000 doubled is 40000, above 32767, so it raises
// Overflow.
qint16 checkedInt16(int value) {
  if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
    raiseFailure(FailureCode::Overflow);
  return qint16(value);
}

// The slot a slot setting names: position p is slot p + 1, so "nothing
// selected" (-1) writes into the hidden spare digit 0.
int slotOf(int listPosition) {
  const int slot = listPosition + 1;
  if (slot < 0 || slot > BoardState::kSlotCount) raiseFailure(FailureCode::SubscriptOutOfRange);
  return slot;
}

// Columns count from 1, so column 1 reads fares[0]. A span shorter than the column asked for fails
// here instead of being read past its end.
qint16 fareOf(const BoardRowInput &input, int column) {
  if (column < 1 || column > kDataColumns || std::size_t(column) > input.fares.size())
    raiseFailure(FailureCode::SubscriptOutOfRange);
  return input.fares[std::size_t(column - 1)];
}

InfoDigit infoDigit(const Settings &settings, const QString &on, const QString &slot) {
  return {settings.isChecked(on), settings.listIndex(slot)};
}

}  // namespace

InfoDigits InfoDigits::fromSettings(const Settings &settings) {
  InfoDigits info;
  info.stopOrder = infoDigit(settings, QStringLiteral("InfoStopOrderOn"), QStringLiteral("InfoStopOrderSlot"));
  info.stopOrderFromZero = settings.isChecked(QStringLiteral("InfoStopOrderFromZero"));
  info.ticketNumber =
      infoDigit(settings, QStringLiteral("InfoTicketNumberOn"), QStringLiteral("InfoTicketNumberSlot"));
  info.routeNumber = infoDigit(settings, QStringLiteral("InfoRouteNumberOn"), QStringLiteral("InfoRouteNumberSlot"));
  info.column = infoDigit(settings, QStringLiteral("InfoColumnOn"), QStringLiteral("InfoColumnSlot"));
  info.columnPosition = settings.listIndex(QStringLiteral("InfoColumnIndex"));
  return info;
}

std::vector<BoardSlotValue> boardRowValues(const BoardRowInput &input) {
  std::vector<BoardSlotValue> values;

  // Fares: slots below the section keep what they show.
  for (int slot = std::max(input.section, 1); slot <= BoardState::kSlotCount; ++slot) {
    // Slot and data column share a number: with section 3, slot 3 takes fares[2] and slots 1 and 2
    // get no entry.
    int fare = fareOf(input, slot);
    // Doubling -1 would give -2, which no longer reads as the "no fare" marker.
    if (input.lateNight && fare != -1) fare = checkedInt16(fare * 2);
    values.push_back({slot, DegitValue(qint16(fare))});
  }

  // Information digits replace fares, and a later one an earlier one.
  const InfoDigits &info = input.info;
  if (info.stopOrder.on) {
    const int order = info.stopOrderFromZero ? input.row - 1 : input.row;
    values.push_back({slotOf(info.stopOrder.slotPosition), DegitValue(order)});
  }
  if (info.ticketNumber.on)
    values.push_back({slotOf(info.ticketNumber.slotPosition), DegitValue(input.ticketNumber)});
  if (info.routeNumber.on) values.push_back({slotOf(info.routeNumber.slotPosition), DegitValue(input.routeNumber)});
  if (info.column.on) {
    // Read straight from the row, so this digit is not doubled at late night. A position of -1
    // asks for column 0 and fails.
    const qint16 value = fareOf(input, info.columnPosition + 1);
    values.push_back({slotOf(info.column.slotPosition), DegitValue(value)});
  }
  return values;
}

}  // namespace dez4
