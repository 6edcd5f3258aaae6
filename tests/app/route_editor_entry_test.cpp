// The control panel's own-features menu opens the route-data editor on the
// route typed on the panel.

#include "app/route_editor_entry.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include "platform/program_launcher.h"
#include "tests/app/control_panel_fixture.h"

namespace dez4::test {
namespace {

class RouteEditorEntryTest : public ControlPanelTest {
 protected:
  RouteEditorEntryTest() {
    addRouteEditorEntry(panel, settings);
    setCompanionProgramStarter([this](const QString &name, const QStringList &arguments) {
      started << (QStringList{name} + arguments).join(QLatin1Char(' '));
      return startWorks;
    });
  }
  ~RouteEditorEntryTest() override { setCompanionProgramStarter({}); }

  QAction *entry() { return panel.findChild<QAction *>(QStringLiteral("editRouteData")); }

  QStringList started;
  bool startWorks = true;
};

TEST_F(RouteEditorEntryTest, rightClickOnThePanel_opensTheOwnFeaturesMenu) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), panel.mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(&panel, &event);
  EXPECT_TRUE(panel.ownFeaturesMenu()->isVisible());
  EXPECT_TRUE(panel.ownFeaturesMenu()->actions().contains(entry()));
  panel.ownFeaturesMenu()->hide();
}

TEST_F(RouteEditorEntryTest, opensTheEditorOnTheTypedRoute_fromEitherPanel) {
  // The list panel is in front at start; lists never turned name no route.
  ASSERT_NE(entry(), nullptr);
  entry()->trigger();
  EXPECT_EQ(started, QStringList{QStringLiteral("dez4-edit")});
  started.clear();
  // The keypad panel in front, route 12 typed but not set.
  QTest::mouseDClick(panel.Frame1(0), Qt::LeftButton, {}, QPoint(123, 24));
  typeOnKeypad(QStringLiteral("R00012"));
  entry()->trigger();
  EXPECT_EQ(started, QStringList{QStringLiteral("dez4-edit %1/12.hy3").arg(dir.path())});
  EXPECT_TRUE(messages.empty());
}

TEST_F(RouteEditorEntryTest, aFailedStartIsSaid) {
  QTest::mouseDClick(panel.Frame1(0), Qt::LeftButton, {}, QPoint(123, 24));
  startWorks = false;
  entry()->trigger();
  EXPECT_EQ(started, QStringList{QStringLiteral("dez4-edit")});
  ASSERT_EQ(messages.count(), 1);
  EXPECT_TRUE(messages.last().text.contains(QStringLiteral("dez4-edit")));
}

}  // namespace
}  // namespace dez4::test
