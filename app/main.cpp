#include <QApplication>

#include "app/application.h"

int main(int argc, char **argv) {
  dez4::choosePlatformBeforeStart();
  QApplication app(argc, argv);
  return dez4::runApplication(app);
}
