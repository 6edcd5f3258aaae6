// dez4-sample-pictures FOLDER: writes the first run's panel pictures for ON1
// and ON2 as BMP files: the board's built-in picture lit from behind, drawn by
// the program's own code, so the project ships no picture of anyone's and the
// pictures always fit the board.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "app/built_in_panel_picture.h"
#include "app/lit_panel_picture.h"

int main(int argc, char **argv) {
  // Drawing the printed texts needs fonts, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: dez4-sample-pictures FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(folder.path())) {
    std::fprintf(stderr, "%s: cannot be made\n", argv[1]);
    return 1;
  }
  const QImage picture = dez4::BuiltInPanelPicture::image();
  for (int state : {1, 2}) {
    const QString path = folder.filePath(dez4::LitPanelPicture::fileName(state));
    if (!dez4::LitPanelPicture::lit(picture, state).save(path, "BMP")) {
      std::fprintf(stderr, "%s: cannot be written\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
