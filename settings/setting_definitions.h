#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace dez4 {

// How a setting is held, as its control stores it: a text box's text, a check
// box 0/1, an option button -1 (selected) or 0, a list's 0-based position (-1
// for none), a colour 0x00BBGGRR, or a label's caption.
enum class SettingKind { Text, Check, Option, List, Colour, Label };

// The entries a list setting offers.
enum class SettingList {
  None,
  TicketNumberStyle,  // Combo2, filled by AddComboItem
  Slots,              // "1" to "40"
  DataColumns,        // "1" to "150"
  StopNameFont,       // Combo3
  TsugiwaDisplay,     // Combo6
  TsugiwaFont,        // Combo5
};

struct SettingDefinition {
  const char *name;
  SettingKind kind;
  const char *control;  // the options dialog's control that shows it
  int startValue;       // check/option/list/colour start-up value; texts start empty
  const char *group;    // option buttons: the group in which one is selected
  SettingList list;
};

// Every setting in the order of the options dialog's table of settings.
const std::vector<SettingDefinition> &settingDefinitions();

// The entries of a list, in list order.
const QStringList &settingListEntries(SettingList list);

// Appends one ticket-number style entry: the fixed text, the last number of the
// range behind one blank, and for the default entry " （既定の表示）".
void AddComboItem(QStringList &items, const QString &fixedText, int lastNumber, bool isDefault);

}  // namespace dez4
