// The options dialog as a screen reader finds it and the keyboard walks it:
// every control named by the caption it stands beside, the page buttons as
// tabs of a tab list, and the pages switched with the keys.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/frm_option.h"
#include "display/m_degit.h"
#include "settings/settings.h"
#include "tests/support/fake_system.h"

namespace dez4::test {
namespace {

QAccessibleInterface *readerOf(QObject *object) { return QAccessible::queryAccessibleInterface(object); }

// The names of the labels a reader is told label the control.
QStringList labelsOf(QWidget *control) {
  QStringList names;
  for (const auto &relation : readerOf(control)->relations(QAccessible::Label))
    names << relation.first->text(QAccessible::Name);
  return names;
}

class OptionsReadingTest : public ::testing::Test {
 protected:
  OptionsReadingTest() { dialog.show(); }
  static QWidget *focused() { return QApplication::focusWidget(); }
  static void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(focused(), nullptr);
    QTest::keyClick(focused(), Qt::Key(k), modifiers);
  }

  FakeSystem system;
  Settings settings;
  frmOption dialog{settings};
};

struct NameCase {
  const char *what;
  QWidget *control;
  QString name;
  QString description;
};

// The dialog writes a check box's setting on its click; a reader's toggle
// action must write it too, not only flip the box.
TEST_F(OptionsReadingTest, aReadersToggleOnACheckBoxWritesItsSetting) {
  const QString setting = u"TicketNumberLeadingZero"_qs;
  QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(dialog.Check2())->actionInterface();
  ASSERT_NE(actions, nullptr);
  for (int turn = 0; turn < 2; ++turn) {
    const bool before = settings.isChecked(setting);
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(dialog.Check2()->isChecked(), !before);
    EXPECT_EQ(settings.isChecked(setting), !before);
  }
}

TEST_F(OptionsReadingTest, controlsAreNamedByTheCaptionTheyStandBeside) {
  const NameCase cases[] = {
      {"fare folder", dialog.Text2(0), u"運賃データ(*.hy3)のあるフォルダー"_qs, {}},
      {"broadcast folder", dialog.Text2(1), u"放送用データ(*****Tp.csv)のあるフォルダー"_qs, {}},
      {"fare folder chooser", dialog.Command3(0), u"運賃データ(*.hy3)のあるフォルダー..."_qs, {}},
      {"label colour OFF", dialog.Command5(0), u"OFF"_qs, u"整理券番号のバックライトカラー(文字色)"_qs},
      {"label colour ON2", dialog.Command5(2), u"ON2"_qs, u"整理券番号のバックライトカラー(文字色)"_qs},
      {"ON1 picture", dialog.txtSelectPanel(1), u"ON1の画像"_qs, {}},
      {"ON1 picture chooser", dialog.Command6(1), u"ON1の画像..."_qs, {}},
      {"digit back colour", dialog.Command8(0), u"背景色"_qs, {}},
      {"digit unlit colour", dialog.Command8(1), u"未発光時の文字色"_qs, {}},
      {"digit lit colour", dialog.Command8(2), u"発光時の文字色"_qs, {}},
      {"preview digit", dialog.M_Degit1(), u"プレビュー"_qs, {}},
      {"ticket number digit", dialog.Check3(1), u"整理券番号を、 コマ目に表示する。"_qs, {}},
      {"data column digit", dialog.Check3(3), u"データの 列目の値を、 コマ目に表示する。"_qs, {}},
      {"its slot list", dialog.Combo4(3), {}, u"データの 列目の値を、 コマ目に表示する。"_qs},
      {"line back colour", dialog.Command9(0), u"背景色"_qs, {}},
      {"prefix colour", dialog.Command9(2), u"「次は」の文字色"_qs, {}},
      {"route set sound", dialog.txtSelectSound(0), u"系統設定時のサウンド"_qs, {}},
      {"reset sound", dialog.txtSelectSound(1), u"リセット時のサウンド"_qs, {}},
      {"reset sound chooser", dialog.cmdSelectSound(1), u"リセット時のサウンド..."_qs, {}},
      {"step sound always", dialog.txtSelectSound(7), u"常に右記のサウンドを鳴らす"_qs,
       u"送り・戻し時のサウンド"_qs},
      {"step sound 1", dialog.txtSelectSound(8), u"「1」の場合"_qs, u"送り・戻し時のサウンド"_qs},
      {"pre-announcement 1", dialog.txtSelectSound(4), u"「1」の場合"_qs, u"放送前のサウンド"_qs},
      {"plug-in",
       dialog.txtSeiriPlgDir(),
       u"整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）"_qs,
       {}},
      {"plug-in chooser", dialog.Command1(), u"整理券プラグイン..."_qs, {}},
      {"plug-in clear", dialog.Command11(), u"×"_qs, u"整理券プラグインの指定を消す"_qs},
      {"properties", dialog.List1(), u"上記プラグインのプロパティ"_qs, {}},
      {"notes", dialog.txtPlginComment(), u"上記プラグインの特記事項"_qs, {}},
      {"fixed date", dialog.Label10(), u"右記の日付に固定"_qs, {}},
      {"OK", dialog.Command4(), u"OK"_qs, {}},
      {"page", dialog.Frame1(1), u"パネルと整理券番号表示"_qs, {}},
      {"frame in a page", dialog.Frame4(), u"本体パネル"_qs, {}},
      {"frame in a frame", dialog.Frame6(0), u"バックライトOFF時の画像"_qs, {}},
      {"frame with a note", dialog.Frame2(0), u"放送前のサウンド"_qs,
       u"※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"_qs},
      {"label frame", dialog.Frame3(), u"整理券番号自動表示機能を使用"_qs, {}},
  };
  for (const NameCase &c : cases) {
    SCOPED_TRACE(c.what);
    QAccessibleInterface *reader = readerOf(c.control);
    ASSERT_NE(reader, nullptr);
    if (!c.name.isEmpty()) {
      EXPECT_EQ(reader->text(QAccessible::Name), c.name);
    }
    if (!c.description.isEmpty()) {
      EXPECT_EQ(reader->text(QAccessible::Description), c.description);
    }
  }
  // A list is read with the entry chosen; its caption is a label that labels
  // it (the frame it stands in labels it too).
  EXPECT_TRUE(labelsOf(dialog.Combo2()).contains(u"整理券番号表示設定"_qs))
      << labelsOf(dialog.Combo2()).join(u"|"_qs).toStdString();
  EXPECT_TRUE(labelsOf(dialog.Combo3()).contains(u"フォントオプション："_qs))
      << labelsOf(dialog.Combo3()).join(u"|"_qs).toStdString();
  EXPECT_TRUE(labelsOf(dialog.Combo6()).contains(u"「次は」表示オプション："_qs))
      << labelsOf(dialog.Combo6()).join(u"|"_qs).toStdString();
  EXPECT_TRUE(labelsOf(dialog.Combo5()).contains(u"フォントオプション："_qs))
      << labelsOf(dialog.Combo5()).join(u"|"_qs).toStdString();
  EXPECT_EQ(readerOf(dialog.Combo1())->text(QAccessible::Description), u"運賃データの 列目 のデータが、"_qs);
}

// No control is left to a reader without a word: every button, box, list
// and text has a name, or, for a list, a label or a description, and no
// name is a bare "...".
TEST_F(OptionsReadingTest, noControlIsLeftWithoutAName) {
  QList<QWidget *> controls;
  for (QWidget *w : dialog.findChildren<QWidget *>())
    if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
        qobject_cast<QListWidget *>(w) || qobject_cast<QPlainTextEdit *>(w))
      controls << w;
  ASSERT_GT(controls.size(), 60);
  for (QWidget *w : controls) {
    SCOPED_TRACE(w->objectName().toStdString());
    QAccessibleInterface *reader = readerOf(w);
    if (qobject_cast<QComboBox *>(w)) {
      EXPECT_FALSE(labelsOf(w).isEmpty() && reader->text(QAccessible::Description).isEmpty());
      continue;
    }
    const QString name = reader->text(QAccessible::Name).trimmed();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_NE(name, u"..."_qs);
  }
}

TEST_F(OptionsReadingTest, pageButtonsAreTabsOfATabList) {
  const QString names[frmOption::kPageCount] = {u"運賃データと放送用データ"_qs,
                                                u"パネルと整理券番号表示"_qs,
                                                u"デジタル部品と情報用数字"_qs,
                                                u"停名の設定"_qs,
                                                u"サウンド"_qs,
                                                u"整理券プレビュー"_qs};
  QAccessibleInterface *list = readerOf(dialog.Option1(0))->parent();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::PageTabList);
  EXPECT_EQ(list->text(QAccessible::Name), u"設定のページ"_qs);
  ASSERT_EQ(list->childCount(), frmOption::kPageCount);
  for (int i = 0; i < frmOption::kPageCount; ++i) {
    SCOPED_TRACE(i);
    QAccessibleInterface *tab = list->child(i);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->object(), dialog.Option1(i));
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name), names[i]);
    EXPECT_EQ(tab->state().selected, i == 0);
  }
  // A reader's press brings the page to the front and moves the selection.
  QAccessibleActionInterface *press = list->child(3)->actionInterface();
  ASSERT_NE(press, nullptr);
  press->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(dialog.currentPage(), 3);
  EXPECT_TRUE(dialog.Frame1(3)->isVisible());
  EXPECT_TRUE(list->child(3)->state().selected);
  EXPECT_FALSE(list->child(0)->state().selected);
  // The sound page's two sub-page buttons are tabs too.
  EXPECT_EQ(readerOf(dialog.Option5(0))->role(), QAccessible::PageTab);
  EXPECT_TRUE(readerOf(dialog.Option5(1))->state().selected);
}

TEST_F(OptionsReadingTest, pagesAreSwitchedWithTheKeyboard) {
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.Option1(0)->setFocus(Qt::TabFocusReason);
  key(Qt::Key_Down);
  EXPECT_EQ(dialog.currentPage(), 1);
  EXPECT_EQ(focused(), dialog.Option1(1));
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  EXPECT_EQ(dialog.currentPage(), 5) << "the arrows go round";
  EXPECT_EQ(focused(), dialog.Option1(5));

  // From a control of the page: Ctrl+Page Down / Ctrl+Tab on, Ctrl+Page Up back.
  key(Qt::Key_Down);
  ASSERT_EQ(dialog.currentPage(), 0);
  dialog.Text2(0)->setFocus(Qt::TabFocusReason);
  key(Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(dialog.currentPage(), 1);
  key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(dialog.currentPage(), 2);
  key(Qt::Key_PageUp, Qt::ControlModifier);
  key(Qt::Key_PageUp, Qt::ControlModifier);
  key(Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(dialog.currentPage(), 5);

  // The sub-pages of the sounds, left to right as they stand.
  dialog.Option1(4)->click();
  dialog.Option5(1)->setFocus(Qt::TabFocusReason);
  key(Qt::Key_Right);
  EXPECT_EQ(dialog.currentSoundPage(), 0);
  EXPECT_EQ(focused(), dialog.Option5(0));
  key(Qt::Key_Right);
  EXPECT_EQ(dialog.currentSoundPage(), 1);

  // Tab starts at the page buttons, before the page they show.
  dialog.Option1(0)->click();
  dialog.Command4()->setFocus(Qt::TabFocusReason);
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), dialog.Option1(0));
}

// Tab from a page's button reads the page as it stands: top to bottom, left
// to right, a list in a caption's gap right after the words before it, the
// sounds' sub-page buttons before the sub-page.
TEST_F(OptionsReadingTest, tabReadsEachPageInItsOrder) {
  for (const char *on :
       {"ShowTicketNumbers", "InfoStopOrderOn", "InfoTicketNumberOn", "InfoRouteNumberOn", "InfoColumnOn"})
    settings.setChecked(QString::fromLatin1(on), true);
  settings.setSelected(u"PanelIndividual"_qs, true);
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  const auto walk = [&](int page) {
    dialog.Option1(page)->click();
    dialog.Option1(page)->setFocus(Qt::TabFocusReason);
    QList<QWidget *> walked;
    for (int i = 0; i < 40; ++i) {
      key(Qt::Key_Tab);
      if (focused() == dialog.Command4()) break;
      walked << focused();
    }
    return walked;
  };
  const QList<QWidget *> panelPage = {
      dialog.Check1(),   dialog.Command5(0), dialog.Command5(1),       dialog.Command5(2),
      dialog.Combo2(),   dialog.Check2(),    dialog.Option3(0),        dialog.Option3(1),
      dialog.Option3(7), dialog.Option3(6),  dialog.txtSelectPanel(0), dialog.Command6(0),
      dialog.Option3(3), dialog.Option3(2),  dialog.txtSelectPanel(1), dialog.Command6(1),
      dialog.Option3(4), dialog.Option3(5),  dialog.txtSelectPanel(2), dialog.Command6(2)};
  EXPECT_EQ(walk(1), panelPage);
  const QList<QWidget *> digitPage = {
      dialog.Command8(0), dialog.Command8(1), dialog.Command8(2), dialog.Check3(0), dialog.Combo4(0),
      dialog.Check3(4),   dialog.Check3(1),   dialog.Combo4(1),   dialog.Check3(2), dialog.Combo4(2),
      dialog.Check3(3),   dialog.Combo4(4),   dialog.Combo4(3)};
  EXPECT_EQ(walk(2), digitPage);
  // The sub-page buttons are one stop, at the one chosen, as the page buttons are.
  const QList<QWidget *> soundPage = {
      dialog.txtSelectSound(0),  dialog.cmdSelectSound(0), dialog.txtSelectSound(1), dialog.cmdSelectSound(1),
      dialog.Option5(1),         dialog.Option6(0),        dialog.Option6(1),        dialog.Option2(0),
      dialog.txtSelectSound(7),  dialog.cmdSelectSound(7), dialog.Option2(1),        dialog.Combo1(),
      dialog.txtSelectSound(8),  dialog.cmdSelectSound(8), dialog.txtSelectSound(9), dialog.cmdSelectSound(9),
      dialog.txtSelectSound(10), dialog.cmdSelectSound(10)};
  EXPECT_EQ(walk(4), soundPage);
}

}  // namespace
}  // namespace dez4::test
