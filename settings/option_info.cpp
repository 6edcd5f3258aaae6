/*
 * Copies the options between the settings and an OptionInfo record, in both directions, driven by
 * one table that pairs each setting's name with a pointer to its member. GetOptionInfo walks the
 * table in its own order and fills a fresh record. SetOptionInfo instead follows three lists of
 * names, looks each name up in the table and makes its host calls between and after the runs,
 * because those calls depend on settings written just before. The type of the member pointer
 * decides whether a setting is handled as text or as a number.
 */
#include "settings/option_info.h"

#include <algorithm>
#include <array>

#include "settings/settings.h"
#include "settings/settings_file_host.h"

namespace dez4 {

namespace {

// The field's name is the setting's name; writing it once keeps the two equal.
#define DEZ4_OPTION_FIELD(name) \
  OptionInfoField { #name, &OptionInfo::name }

// The array's size follows from its entries. A new setting needs an entry here to be read by
// GetOptionInfo and also its name in one of the three lists below; without the latter
// SetOptionInfo would leave it unwritten. The lists hold plain strings, so the compiler does not
// notice when a renamed member no longer matches them.
constexpr std::array kFields = {
    // Block 1
    DEZ4_OPTION_FIELD(FareDataFolder),
    DEZ4_OPTION_FIELD(BroadcastDataFolder),
    // Block 2
    DEZ4_OPTION_FIELD(ShowTicketNumbers),
    DEZ4_OPTION_FIELD(TicketNumberColorOff),
    DEZ4_OPTION_FIELD(TicketNumberColorOn1),
    DEZ4_OPTION_FIELD(TicketNumberColorOn2),
    DEZ4_OPTION_FIELD(TicketNumberStyle),
    DEZ4_OPTION_FIELD(TicketNumberLeadingZero),
    DEZ4_OPTION_FIELD(PanelAuto),
    DEZ4_OPTION_FIELD(PanelIndividual),
    DEZ4_OPTION_FIELD(PanelOffBuiltIn),
    DEZ4_OPTION_FIELD(PanelOffUser),
    DEZ4_OPTION_FIELD(PanelOn1BuiltIn),
    DEZ4_OPTION_FIELD(PanelOn1User),
    DEZ4_OPTION_FIELD(PanelOn2BuiltIn),
    DEZ4_OPTION_FIELD(PanelOn2User),
    DEZ4_OPTION_FIELD(PanelOffFile),
    DEZ4_OPTION_FIELD(PanelOn1File),
    DEZ4_OPTION_FIELD(PanelOn2File),
    // Block 3
    DEZ4_OPTION_FIELD(DigitBackColor),
    DEZ4_OPTION_FIELD(DigitUnlitColor),
    DEZ4_OPTION_FIELD(DigitLitColor),
    DEZ4_OPTION_FIELD(InfoStopOrderOn),
    DEZ4_OPTION_FIELD(InfoStopOrderSlot),
    DEZ4_OPTION_FIELD(InfoStopOrderFromZero),
    DEZ4_OPTION_FIELD(InfoTicketNumberOn),
    DEZ4_OPTION_FIELD(InfoTicketNumberSlot),
    DEZ4_OPTION_FIELD(InfoRouteNumberOn),
    DEZ4_OPTION_FIELD(InfoRouteNumberSlot),
    DEZ4_OPTION_FIELD(InfoColumnOn),
    DEZ4_OPTION_FIELD(InfoColumnIndex),
    DEZ4_OPTION_FIELD(InfoColumnSlot),
    // Block 4
    DEZ4_OPTION_FIELD(StopNameBackColor),
    DEZ4_OPTION_FIELD(StopNameForeColor),
    DEZ4_OPTION_FIELD(StopNameFontMode),
    DEZ4_OPTION_FIELD(StopNameFontBold),
    DEZ4_OPTION_FIELD(StopNameTsugiwaMode),
    DEZ4_OPTION_FIELD(StopNameTsugiwaColor),
    DEZ4_OPTION_FIELD(StopNameTsugiwaFontMode),
    DEZ4_OPTION_FIELD(StopNameTsugiwaBold),
    // Block 5
    DEZ4_OPTION_FIELD(RouteSetSound),
    DEZ4_OPTION_FIELD(ResetSound),
    DEZ4_OPTION_FIELD(StepSoundAlways),
    DEZ4_OPTION_FIELD(StepSoundByColumn),
    DEZ4_OPTION_FIELD(StepSoundSync),
    DEZ4_OPTION_FIELD(StepSoundAsync),
    DEZ4_OPTION_FIELD(StepSound),
    DEZ4_OPTION_FIELD(StepSoundColumn),
    DEZ4_OPTION_FIELD(StepSound1),
    DEZ4_OPTION_FIELD(StepSound2),
    DEZ4_OPTION_FIELD(StepSound3),
    DEZ4_OPTION_FIELD(PreBroadcastAlways),
    DEZ4_OPTION_FIELD(PreBroadcastByFlag),
    DEZ4_OPTION_FIELD(PreBroadcastSync),
    DEZ4_OPTION_FIELD(PreBroadcastAsync),
    DEZ4_OPTION_FIELD(PreBroadcastSound),
    DEZ4_OPTION_FIELD(PreBroadcastSound1),
    DEZ4_OPTION_FIELD(PreBroadcastSound2),
    DEZ4_OPTION_FIELD(PreBroadcastSound3),
    // Block 6
    DEZ4_OPTION_FIELD(UseTicketPreview),
    DEZ4_OPTION_FIELD(TicketPluginFile),
    DEZ4_OPTION_FIELD(TicketDateAtPrint),
    DEZ4_OPTION_FIELD(TicketDateAtRouteSet),
    DEZ4_OPTION_FIELD(TicketDateFixed),
    DEZ4_OPTION_FIELD(TicketFixedDate),
};

#undef DEZ4_OPTION_FIELD

// The order in which SetOptionInfo sets the dialog's controls, in three runs
// with the backlight and the preview digit between them.
constexpr const char *kTicketLabelsAndPanels[] = {
    "FareDataFolder", "BroadcastDataFolder", "ShowTicketNumbers", "TicketNumberColorOff",
    "TicketNumberColorOn1", "TicketNumberColorOn2", "TicketNumberStyle", "TicketNumberLeadingZero",
    // Option3(0), (1), (7), (6), (3), (2), (4), (5)
    "PanelAuto", "PanelIndividual", "PanelOffBuiltIn", "PanelOffUser", "PanelOn1BuiltIn", "PanelOn1User",
    "PanelOn2BuiltIn", "PanelOn2User", "PanelOffFile", "PanelOn1File", "PanelOn2File"};

// The three colours stand in this run because the preview digit is refreshed right after it.
constexpr const char *kDigits[] = {"DigitBackColor", "DigitUnlitColor", "DigitLitColor",
                                   // Check3(0), Combo4(0), Check3(4), Check3(1), Combo4(1), Check3(2),
                                   // Combo4(2), Check3(3), Combo4(4), Combo4(3)
                                   "InfoStopOrderOn", "InfoStopOrderSlot", "InfoStopOrderFromZero",
                                   "InfoTicketNumberOn", "InfoTicketNumberSlot", "InfoRouteNumberOn",
                                   "InfoRouteNumberSlot", "InfoColumnOn", "InfoColumnIndex",
                                   "InfoColumnSlot"};

// The order differs from the table's: StepSoundSync and StepSoundAsync come before StepSoundAlways
// and StepSoundByColumn here, and after them in kFields. TicketPluginFile must stay in a run that
// ends before SetPlgin is called.
constexpr const char *kStopNameSoundsAndTicket[] = {
    // Command9(0), Command9(1), Combo3, Check4, Combo6, Command9(2), Combo5, Check5
    "StopNameBackColor", "StopNameForeColor", "StopNameFontMode", "StopNameFontBold", "StopNameTsugiwaMode",
    "StopNameTsugiwaColor", "StopNameTsugiwaFontMode", "StopNameTsugiwaBold",
    // txtSelectSound(0), (1); Option6(0), (1); Option2(0), (1); txtSelectSound(7);
    // Combo1; txtSelectSound(8) to (10)
    "RouteSetSound", "ResetSound", "StepSoundSync", "StepSoundAsync", "StepSoundAlways", "StepSoundByColumn",
    "StepSound", "StepSoundColumn", "StepSound1", "StepSound2", "StepSound3",
    // Option7(0), (1); Option2(2), (3); txtSelectSound(3) to (6)
    "PreBroadcastSync", "PreBroadcastAsync", "PreBroadcastAlways", "PreBroadcastByFlag", "PreBroadcastSound",
    "PreBroadcastSound1", "PreBroadcastSound2", "PreBroadcastSound3",
    // chkUseSeiriPrev; txtSeiriPlgDir; Option4(0) to (2); Label10
    "UseTicketPreview", "TicketPluginFile", "TicketDateAtPrint", "TicketDateAtRouteSet", "TicketDateFixed",
    "TicketFixedDate"};

// Every name of the lists above is a field; the tests set each one.
const OptionInfoField *fieldNamed(const char *name) {
  // Compares the characters, not the pointers, since the list and the table each spell the name in
  // their own literal.
  const auto it = std::find_if(kFields.begin(), kFields.end(),
                               [name](const OptionInfoField &f) { return !qstrcmp(f.name, name); });
  // Stops a debug build at a name the table lacks. Where asserts are compiled out, the null
  // returned below makes applyFields pass over that name and go on with the next.
  Q_ASSERT_X(it != kFields.end(), "OptionInfo", name);
  return it == kFields.end() ? nullptr : &*it;
}

// Sets one control from the record, as the control takes the stored value.
void applyField(Settings &settings, const OptionInfo &info, const OptionInfoField &field) {
  const QString name = QString::fromLatin1(field.name);
  // Exactly one of the three pointer types is held. get_if gives null for a type that is not held,
  // so the tests fall through from text to 16-bit to 32-bit.
  if (const auto text = std::get_if<QString OptionInfo::*>(&field.member)) {
    settings.setText(name, info.*(*text));
  } else if (const auto small = std::get_if<std::int16_t OptionInfo::*>(&field.member)) {
    settings.setValue(name, info.*(*small));
  } else {
    // The last case is taken without a test: a fourth member type added to the variant would make
    // std::get throw here, and likewise in GetOptionInfo.
    settings.setValue(name, info.*std::get<std::int32_t OptionInfo::*>(field.member));
  }
}

// Writes one setting after another in list order. If one of them throws, those before it stay
// written.
void applyFields(Settings &settings, const OptionInfo &info, std::span<const char *const> names) {
  for (const char *name : names)
    if (const OptionInfoField *field = fieldNamed(name)) applyField(settings, info, *field);
}

}  // namespace

// The span refers to a constant with static storage, so callers may keep it for the whole run.
std::span<const OptionInfoField> optionInfoFields() { return kFields; }

// The settings are const here and no host is involved, so reading has no step order to keep,
// unlike SetOptionInfo.
OptionInfo GetOptionInfo(const Settings &settings) {
  OptionInfo info;
  for (const OptionInfoField &field : kFields) {
    const QString name = QString::fromLatin1(field.name);
    if (const auto text = std::get_if<QString OptionInfo::*>(&field.member)) {
      info.*(*text) = settings.text(name);
    } else if (const auto small = std::get_if<std::int16_t OptionInfo::*>(&field.member)) {
      // Numbers come through the same value() call for both widths; the cast fits the result to
      // the member's own type.
      info.*(*small) = std::int16_t(settings.value(name));
    } else {
      info.*std::get<std::int32_t OptionInfo::*>(field.member) = std::int32_t(settings.value(name));
    }
  }
  return info;
}

void SetOptionInfo(Settings &settings, const OptionInfo &info, SettingsFileHost &host) {
  // Has to run before the backlight handler, which would otherwise work with the panel options of
  // before.
  applyFields(settings, info, kTicketLabelsAndPanels);
  // The panel picture and label colour that the panel options just set call for.
  host.Option4_Click(host.backlightState());
  applyFields(settings, info, kDigits);
  // Comes after the digit run, so that the new back, unlit and lit colours are already in the
  // settings.
  host.showPreviewDigitColours();
  applyFields(settings, info, kStopNameSoundsAndTicket);
  // Takes the file name back from the settings rather than from info, so the host gets it as the
  // settings now hold it.
  host.SetPlgin(settings.text(QStringLiteral("TicketPluginFile")));
}

}  // namespace dez4
