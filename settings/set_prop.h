#pragma once

#include "settings/board_looks_host.h"

namespace dez4 {

class Settings;

// Pushes the looks of the live settings onto the board: the ticket-number
// labels' visibility, texts and colour, the colours of every digit element,
// the stop-name line's colours, fonts and "次は" prefix, and, through the
// control panel's backlight handler, the panel picture. Every value is read
// from the settings as they are at this moment.
void SetProp(const Settings &settings, BoardLooksHost &board);

// The label colour setting of a backlight state: 0 OFF, 1 ON1, anything else ON2.
const char *ticketNumberColorSetting(int backlightState);

}  // namespace dez4
