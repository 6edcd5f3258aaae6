#pragma once

#include <QString>
#include <memory>
#include <optional>

class QApplication;

namespace dez4 {

struct CommandLine;
class RemoteBoard;

// Picks the window system before the QApplication exists: under a Wayland
// session the windows could not be placed where the board expects them, so
// Qt's X11 platform is preferred whenever an X display is available. Under X
// window updates go over the connection (platform/window_updates.h).
void choosePlatformBeforeStart();

// "--help" and a usage error are answered before the window system is asked
// for, so they work where there is no display: the usage on standard output
// and exit code 0, or the error and the usage on standard error and exit
// code 2. Nothing for any other command line.
std::optional<int> answerWithoutWindows(int argc, char **argv);

// The board's server the command line asks for ("--serve"), with the
// operator page's key kept in the key file; null when the address cannot be
// used, after saying why on standard error and in a message box.
std::unique_ptr<RemoteBoard> startServing(const CommandLine &line, const QString &keyFile);

// Reads the command line, creates the windows and runs the program; returns
// the exit code (2 for a usage mistake, 1 when the board cannot be served).
int runApplication(QApplication &app);

}  // namespace dez4
