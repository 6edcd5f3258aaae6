// Where the editor's window opens beside the simulator's board and panel,
// and which settings file of the simulator's it reads.

#include "editor/editor_placement.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "editor/simulator_settings_file.h"

namespace dez4 {
namespace {

// Checks two pure lookups that decide how the editor starts: editorPlacement() gets a screen, the
// simulator's window rectangles, a wanted size and a least size, and simulatorSettingsFileFor()
// gets the editor's folder and a config folder. The first is tested with fixed rectangles, so no
// window is opened; the second runs on a temporary folder tree.
TEST(EditorPlacement, takesTheLargestPartBesideTheSimulatorsWindows_neverOverThem) {
  const QSize wanted(1270, 980), least(400, 300);
  const QRect board(0, 0, 622, 314);
  // The expected sizes are the free space cut to the wanted size. In the second case 1024 - 314 =
  // 710 rows lie below the board, but the panel starts at 851, which leaves 851 - 314 = 537.
  const struct {
    const char *what;
    QRect screen;
    QList<QRect> simulator;
    QRect expected;
  } cases[] = {
      {"full HD: right of the board, above the panel",
       QRect(0, 0, 1920, 1080),
       {board, QRect(1567, 907, 353, 173)},
       QRect(622, 0, 1270, 907)},
      {"1280 × 1024: below the board, above the panel",
       QRect(0, 0, 1280, 1024),
       {board, QRect(927, 851, 353, 173)},
       QRect(0, 314, 1270, 537)},
      {"a task bar at the top: the area starts below it",
       QRect(0, 40, 1920, 1040),
       {QRect(0, 40, 622, 314), QRect(1567, 907, 353, 173)},
       QRect(622, 40, 1270, 867)},
      {"the panel moved next to the board: below the panel",
       QRect(0, 0, 1920, 1080),
       {board, QRect(622, 0, 353, 173)},
       QRect(622, 173, 1270, 907)},
      {"no simulator window: the wanted size at the corner",
       QRect(0, 0, 1920, 1080),
       {},
       QRect(0, 0, 1270, 980)},
      {"no room beside them: the corner, within the screen",
       QRect(0, 0, 800, 600),
       {QRect(0, 0, 622, 314), QRect(447, 427, 353, 173)},
       QRect(0, 0, 800, 600)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const QRect place = editorPlacement(c.screen, c.simulator, wanted, least);
    EXPECT_EQ(place, c.expected);
    EXPECT_TRUE(c.screen.contains(place));
    // The 800 × 600 screen is exempt: 178 columns beside the board and 286 rows below it are both
    // under the least size, so overlapping is accepted there.
    if (c.screen.width() >= 1280) {
      for (const QRect &w : c.simulator) EXPECT_FALSE(place.intersects(w));
    }
  }
}

// The simulator's file beside the simulator: in the build tree the editor
// is in editor/ and dez4 in app/; installed, both are in bin/.
TEST(SimulatorSettingsFile, isTheOneBesideTheSimulatorWhereverTheEditorIs) {
  QTemporaryDir dir;
  for (const char *folder : {"build/editor", "build/app", "bin", "config"})
    ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(folder)));
  // Empty files stand in for the programs.
  for (const char *file : {"build/app/dez4", "bin/dez4", "bin/dez4-edit"}) {
    QFile f(dir.filePath(QString::fromLatin1(file)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString config = dir.filePath(QStringLiteral("config"));
  // The config folder exists too, yet the path beside dez4 must win over it.
  EXPECT_EQ(simulatorSettingsFileFor(dir.filePath(QStringLiteral("build/editor")), config),
            QDir(dir.filePath(QStringLiteral("build/app"))).absoluteFilePath(QStringLiteral("dez4.in4")));
  EXPECT_EQ(simulatorSettingsFileFor(dir.filePath(QStringLiteral("bin")), config),
            QDir(dir.filePath(QStringLiteral("bin"))).absoluteFilePath(QStringLiteral("dez4.in4")));
}

}  // namespace
}  // namespace dez4
