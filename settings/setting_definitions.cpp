/*
 * Supplies the fixed description of the dialog's settings: one table of names, kinds, controls and
 * defaults, and the texts of the lists a setting can choose from. A table row names its list by
 * enumerator, and settingListEntries turns that into the texts. Both are built on first use and
 * then handed out by reference. SetProp looks settings up by the strings in the table's first
 * column, so a name changed here has to change there too.
 */
#include "settings/setting_definitions.h"

namespace dez4 {

namespace {

// An option button that is chosen by default holds -1, not 1; the check boxes in the same table
// use 1 for on.
constexpr int kSelected = -1;
// The same number with another meaning: a list index before the first entry, so no entry is
// chosen. Index 0 would choose the first.
constexpr int kNone = -1;

using K = SettingKind;
using L = SettingList;

// An entry's index is one less than its number: with last 40, index 0 is "1" and index 39 is "40".
QStringList numberEntries(int last) {
  QStringList items;
  items.reserve(last);
  for (int i = 1; i <= last; ++i) items.append(QString::number(i));
  return items;
}

// SetProp passes the index of the chosen entry to SeirikenNumSet, so a line inserted in the middle
// would shift the styles after it. The last numbers follow from the 40 labels: 0 to 39 fills them,
// and so does a worded first label followed by 1 to 39. Where the numbers after the worded label
// start at 2, they run to 40.
QStringList ticketNumberStyleEntries() {
  QStringList items;
  AddComboItem(items, QStringLiteral("1,2,3..."), 40, true);
  AddComboItem(items, QStringLiteral("0,1,2..."), 39, false);
  AddComboItem(items, QStringLiteral("「なし」、1,2..."), 39, false);
  AddComboItem(items, QStringLiteral("「なし」、2,3..."), 40, false);
  AddComboItem(items, QStringLiteral("「無券」、1,2..."), 39, false);
  AddComboItem(items, QStringLiteral("「無券」、2,3..."), 40, false);
  AddComboItem(items, QStringLiteral("「券なし」、1,2..."), 39, false);
  AddComboItem(items, QStringLiteral("「券なし」、2,3..."), 40, false);
  AddComboItem(items, QStringLiteral("「券無し」、1,2..."), 39, false);
  AddComboItem(items, QStringLiteral("「券無し」、2,3..."), 40, false);
  AddComboItem(items, QStringLiteral("(無地)、1,2..."), 39, false);
  AddComboItem(items, QStringLiteral("(無地)、2,3..."), 40, false);
  return items;
}

}  // namespace

void AddComboItem(QStringList &items, const QString &fixedText, int lastNumber, bool isDefault) {
  // The first style becomes "1,2,3... 40 （既定の表示）". The mark is wording only: the default itself is
  // the index 0 in the TicketNumberStyle row, so the two have to be kept in step.
  QString item = fixedText + QLatin1Char(' ') + QString::number(lastNumber);
  if (isDefault) item += QStringLiteral(" （既定の表示）");
  items.append(item);
}

// The first call builds all the lists, whichever one is asked for. Later calls return references
// to the same lists, so no caller has to keep a copy.
const QStringList &settingListEntries(SettingList list) {
  static const QStringList none;
  static const QStringList styles = ticketNumberStyleEntries();
  static const QStringList slotNumbers = numberEntries(40);
  static const QStringList columns = numberEntries(150);
  // For this list and the two below, SetProp passes the chosen index on as a mode number, so
  // reordering the texts would change what an index stands for.
  static const QStringList stopNameFont = {QStringLiteral("ゴシック体"), QStringLiteral("明朝体"),
                                           QStringLiteral("漢字はゴシック、それ以外は明朝"),
                                           QStringLiteral("漢字は明朝、それ以外はゴシック"),
                                           QStringLiteral("英数字はゴシック、それ以外は明朝")};
  static const QStringList tsugiwaDisplay = {QStringLiteral("「次は」表示なし"),
                                             QStringLiteral("「次は」を表示（「は」が小さい）"),
                                             QStringLiteral("「次は」を表示（同じ大きさ）")};
  static const QStringList tsugiwaFont = {QStringLiteral("すべてゴシック体"),
                                          QStringLiteral("「は」だけ明朝体"), QStringLiteral("すべて明朝体"),
                                          QStringLiteral("「は」だけゴシック体")};
  switch (list) {
    case SettingList::None:
      return none;
    case SettingList::TicketNumberStyle:
      return styles;
    case SettingList::Slots:
      return slotNumbers;
    case SettingList::DataColumns:
      return columns;
    case SettingList::StopNameFont:
      return stopNameFont;
    case SettingList::TsugiwaDisplay:
      return tsugiwaDisplay;
    case SettingList::TsugiwaFont:
      return tsugiwaFont;
  }
  return none;
}

// The columns are name, kind, control, default, option group and list. The default is a colour
// value for a colour, 0 or 1 for a check, an index for a list, and kSelected or 0 for an option;
// text and label rows leave it at 0.
const std::vector<SettingDefinition> &settingDefinitions() {
  // The group column, not the control's name, says which options belong together: Option2(0) and
  // (1) form one group, (2) and (3) another. Each group has exactly one row with kSelected, and a
  // new group needs the same. Control indexes follow no order to rely on: the built-in panel is
  // Option3(7) and the user's 6 for OFF, but 3 and 2 for ON1, and 4 and 5 for ON2. Of the Combo4
  // lists only Combo4(4) takes DataColumns.
  static const std::vector<SettingDefinition> table = {
      {"FareDataFolder", K::Text, "Text2(0)", 0, "", L::None},
      {"BroadcastDataFolder", K::Text, "Text2(1)", 0, "", L::None},
      {"ShowTicketNumbers", K::Check, "Check1", 1, "", L::None},
      {"TicketNumberColorOff", K::Colour, "Command5(0)", 0x008000, "", L::None},
      {"TicketNumberColorOn1", K::Colour, "Command5(1)", 0x00C000, "", L::None},
      {"TicketNumberColorOn2", K::Colour, "Command5(2)", 0x00C000, "", L::None},
      {"TicketNumberStyle", K::List, "Combo2", 0, "", L::TicketNumberStyle},
      {"TicketNumberLeadingZero", K::Check, "Check2", 0, "", L::None},
      {"PanelAuto", K::Option, "Option3(0)", kSelected, "Panel", L::None},
      {"PanelIndividual", K::Option, "Option3(1)", 0, "Panel", L::None},
      {"PanelOffBuiltIn", K::Option, "Option3(7)", kSelected, "PanelOff", L::None},
      {"PanelOffUser", K::Option, "Option3(6)", 0, "PanelOff", L::None},
      {"PanelOn1BuiltIn", K::Option, "Option3(3)", kSelected, "PanelOn1", L::None},
      {"PanelOn1User", K::Option, "Option3(2)", 0, "PanelOn1", L::None},
      {"PanelOn2BuiltIn", K::Option, "Option3(4)", kSelected, "PanelOn2", L::None},
      {"PanelOn2User", K::Option, "Option3(5)", 0, "PanelOn2", L::None},
      {"PanelOffFile", K::Text, "txtSelectPanel(0)", 0, "", L::None},
      {"PanelOn1File", K::Text, "txtSelectPanel(1)", 0, "", L::None},
      {"PanelOn2File", K::Text, "txtSelectPanel(2)", 0, "", L::None},
      {"DigitBackColor", K::Colour, "Command8(0)", 0x808080, "", L::None},
      {"DigitUnlitColor", K::Colour, "Command8(1)", 0x969696, "", L::None},
      {"DigitLitColor", K::Colour, "Command8(2)", 0x72D2F8, "", L::None},
      {"InfoStopOrderOn", K::Check, "Check3(0)", 0, "", L::None},
      {"InfoStopOrderSlot", K::List, "Combo4(0)", 0, "", L::Slots},
      {"InfoStopOrderFromZero", K::Check, "Check3(4)", 0, "", L::None},
      {"InfoTicketNumberOn", K::Check, "Check3(1)", 0, "", L::None},
      {"InfoTicketNumberSlot", K::List, "Combo4(1)", 0, "", L::Slots},
      {"InfoRouteNumberOn", K::Check, "Check3(2)", 0, "", L::None},
      {"InfoRouteNumberSlot", K::List, "Combo4(2)", 0, "", L::Slots},
      {"InfoColumnOn", K::Check, "Check3(3)", 0, "", L::None},
      {"InfoColumnIndex", K::List, "Combo4(4)", 0, "", L::DataColumns},
      {"InfoColumnSlot", K::List, "Combo4(3)", 0, "", L::Slots},
      {"StopNameBackColor", K::Colour, "Command9(0)", 0x808080, "", L::None},
      {"StopNameForeColor", K::Colour, "Command9(1)", 0x00FFFF, "", L::None},
      {"StopNameFontMode", K::List, "Combo3", kNone, "", L::StopNameFont},
      {"StopNameFontBold", K::Check, "Check4", 0, "", L::None},
      {"StopNameTsugiwaMode", K::List, "Combo6", kNone, "", L::TsugiwaDisplay},
      {"StopNameTsugiwaColor", K::Colour, "Command9(2)", 0x00FFFF, "", L::None},
      {"StopNameTsugiwaFontMode", K::List, "Combo5", kNone, "", L::TsugiwaFont},
      {"StopNameTsugiwaBold", K::Check, "Check5", 0, "", L::None},
      {"RouteSetSound", K::Text, "txtSelectSound(0)", 0, "", L::None},
      {"ResetSound", K::Text, "txtSelectSound(1)", 0, "", L::None},
      {"StepSoundSync", K::Option, "Option6(0)", 0, "StepSoundTiming", L::None},
      {"StepSoundAsync", K::Option, "Option6(1)", kSelected, "StepSoundTiming", L::None},
      {"StepSoundAlways", K::Option, "Option2(0)", kSelected, "StepSoundChoice", L::None},
      {"StepSoundByColumn", K::Option, "Option2(1)", 0, "StepSoundChoice", L::None},
      {"StepSound", K::Text, "txtSelectSound(7)", 0, "", L::None},
      {"StepSoundColumn", K::List, "Combo1", 0, "", L::DataColumns},
      {"StepSound1", K::Text, "txtSelectSound(8)", 0, "", L::None},
      {"StepSound2", K::Text, "txtSelectSound(9)", 0, "", L::None},
      {"StepSound3", K::Text, "txtSelectSound(10)", 0, "", L::None},
      {"PreBroadcastSync", K::Option, "Option7(0)", kSelected, "PreBroadcastTiming", L::None},
      {"PreBroadcastAsync", K::Option, "Option7(1)", 0, "PreBroadcastTiming", L::None},
      {"PreBroadcastAlways", K::Option, "Option2(2)", kSelected, "PreBroadcastChoice", L::None},
      {"PreBroadcastByFlag", K::Option, "Option2(3)", 0, "PreBroadcastChoice", L::None},
      {"PreBroadcastSound", K::Text, "txtSelectSound(3)", 0, "", L::None},
      {"PreBroadcastSound1", K::Text, "txtSelectSound(4)", 0, "", L::None},
      {"PreBroadcastSound2", K::Text, "txtSelectSound(5)", 0, "", L::None},
      {"PreBroadcastSound3", K::Text, "txtSelectSound(6)", 0, "", L::None},
      {"UseTicketPreview", K::Check, "chkUseSeiriPrev", 0, "", L::None},
      {"TicketPluginFile", K::Text, "txtSeiriPlgDir", 0, "", L::None},
      {"TicketDateAtPrint", K::Option, "Option4(0)", kSelected, "TicketDate", L::None},
      {"TicketDateAtRouteSet", K::Option, "Option4(1)", 0, "TicketDate", L::None},
      {"TicketDateFixed", K::Option, "Option4(2)", 0, "TicketDate", L::None},
      {"TicketFixedDate", K::Label, "Label10", 0, "", L::None},
  };
  return table;
}

}  // namespace dez4
