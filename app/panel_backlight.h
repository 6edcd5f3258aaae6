#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace dez4 {

class Form1;
class Settings;

// The backlight handler (Option4_Click): puts the panel picture of a
// backlight state (0 OFF, 1 ON1, 2 ON2) onto the board, the built-in one or
// the operator's file as the settings choose, and gives the forty
// ticket-number labels the state's colour. A user file that does not exist
// leaves the picture as it was, silently; one that cannot be loaded is
// reported in a failure box (owned by owner) and leaves it too. The labels
// are recoloured in every case.
void runBacklight(Form1 &board, const Settings &settings, std::int16_t state, QWidget *owner);

// The failure box's text for a failure number.
QString backlightFailureText(int number);

}  // namespace dez4
