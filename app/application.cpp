/*
 * Takes the program from its command line to an exit code: it picks Qt's platform through the
 * environment, answers command lines that need no window, and runs the rest under a QApplication.
 * The platform must be chosen before the QApplication is constructed, because Qt reads
 * QT_QPA_PLATFORM then. Both parsing passes call takeRideOption before parseCommandLine on the
 * same list. A served board starts listening before the Program exists and is attached once that
 * has started.
 */
#include "app/application.h"

#include <QApplication>
#include <cstdio>

#include "app/command_line.h"
#include "app/passenger_stop_entry.h"
#include "app/program.h"
#include "app/remote_board.h"
#include "app/ride_feature.h"
#include "app/ride_option.h"
#include "app/standard_dialog_language.h"
#include "platform/dialogs/message_box_window.h"
#include "platform/window_updates.h"
#include "remote/key_file.h"
#include "remote/remote_board_server.h"
#include "settings/settings_file_location.h"

namespace dez4 {

void choosePlatformBeforeStart() {
  sendWindowUpdatesOverTheConnection();
  // A platform the user has already named wins; an empty variable counts as unset.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                       !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  // With WAYLAND_DISPLAY=wayland-0 and DISPLAY=:0 this gives xcb; without DISPLAY the choice stays
  // with Qt.
  if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
}

std::optional<int> answerWithoutWindows(int argc, char **argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const RideOption ride = takeRideOption(arguments);
  const CommandLine line = parseCommandLine(arguments);
  if (!line.error.isEmpty() || !ride.usageError.isEmpty()) {
    // When both parsers complain, only the general error is printed.
    const QString error = line.error.isEmpty() ? ride.usageError : line.error;
    std::fputs((error + u'\n' + commandLineUsage() + rideUsage()).toLocal8Bit().constData(), stderr);
    return 2;
  }
  if (line.version) {
    std::fputs(versionLine().toLocal8Bit().constData(), stdout);
    return 0;
  }
  // Version is tested first, so it wins when both flags are set; nullopt tells the caller to go
  // on.
  if (!line.help) return std::nullopt;
  std::fputs((commandLineUsage() + rideUsage()).toLocal8Bit().constData(), stdout);
  return 0;
}

std::unique_ptr<RemoteBoard> startServing(const CommandLine &line, const QString &keyFile) {
  // The operator page's key outlives the run, so an open page goes on
  // working after a restart.
  const KeptKey kept = keepKey(keyFile, line.newKey);
  std::fputs(kept.note.toLocal8Bit().constData(), stderr);
  auto remote = std::make_unique<RemoteBoard>(kept.key);
  remote->setKeyFile(keyFile);
  // line.serve must hold a value here. On failure the RemoteBoard is destroyed with this scope.
  if (!remote->listen(*line.serve)) return nullptr;
  return remote;
}

int runApplication(QApplication &app) {
  // Only the control panel's confirmed close ends the program.
  app.setQuitOnLastWindowClosed(false);
  installMessageBoxWindow();
  installJapaneseStandardDialogs(app);
  QStringList arguments = app.arguments().mid(1);
  const RideOption ride = takeRideOption(arguments);
  const CommandLine line = parseCommandLine(arguments);
  if (!line.error.isEmpty() || !ride.usageError.isEmpty()) {
    const QString error = line.error.isEmpty() ? ride.usageError : line.error;
    std::fputs((error + u'\n' + commandLineUsage() + rideUsage()).toLocal8Bit().constData(), stderr);
    return 2;
  }
  if (line.version) {
    std::fputs(versionLine().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (line.help) {
    std::fputs((commandLineUsage() + rideUsage()).toLocal8Bit().constData(), stdout);
    return 0;
  }
  std::unique_ptr<RemoteBoard> remote;
  if (line.serve) {
    remote = startServing(line, keyFilePath(settingsFileLocation().saveTo, RemoteBoard::operatorKeyName()));
    if (!remote) return 1;
    keepPassengerKey(remote->server().passengers(), settingsFileLocation().saveTo, line.newKey);
  }
  auto program = std::make_unique<Program>();
  // Set before start(), so the override is already in place when the program starts.
  program->english().setRunOverride(line.english);
  program->start();
  if (remote) remote->attach(*program);
  RideFeature rideFeature(*program);
  rideFeature.startFromCommandLine(ride);
  const int code = app.exec();
  // Locals die in reverse order, so remote, declared first, would outlive the program it is
  // attached to; resetting it here ends it while the program still exists.
  remote.reset();
  return code;
}

}  // namespace dez4
