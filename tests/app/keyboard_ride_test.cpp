// The control panel without a mouse: Tab walks its controls in reading
// order with the focus mark on each, and a whole ride of the sample route 12
// is driven by keys sent to the focused control alone.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QScrollBar>

#include "app/focus_mark.h"
#include "app/reversed_scroll_bar.h"
#include "tests/app/control_panel_fixture.h"

namespace dez4::test {
namespace {

// One stop of the sample's CSV: row, name, ticket number, fares 1..150.
struct SampleStop {
  QString name;
  std::vector<qint16> fares;  // fares[k] for k = 1..40
};

std::vector<SampleStop> readSampleStops(const QString &csv) {
  QFile file(csv);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << csv.toStdString();
  std::vector<SampleStop> stops;
  for (const QByteArray &line : file.readAll().split('\n')) {
    const QStringList fields = QString::fromUtf8(line).trimmed().split(u',');
    if (fields.size() < 43) continue;
    SampleStop stop{fields[1], std::vector<qint16>(41, 0)};
    for (int k = 1; k <= 40; ++k) stop.fares[size_t(k)] = qint16(fields[2 + k].toInt());
    stops.push_back(stop);
  }
  return stops;
}

class KeyboardRideTest : public ControlPanelTest {
 protected:
  KeyboardRideTest() {
    QFile::copy(QStringLiteral(DEZ4_SAMPLES "/12.hy3"), dir.filePath(QStringLiteral("12.hy3")));
    panel.activateWindow();
    active = QTest::qWaitForWindowActive(&panel);
  }

  static QWidget *focused() { return QApplication::focusWidget(); }
  // A key sent to whatever has the focus, as the keyboard sends it.
  static void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *target = focused();
    ASSERT_NE(target, nullptr) << "nothing has the focus";
    QTest::keyClick(target, Qt::Key(k), modifiers);
  }
  // Presses Tab until the control has the focus; false when it never does.
  static bool tabTo(QWidget *control) {
    for (int i = 0; i < 80 && focused() != control; ++i) key(Qt::Key_Tab);
    return focused() == control;
  }
  // The focus mark drawn on the control: orange near its left edge.
  static bool marked(QWidget *control) {
    const QImage image = control->grab().toImage();
    for (int x = 0; x < 6 && x < image.width(); ++x)
      if (image.pixel(x, image.height() / 2) == FocusMark::kColor) return true;
    return false;
  }

  void expectBoardAt(const SampleStop &stop, int row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(route().CurrentStop + 1, row);
    EXPECT_EQ(line().shownText(), stop.name);
    for (int k = 1; k <= 40; ++k) EXPECT_EQ(slot(k), DegitValue(stop.fares[size_t(k)])) << "slot " << k;
  }

  bool active = false;
};

// Tab from the first digit list walks the panel as it is read: the entry
// panel, the middle column, the right column, the bottom buttons; locked
// controls and the folded preview are passed over; every stop is marked.
// The backlight buttons are one stop, as option buttons are.
TEST_F(KeyboardRideTest, tabWalksThePanelInReadingOrderWithTheFocusMarkOnEachControl) {
  ASSERT_TRUE(active);
  panel.List2(0)->setFocus(Qt::TabFocusReason);
  std::vector<QWidget *> expected;
  for (int i = 0; i < 5; ++i) expected.push_back(panel.List2(i));
  for (int i = 0; i < 3; ++i) expected.push_back(panel.List3(i));
  expected.push_back(panel.Command1(0));
  // The backlight is one stop, at the button chosen; the arrows choose.
  expected.push_back(panel.Option4(0));
  for (QWidget *w :
       {static_cast<QWidget *>(panel.HScroll1(0)->bar()), static_cast<QWidget *>(panel.HScroll1(1)->bar()),
        static_cast<QWidget *>(panel.Check2()), static_cast<QWidget *>(panel.Command4()),
        static_cast<QWidget *>(panel.Command8()), static_cast<QWidget *>(panel.Check4())})
    expected.push_back(w);
  std::vector<QWidget *> walked;
  for (size_t i = 0; i < expected.size(); ++i) {
    walked.push_back(focused());
    EXPECT_TRUE(marked(focused())) << focused()->objectName().toStdString();
    key(Qt::Key_Tab);
  }
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(focused(), panel.List2(0)) << "the walk goes round";
  key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), panel.Check4());

  // The arrows choose the backlight, as they choose among option buttons.
  panel.Option4(0)->setFocus(Qt::TabFocusReason);
  key(Qt::Key_Right);
  EXPECT_EQ(focused(), panel.Option4(1));
  EXPECT_EQ(panel.backlightState(), 1);
  key(Qt::Key_Tab, Qt::ShiftModifier);
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), panel.Option4(1)) << "Tab comes back to the chosen one";
  panel.Check4()->setFocus(Qt::TabFocusReason);

  // Open, the preview's company list is next after ">>".
  key(Qt::Key_Space);
  ASSERT_TRUE(panel.Check4()->isChecked());
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), panel.Combo1());

  // The keypad panel in front: its keys in reading order, 7 8 9 / 4 5 6 /
  // 1 2 3 / 0 系統 区間, then リセット.
  panel.List2(0)->setFocus(Qt::TabFocusReason);
  key(Qt::Key_F2);
  ASSERT_TRUE(panel.Frame1(1)->isVisible());
  std::vector<QWidget *> keys;
  for (int k : {7, 8, 9, 4, 5, 6, 1, 2, 3, 0, 10, 11}) keys.push_back(panel.CommandButton1(k));
  keys.push_back(panel.Command1(1));
  std::vector<QWidget *> walkedKeys;
  for (size_t i = 0; i < keys.size(); ++i) {
    walkedKeys.push_back(focused());
    EXPECT_TRUE(marked(focused())) << focused()->objectName().toStdString();
    key(Qt::Key_Tab);
  }
  EXPECT_EQ(walkedKeys, keys);
  EXPECT_EQ(focused(), panel.Option4(1));
  // F2 again puts the lists in front, the first one focused.
  key(Qt::Key_F2);
  EXPECT_TRUE(panel.Frame1(0)->isVisible());
  EXPECT_EQ(focused(), panel.List2(0));
}

// Route 12 from the keypad, then every stop to the end and one back, with
// Space and Enter on the focused button; the board is checked at each stop
// against the sample's own CSV.
TEST_F(KeyboardRideTest, aWholeRideIsDrivenByTheKeyboardAlone) {
  ASSERT_TRUE(active);
  const std::vector<SampleStop> stops = readSampleStops(QStringLiteral(DEZ4_SAMPLES "/12.csv"));
  ASSERT_EQ(stops.size(), 15u);
  ASSERT_TRUE(tabTo(panel.List2(0)));
  key(Qt::Key_F2);
  ASSERT_TRUE(panel.Frame1(1)->isVisible());

  ASSERT_TRUE(tabTo(panel.CommandButton1(10)));
  key(Qt::Key_Space);
  key(Qt::Key_1);
  key(Qt::Key_2);
  ASSERT_TRUE(tabTo(panel.CommandButton1(11)));
  key(Qt::Key_Enter);
  key(Qt::Key_1, Qt::KeypadModifier);
  EXPECT_EQ(panel.Label2(0)->text(), u"12"_qs);
  EXPECT_EQ(panel.Label2(2)->text(), u"1"_qs);
  ASSERT_TRUE(tabTo(panel.Command1(1)));
  key(Qt::Key_Space);
  ASSERT_TRUE(messages.messages().isEmpty()) << messages.messages().first().text.toStdString();
  EXPECT_EQ(route().RouteNo.toInt(), 12);
  expectBoardAt(stops[0], 1);

  ASSERT_TRUE(tabTo(panel.Command2(1)));
  for (int row = 2; row <= 15; ++row) {
    key(row % 2 ? Qt::Key_Return : Qt::Key_Space);
    expectBoardAt(stops[size_t(row - 1)], row);
  }
  key(Qt::Key_Space);
  expectBoardAt(stops[14], 15);

  key(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(focused(), panel.Command2(0));
  key(Qt::Key_Space);
  expectBoardAt(stops[13], 14);

  // Display clear and back, from the keyboard.
  key(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(focused(), panel.Check1());
  key(Qt::Key_Space);
  EXPECT_TRUE(panel.Check1()->isChecked());
  EXPECT_EQ(slot(1), DegitValue(QString()));
  key(Qt::Key_Enter);
  EXPECT_FALSE(panel.Check1()->isChecked());
  expectBoardAt(stops[13], 14);
}

// The menu of the program's own features, which a right click opens, opens
// from the keyboard at the focused control.
TEST_F(KeyboardRideTest, theOwnFeaturesMenuOpensFromTheKeyboard) {
  ASSERT_TRUE(active);
  QMenu *menu = panel.ownFeaturesMenu();
  menu->addAction(u"降車ボタン"_qs);
  panel.Command4()->setFocus(Qt::TabFocusReason);
  for (const auto &[k, modifiers] :
       {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
    key(k, modifiers);
    EXPECT_TRUE(menu->isVisible()) << k;
    EXPECT_TRUE(menu->geometry().contains(panel.Command4()->mapToGlobal(panel.Command4()->rect().center())));
    menu->close();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    panel.Command4()->setFocus(Qt::TabFocusReason);
  }
}

}  // namespace
}  // namespace dez4::test
