// dez4-data: the command-line tool that makes, shows and checks fare data files.
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/dez4_data_commands.h"

int main(int argc, char **argv) {
  // Drawing a ticket needs fonts, so that command runs as a GUI application
  // on the off-screen platform; no command ever opens a window.
  const bool drawing = argc > 1 && std::strcmp(argv[1], "ticket") == 0;
  if (drawing) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform's own notes (a missing runtime folder) are not the tool's to print.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
      if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
    });
  }
  std::unique_ptr<QCoreApplication> app(drawing ? new QGuiApplication(argc, argv)
                                                : new QCoreApplication(argc, argv));
  QTextStream out(stdout);
  QTextStream err(stderr);
  const int code = dez4::runDez4Data(app->arguments().mid(1), out, err);
  out.flush();
  err.flush();
  return code;
}
