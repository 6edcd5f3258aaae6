/*
 * Returns early when a code is given; otherwise the platform choice must precede QApplication's
 * constructor.
 */
#include <QApplication>

#include "app/application.h"

int main(int argc, char **argv) {
  if (const std::optional<int> code = dez4::answerWithoutWindows(argc, argv)) return *code;
  dez4::choosePlatformBeforeStart();
  QApplication app(argc, argv);
  return dez4::runApplication(app);
}
