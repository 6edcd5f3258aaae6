/*
 * Starts the route editor, or answers on the console when the arguments ask for help or are wrong.
 * A named file that exists is first read into a throwaway document, so that a bad one ends the
 * program with an exit code before the main window is shown. A name with no file behind it starts
 * a new route under that path.
 */
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

#include "app/application.h"
#include "app/standard_dialog_language.h"
#include "editor/edit_command_line.h"
#include "editor/editor_window.h"
#include "editor/route_document.h"
#include "editor/simulator_settings_file.h"
#include "platform/dialogs/message_box_window.h"

namespace {

// Help and usage mistakes are answered before any window system is needed.
int answerWithoutWindows(const dez4::EditCommandLine &line) {
  if (line.action == dez4::EditCommandLine::Action::Help) {
    std::fputs(dez4::editHelpText().toLocal8Bit().constData(), stdout);
    return dez4::kEditOk;
  }
  std::fprintf(stderr, "dez4-edit: %s\n\n%s", line.error.toLocal8Bit().constData(),
               dez4::editHelpText().toLocal8Bit().constData());
  return dez4::kEditUsage;
}

}  // namespace

int main(int argc, char **argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const dez4::EditCommandLine line = dez4::parseEditCommandLine(arguments);
  if (line.action != dez4::EditCommandLine::Action::Edit) return answerWithoutWindows(line);

  // Qt loads its platform plugin while QApplication is constructed, so this has to come first.
  dez4::choosePlatformBeforeStart();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("dez4-edit"));
  QApplication::setDesktopFileName(QStringLiteral("dez4-edit"));
  dez4::installMessageBoxWindow();
  dez4::installJapaneseStandardDialogs(app);

  dez4::EditorWindow window;
  window.useSimulatorSettings(dez4::simulatorSettingsFile());
  if (!line.file.isEmpty()) {
    if (QFileInfo::exists(line.file)) {
      // The reader's message goes to standard error, and in a box as well
      // where there is a screen to show it on.
      dez4::RouteDocument probe;
      // The same test as in EditorWindow::openPath(), so the trial and the window use the same
      // reader.
      const bool csv = line.file.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
      const dez4::DocumentFileResult result = csv ? probe.openCsv(line.file) : probe.openFareFile(line.file);
      if (!result.ok()) {
        std::fprintf(stderr, "dez4-edit: %s\n", result.message.toLocal8Bit().constData());
        // These two platforms show nothing, so a message box would wait for an answer that cannot
        // come.
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
          window.openPath(line.file);
        return dez4::kEditBadData;
      }
      window.openPath(line.file);
    } else {
      window.newRoute();
      // With the path set, save() writes there without asking for a name.
      window.document()->setFarePath(line.file);
    }
  } else {
    window.newRoute();
  }
  window.placeBesideSimulator();
  window.show();
  return app.exec();
}
