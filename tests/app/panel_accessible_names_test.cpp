// The control panel as a screen reader finds it: every control by its
// caption, with its role and state; the digit lists and sliders with the
// values they show; the keypad's displays as texts that tell each digit as
// it is typed.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QScrollBar>

#include "app/reversed_scroll_bar.h"
#include "tests/app/accessibility_events.h"
#include "tests/app/control_panel_fixture.h"

namespace dez4::test {
namespace {

QAccessibleInterface *readerOf(QObject *object) { return QAccessible::queryAccessibleInterface(object); }

class PanelReadingTest : public ControlPanelTest {};

struct ControlCase {
  const char *what;
  QWidget *control;
  QString name;
  QAccessible::Role role;
  bool enabled;
  bool checkable;
  bool checked;
};

TEST_F(PanelReadingTest, everyControlIsReadByItsCaptionWithItsRoleAndState) {
  const QAccessible::Role button = QAccessible::Button;
  // Qt reads a push button that stays down as a check box: pressed or not.
  const QAccessible::Role toggle = QAccessible::CheckBox;
  const ControlCase cases[] = {
      {"list panel", panel.Frame1(0), u"系統設定"_qs, QAccessible::Grouping, true, false, false},
      {"keypad panel", panel.Frame1(1), u"系統設定（テンキー）"_qs, QAccessible::Grouping, true, false,
       false},
      {"first route digit", panel.List2(0), u"系統 1桁目"_qs, QAccessible::SpinBox, true, false, false},
      {"last route digit", panel.List2(4), u"系統 5桁目"_qs, QAccessible::SpinBox, true, false, false},
      {"first section digit", panel.List3(0), u"区間 1桁目"_qs, QAccessible::SpinBox, true, false, false},
      {"last section digit", panel.List3(2), u"区間 3桁目"_qs, QAccessible::SpinBox, true, false, false},
      {"list reset", panel.Command1(0), u"リセット"_qs, button, true, false, false},
      {"route display", panel.Label2(0), u"系統 未入力"_qs, QAccessible::StaticText, true, false, false},
      {"section display", panel.Label2(2), u"区間 未入力"_qs, QAccessible::StaticText, true, false, false},
      {"key 7", panel.CommandButton1(7), u"7"_qs, button, true, false, false},
      {"key 0", panel.CommandButton1(0), u"0"_qs, button, true, false, false},
      {"route key", panel.CommandButton1(10), u"系統"_qs, button, true, false, false},
      {"section key", panel.CommandButton1(11), u"区間"_qs, button, true, false, false},
      {"keypad reset", panel.Command1(1), u"リセット"_qs, button, true, false, false},
      {"display clear", panel.Check1(), u"表示消去"_qs, toggle, false, true, false},
      {"stop back", panel.Command2(0), u"データ戻し"_qs, button, false, false, false},
      {"stop on", panel.Command2(1), u"データ送り"_qs, button, false, false, false},
      {"announcements", panel.grpM_Tape(), u"音合使用不可"_qs, QAccessible::Grouping, false, false, false},
      {"announcement back", panel.cmdTapeBack(), u"戻し"_qs, button, false, false, false},
      {"announcement on", panel.cmdTapeNext(), u"送り"_qs, button, false, false, false},
      {"announcement stop", panel.cmdTapeStop(), u"■"_qs, button, false, false, false},
      {"voice adjustment", panel.cmdTapeSet(), u"調整"_qs, button, false, false, false},
      {"backlight", panel.Frame2(), u"バックライト"_qs, QAccessible::Grouping, true, false, false},
      {"backlight off", panel.Option4(0), u"OFF"_qs, toggle, true, true, true},
      {"backlight 1", panel.Option4(1), u"ON1"_qs, toggle, true, true, false},
      {"backlight 2", panel.Option4(2), u"ON2"_qs, toggle, true, true, false},
      {"scroll speed", panel.HScroll1(0)->bar(), u"ｽｸﾛｰﾙ速度"_qs, QAccessible::Slider, true, false, false},
      {"scroll interval", panel.HScroll1(1)->bar(), u"ｽｸﾛｰﾙ間隔"_qs, QAccessible::Slider, true, false, false},
      {"late night", panel.Check2(), u"深夜料金"_qs, QAccessible::CheckBox, true, true, false},
      {"options", panel.Command4(), u"設定..."_qs, button, true, false, false},
      {"version", panel.Command8(), u"ﾊﾞｰｼﾞｮﾝ"_qs, button, true, false, false},
      {"preview switch", panel.Check4(), u">>"_qs, toggle, true, true, false},
  };
  for (const ControlCase &c : cases) {
    SCOPED_TRACE(c.what);
    QAccessibleInterface *reader = readerOf(c.control);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Name), c.name);
    EXPECT_EQ(reader->role(), c.role);
    EXPECT_EQ(reader->state().disabled, !c.enabled);
    EXPECT_EQ(reader->state().checkable, c.checkable);
    EXPECT_EQ(reader->state().checked, c.checked);
    // The focus mark drawn over a control is no child a reader should find.
    if (c.role != QAccessible::Grouping) {
      EXPECT_EQ(reader->childCount(), 0);
    }
  }
  EXPECT_EQ(readerOf(panel.Check4())->text(QAccessible::Description), u"整理券プレビューを開きます"_qs);
  EXPECT_EQ(readerOf(panel.CommandButton1(10))->text(QAccessible::Description), u"系統番号を打ち始めます"_qs);
}

// The states follow the panel: a route set enables the stop buttons, the
// switches read as pressed, the backlight as the one chosen.
TEST_F(PanelReadingTest, statesFollowThePanel) {
  writeNumberedRoute(u"12.hy3"_qs, 5);
  setRoute(u"12"_qs, u"1"_qs);
  for (QWidget *w : {static_cast<QWidget *>(panel.Command2(0)), static_cast<QWidget *>(panel.Command2(1)),
                     static_cast<QWidget *>(panel.Check1())})
    EXPECT_FALSE(readerOf(w)->state().disabled) << w->objectName().toStdString();
  click(panel.Check1());
  EXPECT_TRUE(readerOf(panel.Check1())->state().checked);
  EXPECT_TRUE(readerOf(panel.Command2(1))->state().disabled) << "display clear locks the stop buttons";
  click(panel.Check1());
  click(panel.Option4(2));
  EXPECT_TRUE(readerOf(panel.Option4(2))->state().checked);
  EXPECT_FALSE(readerOf(panel.Option4(0))->state().checked);
  click(panel.Check2());
  EXPECT_TRUE(readerOf(panel.Check2())->state().checked);
}

// A reader's toggle action does what a click does: the panel acts on the
// click, so a bare toggle would flip the switch heard while the board stayed.
TEST_F(PanelReadingTest, aReadersToggleOrPressOnASwitchActsAsAClick) {
  writeNumberedRoute(u"12.hy3"_qs, 5);
  setRoute(u"12"_qs, u"1"_qs);
  for (const QString &action :
       {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
    SCOPED_TRACE(action.toStdString());
    QAccessibleActionInterface *actions = readerOf(panel.Check1())->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(action));
    actions->doAction(action);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.Check1()->isChecked());
    EXPECT_FALSE(panel.Command2(1)->isEnabled()) << "display clear locks the stop buttons";
    actions->doAction(action);
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.Check1()->isChecked());
    EXPECT_TRUE(panel.Command2(1)->isEnabled());
  }
}

// The sliders hold their largest value at the left; a reader hears the value
// shown beside them, not the scroll bar's negated one.
TEST_F(PanelReadingTest, slidersAreReadWithTheValueTheyShow) {
  struct Case {
    int index;
    int min, max, start, set;
  } cases[] = {{0, 1, 2000, 1, 500}, {1, 0, 3000, 0, 2500}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.index);
    QAccessibleValueInterface *value = readerOf(panel.HScroll1(c.index)->bar())->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), c.min);
    EXPECT_EQ(value->maximumValue().toInt(), c.max);
    EXPECT_EQ(value->currentValue().toInt(), c.start);
    QTest::keyClick(panel.HScroll1(c.index)->bar(), Qt::Key_Left);
    EXPECT_EQ(value->currentValue().toInt(), c.start + 1) << "Left moves toward the larger values";
    value->setCurrentValue(c.set);
    EXPECT_EQ(panel.HScroll1(c.index)->value(), c.set);
    EXPECT_EQ(panel.Label1(c.index)->text(), QString::number(c.set));
    EXPECT_EQ(readerOf(panel.HScroll1(c.index)->bar())->text(QAccessible::Value), QString::number(c.set));
  }
}

// A digit list is a spin box of the digit it shows; every turn is told.
TEST_F(PanelReadingTest, digitListsAreReadAsTheDigitInViewAndTellEveryTurn) {
  AccessibilityEvents told;
  DigitList *list = panel.List2(3);
  QAccessibleInterface *reader = readerOf(list);
  QAccessibleValueInterface *value = reader->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->currentValue().toInt(), 0);
  EXPECT_EQ(value->maximumValue().toInt(), 9);
  EXPECT_EQ(reader->childCount(), 0) << "the ten digits are its value, not ten items to walk";
  // What the list view tells of an item by its index (the focus on the
  // current one) is told of the list, not of an item Qt cannot find.
  EXPECT_EQ(reader->child(3), reader);
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_7);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(value->currentValue().toInt(), 6);
  EXPECT_EQ(reader->text(QAccessible::Value), u"6"_qs);
  EXPECT_EQ(told.valuesOf(list), (QVariantList{1, 7, 6}));
  value->setCurrentValue(2);
  EXPECT_EQ(list->shownDigit(), 2);
  EXPECT_EQ(told.valuesOf(list).size(), 4);
}

// The route and the section are read as they are typed on the keypad.
TEST_F(PanelReadingTest, keypadDisplaysReadTheDigitsAsTheyAreTyped) {
  AccessibilityEvents told;
  QLabel *route = panel.Label2(0);
  QLabel *section = panel.Label2(2);
  QAccessibleInterface *routeReader = readerOf(route);
  ASSERT_NE(routeReader->textInterface(), nullptr);
  EXPECT_TRUE(routeReader->state().readOnly);

  typeOnKeypad(u"R305"_qs);
  EXPECT_EQ(routeReader->text(QAccessible::Name), u"系統 305"_qs);
  EXPECT_EQ(routeReader->text(QAccessible::Value), u"305"_qs);
  EXPECT_EQ(routeReader->textInterface()->text(0, routeReader->textInterface()->characterCount()), u"305"_qs);
  EXPECT_EQ(routeReader->valueInterface()->currentValue().toInt(), 305);
  EXPECT_EQ(told.valuesOf(route), (QVariantList{u"3"_qs, u"30"_qs, u"305"_qs}));
  EXPECT_EQ(told.count(route, QAccessible::NameChanged), 3);

  typeOnKeypad(u"S12"_qs);
  EXPECT_EQ(readerOf(section)->text(QAccessible::Name), u"区間 12"_qs);
  EXPECT_EQ(told.valuesOf(section), (QVariantList{u"1"_qs, u"12"_qs}));
  // A sixth digit is not taken, and nothing is told.
  typeOnKeypad(u"R12345"_qs);
  const qsizetype before = told.valuesOf(route).size();
  typeOnKeypad(u"6"_qs);
  EXPECT_EQ(told.valuesOf(route).size(), before);
  EXPECT_EQ(routeReader->text(QAccessible::Name), u"系統 12345"_qs);
  // "系統" starts again with an empty display.
  typeOnKeypad(u"R"_qs);
  EXPECT_EQ(routeReader->text(QAccessible::Name), u"系統 未入力"_qs);
  EXPECT_FALSE(routeReader->valueInterface()->currentValue().isValid());
}

}  // namespace
}  // namespace dez4::test
