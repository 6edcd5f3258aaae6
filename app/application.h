#pragma once

class QApplication;

namespace dez4 {

// Picks the window system before the QApplication exists: under a Wayland
// session the windows could not be placed where the board expects them, so
// Qt's X11 platform is preferred whenever an X display is available.
void choosePlatformBeforeStart();

// Creates the windows and runs the program; returns the exit code.
int runApplication(QApplication &app);

}  // namespace dez4
