// Where the windows stand on a real X display, with a window manager that
// frames the control panel and without one. window_placement_test.sh starts
// the X server (and openbox) and runs these tests on it; on any other
// platform they skip.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include "app/program.h"
#include "platform/screen_area.h"
#include "tests/support/fake_system.h"
#include "tests/support/in4_fixture.h"
#include "tests/support/message_recorder.h"

namespace dez4::test {
namespace {

constexpr int kWaitMs = 10000;

bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
// The script says whether it started a window manager.
bool framed() { return qEnvironmentVariable("DEZ4_TEST_WINDOW_MANAGER") == QLatin1String("openbox"); }

class WindowPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onX()) GTEST_SKIP() << "needs an X display (window_placement_test.sh starts one)";
  }
  QString path() const { return dir.filePath(QStringLiteral("dez4.in4")); }

  // A run of the program up to the moment its windows have been placed:
  // under a window manager, once the panel is framed and placed again.
  Program &start() {
    program = std::make_unique<Program>();
    program->settingsFile().setPath(path());
    program->controlPanel().setProgramEnder([] {});
    program->start();
    frmCtl &panel = program->controlPanel();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel, kWaitMs));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&program->board(), kWaitMs));
    if (framed()) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return panel.frameGeometry() != panel.geometry(); }, kWaitMs))
          << "the window manager never framed the panel";
      EXPECT_TRUE(QTest::qWaitFor([&] { return program->windowsPlaced(); }, kWaitMs));
    }
    return *program;
  }
  void closeAndConfirm() {
    messages.setNextAnswer(MessageAnswer::Yes);
    program->controlPanel().close();
    program.reset();
  }

  FakeSystem system;
  MessageRecorder messages;
  QTemporaryDir dir;
  std::unique_ptr<Program> program;
};

// A window comes back exactly where it was left, however often the program
// is started: the file keeps the frame's corner, in twips, and the frame's
// corner is put there again (the panel used to creep up by the title bar's
// height at every start).
TEST_F(WindowPlacementTest, windowsComeBackWhereTheyWereLeftOverFiveRestarts) {
  const In4Fixture file = typicalIn4();  // panel at 200, 300 px; board at 100, 50 px
  ASSERT_TRUE(file.writeTo(path()));
  for (int run = 1; run <= 5; ++run) {
    SCOPED_TRACE(run);
    Program &p = start();
    EXPECT_EQ(p.controlPanel().frameGeometry().topLeft(), QPoint(200, 300));
    EXPECT_EQ(p.board().frameGeometry().topLeft(), QPoint(100, 50));
    closeAndConfirm();
    EXPECT_EQ(readFileBytes(path()).toHex(' '), file.bytes().toHex(' '))
        << "the file's layout or positions changed";
  }
}

// The first run, with no settings file: the panel's whole frame, its border
// too, meets the bottom-right corner of the available area.
TEST_F(WindowPlacementTest, firstPlacementPutsTheWholeFrameInTheCorner) {
  Program &p = start();
  const QRect area = availableScreenArea();
  EXPECT_EQ(p.controlPanel().frameGeometry().bottomRight(), area.bottomRight());
  EXPECT_EQ(p.board().frameGeometry().topLeft(), area.topLeft());
  closeAndConfirm();
}

}  // namespace
}  // namespace dez4::test
