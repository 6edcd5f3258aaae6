#include "app/application.h"

#include <QApplication>
#include <cstdio>

#include "app/command_line.h"
#include "app/program.h"
#include "app/remote_board.h"
#include "app/standard_dialog_language.h"
#include "platform/dialogs/message_box_window.h"
#include "remote/key_file.h"
#include "settings/settings_file_location.h"

namespace dez4 {

void choosePlatformBeforeStart() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                       !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
}

std::optional<int> answerWithoutWindows(int argc, char **argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (!parseCommandLine(arguments).help) return std::nullopt;
  std::fputs(commandLineUsage().toLocal8Bit().constData(), stdout);
  return 0;
}

std::unique_ptr<RemoteBoard> startServing(const CommandLine &line, const QString &keyFile) {
  // The operator page's key outlives the run, so an open page goes on
  // working after a restart.
  const KeptKey kept = keepKey(keyFile, line.newKey);
  std::fputs(kept.note.toLocal8Bit().constData(), stderr);
  auto remote = std::make_unique<RemoteBoard>(kept.key);
  if (!remote->listen(*line.serve)) return nullptr;
  return remote;
}

int runApplication(QApplication &app) {
  // Only the control panel's confirmed close ends the program.
  app.setQuitOnLastWindowClosed(false);
  installMessageBoxWindow();
  installJapaneseStandardDialogs(app);
  const CommandLine line = parseCommandLine(app.arguments().mid(1));
  if (!line.error.isEmpty()) {
    std::fputs((line.error + u'\n' + commandLineUsage()).toLocal8Bit().constData(), stderr);
    return 2;
  }
  if (line.help) {
    std::fputs(commandLineUsage().toLocal8Bit().constData(), stdout);
    return 0;
  }
  std::unique_ptr<RemoteBoard> remote;
  if (line.serve) {
    remote = startServing(line, keyFilePath(settingsFileLocation().saveTo, RemoteBoard::operatorKeyName()));
    if (!remote) return 1;
  }
  auto program = std::make_unique<Program>();
  program->start();
  if (remote) remote->attach(*program);
  const int code = app.exec();
  remote.reset();
  return code;
}

}  // namespace dez4
