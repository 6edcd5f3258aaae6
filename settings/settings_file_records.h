#pragma once

// The in-memory records of the settings file: a staging copy, filled just
// before the file is written and emptied into the windows just after it is
// read. Every field starts at zero or empty, which is also what a field beyond
// the end of a short file reads as. The file layout itself is in
// settings_file_format.cpp; these records may be laid out freely.

#include <QString>
#include <array>
#include <cstdint>

#include "platform/ole_color.h"
#include "platform/support_library.h"  // CustomColors, the 17 colours of block 9
#include "settings/own_settings.h"

namespace dez4 {

// Blocks 1 to 6: one field per setting of the options dialog, named as the
// setting. Texts are Str in the file; Check, Flag and Index fields are I16;
// colours I32.
struct OptionInfo {
  // Block 1, data folders.
  QString FareDataFolder;
  QString BroadcastDataFolder;
  // Block 2, panel and ticket numbers.
  std::int16_t ShowTicketNumbers = 0;
  std::int32_t TicketNumberColorOff = 0;
  std::int32_t TicketNumberColorOn1 = 0;
  std::int32_t TicketNumberColorOn2 = 0;
  std::int16_t TicketNumberStyle = 0;
  std::int16_t TicketNumberLeadingZero = 0;
  std::int16_t PanelAuto = 0;
  std::int16_t PanelIndividual = 0;
  std::int16_t PanelOffBuiltIn = 0;
  std::int16_t PanelOffUser = 0;
  std::int16_t PanelOn1BuiltIn = 0;
  std::int16_t PanelOn1User = 0;
  std::int16_t PanelOn2BuiltIn = 0;
  std::int16_t PanelOn2User = 0;
  QString PanelOffFile;
  QString PanelOn1File;
  QString PanelOn2File;
  // Block 3, digits and information digits.
  std::int32_t DigitBackColor = 0;
  std::int32_t DigitUnlitColor = 0;
  std::int32_t DigitLitColor = 0;
  std::int16_t InfoStopOrderOn = 0;
  std::int16_t InfoStopOrderSlot = 0;
  std::int16_t InfoStopOrderFromZero = 0;
  std::int16_t InfoTicketNumberOn = 0;
  std::int16_t InfoTicketNumberSlot = 0;
  std::int16_t InfoRouteNumberOn = 0;
  std::int16_t InfoRouteNumberSlot = 0;
  std::int16_t InfoColumnOn = 0;
  std::int16_t InfoColumnIndex = 0;
  std::int16_t InfoColumnSlot = 0;
  // Block 4, stop name.
  std::int32_t StopNameBackColor = 0;
  std::int32_t StopNameForeColor = 0;
  std::int16_t StopNameFontMode = 0;
  std::int16_t StopNameFontBold = 0;
  std::int16_t StopNameTsugiwaMode = 0;
  std::int32_t StopNameTsugiwaColor = 0;
  std::int16_t StopNameTsugiwaFontMode = 0;
  std::int16_t StopNameTsugiwaBold = 0;
  // Block 5, sounds.
  QString RouteSetSound;
  QString ResetSound;
  std::int16_t StepSoundAlways = 0;
  std::int16_t StepSoundByColumn = 0;
  std::int16_t StepSoundSync = 0;
  std::int16_t StepSoundAsync = 0;
  QString StepSound;
  std::int16_t StepSoundColumn = 0;
  QString StepSound1;
  QString StepSound2;
  QString StepSound3;
  std::int16_t PreBroadcastAlways = 0;
  std::int16_t PreBroadcastByFlag = 0;
  std::int16_t PreBroadcastSync = 0;
  std::int16_t PreBroadcastAsync = 0;
  QString PreBroadcastSound;
  QString PreBroadcastSound1;
  QString PreBroadcastSound2;
  QString PreBroadcastSound3;
  // Block 6, ticket preview.
  std::int16_t UseTicketPreview = 0;
  QString TicketPluginFile;
  std::int16_t TicketDateAtPrint = 0;
  std::int16_t TicketDateAtRouteSet = 0;
  std::int16_t TicketDateFixed = 0;
  QString TicketFixedDate;

  bool operator==(const OptionInfo &) const = default;
};

// Block 7, the control panel; filled and applied by the control panel itself.
// The two slider positions are 16-bit values, kept here as the file's I32.
struct ControlPanelInfo {
  std::int16_t EntryPanel = 0;
  std::int32_t ScrollSpeed = 0;
  std::int32_t ScrollInterval = 0;
  std::int16_t LateNightFare = 0;
  std::int16_t PreviewOpen = 0;
  std::int32_t CtlLeft = 0;
  std::int32_t CtlTop = 0;

  bool operator==(const ControlPanelInfo &) const = default;
};

// Block 8, the board window's position in twips.
struct BoardFormInfo {
  std::int32_t BoardLeft = 0;
  std::int32_t BoardTop = 0;

  bool operator==(const BoardFormInfo &) const = default;
};

// One fare slot's digit settings (block 11).
struct DegitInfo {
  std::int16_t Shift = 0;
  std::int16_t ZeroMode = 0;
  std::int16_t FillZero = 0;

  bool operator==(const DegitInfo &) const = default;
};

// The whole file. Block 10 is not kept: it is always written as 40, and the
// reader skips it.
struct SettingsFileRecords {
  static constexpr int kDigitCount = 40;

  OptionInfo option;
  ControlPanelInfo controlPanel;
  BoardFormInfo board;
  CustomColors customColors{};
  std::array<DegitInfo, kDigitCount> digits{};
  // The block of our own after block 11: the settings of our own features.
  // The full texts it also keeps are not here: they are option's texts.
  OwnEntries own;

  bool operator==(const SettingsFileRecords &) const = default;
};

}  // namespace dez4
