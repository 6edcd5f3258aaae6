// The main of every test program: a QApplication on the offscreen platform,
// then GoogleTest. A misspelt setting name or a setting used as the wrong
// kind fails the test that does it.
#include <gtest/gtest.h>

#include <QApplication>

#include "settings/settings.h"

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  dez4::Settings::setMisuseHandler([](const QString &problem, const QString &name) {
    ADD_FAILURE() << "setting misused: " << problem.toStdString() << " " << name.toStdString();
  });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
