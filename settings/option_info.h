#pragma once

// The exchange between the live settings and blocks 1 to 6 of the settings
// file. GetOptionInfo copies every setting into the record; SetOptionInfo
// pours a record back, setting by setting in the options dialog's order,
// because each change has the side effects of the operator's own change.

#include <cstdint>
#include <span>
#include <variant>

#include "settings/settings_file_records.h"

namespace dez4 {

class Settings;
class SettingsFileHost;

// One field of OptionInfo: the setting it holds and where it lies in the
// record. The member's type gives its kind in the file (Str, I16 or I32).
struct OptionInfoField {
  using Member = std::variant<QString OptionInfo::*, std::int16_t OptionInfo::*, std::int32_t OptionInfo::*>;
  const char *name;
  Member member;
};

// Every field of blocks 1 to 6 in file order.
std::span<const OptionInfoField> optionInfoFields();

// Settings to records; no side effects.
OptionInfo GetOptionInfo(const Settings &settings);

// Records to settings. Between the groups of settings it re-applies the
// backlight (after the panel options), shows the digit colours on the
// dialog's preview digit, and ends with SetPlgin. A value a control does not
// take raises its failure (380); what was set before it stays set.
void SetOptionInfo(Settings &settings, const OptionInfo &info, SettingsFileHost &host);

}  // namespace dez4
