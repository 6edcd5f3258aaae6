#include "app/board_speech.h"

#include "settings/settings.h"

namespace dez4 {

namespace {

// A list position of a slot setting as a slot; anything outside the board
// writes into the hidden spare (or fails), so no visible slot changes kind.
int slotOfPosition(int position) {
  const int slot = position + 1;
  return slot >= 1 && slot <= 40 ? slot : 0;
}

QString kindWord(SlotKind kind) {
  switch (kind) {
    case SlotKind::StopOrder:
      return QStringLiteral("停留所番号");
    case SlotKind::TicketNumber:
      return QStringLiteral("整理券番号");
    case SlotKind::RouteNumber:
      return QStringLiteral("系統番号");
    case SlotKind::DataColumn:
      return QStringLiteral("データ");
    case SlotKind::Fare:
      break;
  }
  return QString();
}

// A blanked slot holds an empty or all-blank text (display clear, start-up,
// the settings file's " ").
bool isBlanked(const DegitValue &value) { return value.isText() && value.toText().trimmed().isEmpty(); }

QString valueWords(const DegitValue &value, const QString &shown, SlotKind kind) {
  if (isBlanked(value)) return QStringLiteral("消灯");
  const QString lit = shown.trimmed();
  if (lit.isEmpty()) return QStringLiteral("表示なし");
  if (kind != SlotKind::Fare) return kindWord(kind) + QLatin1Char(' ') + lit;
  // Only a number the fare data wrote is money: the lamp test's "888" and
  // the marker -1 are read as they are lit.
  bool digitsOnly = value.isNumber();
  for (QChar c : lit) digitsOnly = digitsOnly && c.isDigit();
  if (digitsOnly) return QString::number(lit.toLongLong()) + QStringLiteral("円");
  return lit;
}

}  // namespace

std::array<SlotKind, 41> slotKinds(const Settings &settings) {
  std::array<SlotKind, 41> kinds;
  kinds.fill(SlotKind::Fare);
  const auto mark = [&](const char *on, const char *slot, SlotKind kind) {
    if (settings.isChecked(QString::fromLatin1(on)))
      kinds[size_t(slotOfPosition(settings.listIndex(QString::fromLatin1(slot))))] = kind;
  };
  mark("InfoStopOrderOn", "InfoStopOrderSlot", SlotKind::StopOrder);
  mark("InfoTicketNumberOn", "InfoTicketNumberSlot", SlotKind::TicketNumber);
  mark("InfoRouteNumberOn", "InfoRouteNumberSlot", SlotKind::RouteNumber);
  mark("InfoColumnOn", "InfoColumnSlot", SlotKind::DataColumn);
  kinds[0] = SlotKind::Fare;
  return kinds;
}

QString slotSpokenName(int slot, const QString &labelCaption, bool labelVisible, const DegitValue &value,
                       const QString &shown, SlotKind kind) {
  // The labels are full-width ("１２"); a reader says the plain number. A
  // word in place of a number ("無 券") is read as the word.
  QString caption =
      labelVisible ? labelCaption.normalized(QString::NormalizationForm_KC).trimmed() : QString();
  caption.remove(QLatin1Char(' '));
  bool isNumber = false;
  const int number = caption.toInt(&isNumber);
  const QString words = valueWords(value, shown, kind);
  if (isNumber) return QStringLiteral("整理券 %1 番 %2").arg(number).arg(words);
  if (!caption.isEmpty()) return caption + QLatin1Char(' ') + words;
  return QStringLiteral("整理券 %1 番 %2").arg(slot).arg(words);
}

QString stopLineSpokenText(const QString &name, bool withTsugiwa) {
  if (name.isEmpty()) return QString();
  return withTsugiwa ? QStringLiteral("次は ") + name : name;
}

}  // namespace dez4
