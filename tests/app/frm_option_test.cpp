/*
 * Operates a shown frmOption as a person would and checks that the dialog and its Settings object
 * stay in step. Clicks and typing must reach the settings at once, and a setting changed directly
 * must show in its control and lock or unlock the controls that depend on it. The colour, folder
 * and file dialogs and the file manager are replaced by hooks, which record what they were given
 * and return a prepared answer. A fixed date and time replaces the system clock, so the date
 * filled in at start is known.
 */
#include "app/frm_option.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "display/m_degit.h"
#include "platform/dialogs/support_dialogs.h"
#include "platform/system_shell.h"
#include "platform/twips.h"
#include "settings/settings.h"
#include "tests/support/fake_system.h"

namespace dez4::test {
namespace {

// The members are built in the order they are declared, and that order matters: the clock and the
// settings have to exist before the dialog, which uses both while it is built.
class OptionsDialogTest : public ::testing::Test {
 protected:
  // Shown from the start because many tests ask isVisible(), which is false for everything in a
  // window that is not shown.
  OptionsDialogTest() { dialog.show(); }
  // The hooks outlive a test and hold references to its local variables, so they are cleared even
  // when a check has ended the test early.
  ~OptionsDialogTest() override {
    setSupportDialogHooks({});
    setFileManagerOpener({});
  }

  // Clicks near the top left corner, where the mark of a check box or radio button is. These react
  // within their mark and text, so the middle of a wide one could miss.
  void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, 6)); }
  void showPage(int page) { click(dialog.Option1(page)); }
  // Picks a list entry as the operator does.
  void pick(QComboBox *list, int index) {
    // Setting the index from code does not send activated(), which Qt keeps for a choice by the
    // user. Both steps together give what a real choice does.
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
  // Shortens the setting keys, which are plain ASCII.
  QString s(const char *name) { return QString::fromLatin1(name); }

  // The month and the day have one figure each, so the tests also see whether the date is padded
  // with zeros.
  FakeSystem system{QDateTime(QDate(2009, 3, 5), QTime(9, 41, 5))};
  Settings settings;
  frmOption dialog{settings};
};

TEST_F(OptionsDialogTest, windowIsTheFixedOptionsDialog) {
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("オプション"));
  EXPECT_EQ(dialog.size(), QSize(638, 374));
  // Equal limits are what makes the window impossible to resize.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  const Qt::WindowFlags flags = dialog.windowFlags();
  // Without a close button or a system menu, the title bar offers no way round the OK button.
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
}

// A locked control's caption stays readable on the grey dialog, as the
// system's grey text is: "0から数える" starts locked.
TEST_F(OptionsDialogTest, lockedCaptionsStayReadable) {
  showPage(2);
  QCheckBox *fromZero = dialog.Check3(4);
  // Stops here if the box is unlocked, as its normal black text would pass without proving
  // anything.
  ASSERT_FALSE(fromZero->isEnabled());
  // Judges the painted result, since a palette entry alone would not show what the style makes of
  // it.
  const QImage picture = fromZero->grab().toImage();
  // Counts pixels clearly darker than the background: the limit is 0xA0, the dialog's grey is
  // 0xC0.
  int dark = 0;
  // The caption's half of the box, right of the check mark.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = picture.width() / 2; x < picture.width(); ++x)
      if (qGray(picture.pixel(x, y)) < 0xA0) ++dark;
  EXPECT_GT(dark, 10) << "the locked caption is hardly darker than the dialog";
}

TEST_F(OptionsDialogTest, escapeDoesNotLeaveTheDialog) {
  // Escape dismisses a QDialog by default, so the dialog has to refuse it itself.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  // A close request from code is refused in the same way. Pressing OK is tested at the end and
  // does hide the window.
  dialog.close();
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(OptionsDialogTest, pageButtonsBringTheirPageToTheFront) {
  // The wide spaces belong to the button texts and must match exactly.
  const QString captions[6] = {QStringLiteral("運賃データと　放送用データ"),
                               QStringLiteral("パネルと整理券番号表示"),
                               QStringLiteral("デジタル部品と情報用数字"),
                               QStringLiteral("停名の設定"),
                               QStringLiteral("サウンド"),
                               QStringLiteral("　　整理券　　　プレビュー")};
  // The first step is 855 twips and the others are 840, so the tops are listed and not computed.
  const int tops[6] = {45, 900, 1740, 2580, 3420, 4260};
  EXPECT_EQ(dialog.currentPage(), 0);
  EXPECT_TRUE(dialog.Option1(0)->isChecked());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(dialog.Option1(i)->text(), captions[i]);
    // 1250 and 833 do not divide by 15, so the expected rectangle goes through twipsRect to be
    // rounded in the same way.
    EXPECT_EQ(dialog.Option1(i)->geometry(), twipsRect(90, tops[i], 1250, 833));
    EXPECT_EQ(dialog.Frame1(i)->geometry(), twipsRect(1455, 75, 8000, 5000));
  }
  // Jumps forward and back and ends on page 0, so the first page has to come back after having
  // been left.
  for (int i : {3, 5, 1, 0}) {
    showPage(i);
    EXPECT_EQ(dialog.currentPage(), i);
    // All six are checked each time, as a page left visible behind the new one would otherwise go
    // unnoticed.
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(dialog.Option1(k)->isChecked(), k == i) << i << " " << k;
      EXPECT_EQ(dialog.Frame1(k)->isVisible(), k == i) << i << " " << k;
    }
  }
}

TEST_F(OptionsDialogTest, soundSubPagesStartWithTheStepSounds) {
  showPage(4);
  EXPECT_EQ(dialog.Option5(1)->text(), QStringLiteral("送り・戻し時のサウンド..."));
  EXPECT_EQ(dialog.Option5(0)->text(), QStringLiteral("放送前のサウンド..."));
  // The inner page in front at the start is number 1, not number 0.
  EXPECT_TRUE(dialog.Option5(1)->isChecked());
  EXPECT_TRUE(dialog.Frame2(1)->isVisible());
  EXPECT_FALSE(dialog.Frame2(0)->isVisible());
  click(dialog.Option5(0));
  EXPECT_TRUE(dialog.Frame2(0)->isVisible());
  EXPECT_FALSE(dialog.Frame2(1)->isVisible());
  EXPECT_FALSE(dialog.Option5(1)->isChecked());
  // Both inner pages fill the same rectangle, so one must be hidden when the other shows.
  EXPECT_EQ(dialog.Frame2(0)->geometry(), dialog.Frame2(1)->geometry());
}

TEST_F(OptionsDialogTest, startUpFillsTheListsAndDatesTheFixedDate) {
  EXPECT_EQ(dialog.Combo2()->count(), 12);
  EXPECT_EQ(dialog.Combo2()->itemText(0), QStringLiteral("1,2,3... 40 （既定の表示）"));
  EXPECT_EQ(dialog.Combo2()->itemText(11), QStringLiteral("(無地)、2,3... 40"));
  EXPECT_EQ(dialog.Combo2()->currentIndex(), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(dialog.Combo4(i)->count(), 40) << i;
    // Entry 39 reads "40": an entry's number is its index plus one, here and in the column lists
    // below.
    EXPECT_EQ(dialog.Combo4(i)->itemText(39), QStringLiteral("40"));
    EXPECT_EQ(dialog.Combo4(i)->currentIndex(), 0);
  }
  // These two lists choose a data column, not a cell of the board, and therefore run to 150.
  for (QComboBox *list : {dialog.Combo4(4), dialog.Combo1()}) {
    EXPECT_EQ(list->count(), 150);
    EXPECT_EQ(list->itemText(149), QStringLiteral("150"));
    EXPECT_EQ(list->currentIndex(), 0);
  }
  // The three font lists start with nothing selected.
  for (QComboBox *list : {dialog.Combo3(), dialog.Combo5(), dialog.Combo6()})
    EXPECT_EQ(list->currentIndex(), -1);
  EXPECT_EQ(dialog.Combo3()->count(), 5);
  EXPECT_EQ(dialog.Combo6()->itemText(1), QStringLiteral("「次は」を表示（「は」が小さい）"));
  EXPECT_EQ(dialog.Label10()->text(), QStringLiteral("2009/03/05"));
  // The start date goes into the settings too and not just onto the label.
  EXPECT_EQ(settings.text(s("TicketFixedDate")), QStringLiteral("2009/03/05"));
  EXPECT_EQ(dialog.M_Degit1()->DegitSize(), 0);
  // With this switched off, a double click on the preview digit opens no settings dialog.
  EXPECT_FALSE(dialog.M_Degit1()->UserSet());
  EXPECT_EQ(dialog.M_Degit1()->Value(), DegitValue(123));
}

// Every kind of control: the operator's edit is in the settings at once, and
// a change of the setting from elsewhere shows in the control.
TEST_F(OptionsDialogTest, editsGoIntoTheSettingsAtOnce) {
  showPage(4);
  QTest::keyClicks(dialog.txtSelectSound(8), QStringLiteral("one.wav"));
  // The box numbers and the setting names count differently: box 8 is StepSound1, and box 6 below
  // is PreBroadcastSound3.
  EXPECT_EQ(settings.text(s("StepSound1")), QStringLiteral("one.wav"));
  settings.setText(s("PreBroadcastSound3"), QStringLiteral("three.mid"));
  EXPECT_EQ(dialog.txtSelectSound(6)->text(), QStringLiteral("three.mid"));

  click(dialog.Option6(0));
  EXPECT_TRUE(settings.isSelected(s("StepSoundSync")));
  // Selecting one setting of a pair clears the other, in the settings as well as on the buttons.
  EXPECT_FALSE(settings.isSelected(s("StepSoundAsync")));
  EXPECT_FALSE(dialog.Option6(1)->isChecked());
  click(dialog.Option6(0));  // a selected button stays selected
  EXPECT_TRUE(dialog.Option6(0)->isChecked());
  EXPECT_TRUE(settings.isSelected(s("StepSoundSync")));
  settings.setSelected(s("StepSoundByColumn"), true);
  EXPECT_TRUE(dialog.Option2(1)->isChecked());
  EXPECT_FALSE(dialog.Option2(0)->isChecked());

  pick(dialog.Combo1(), 2);
  // The settings store the index in the list, so 2 stands for column 3.
  EXPECT_EQ(settings.listIndex(s("StepSoundColumn")), 2);

  showPage(3);
  pick(dialog.Combo6(), 2);
  EXPECT_EQ(settings.listIndex(s("StopNameTsugiwaMode")), 2);
  settings.setListIndex(s("StopNameFontMode"), 4);
  EXPECT_EQ(dialog.Combo3()->currentIndex(), 4);
  // An index of -1 is a valid setting and means that nothing is selected. It must reach the list
  // unchanged.
  settings.setListIndex(s("StopNameFontMode"), -1);
  EXPECT_EQ(dialog.Combo3()->currentIndex(), -1);
  click(dialog.Check5());
  EXPECT_TRUE(settings.isChecked(s("StopNameTsugiwaBold")));
  settings.setChecked(s("StopNameFontBold"), true);
  EXPECT_TRUE(dialog.Check4()->isChecked());

  showPage(5);
  settings.setText(s("TicketFixedDate"), QStringLiteral("2010/12/31"));
  // The fixed date is shown on a label, so it changes through the setting and not by typing.
  EXPECT_EQ(dialog.Label10()->text(), QStringLiteral("2010/12/31"));
  settings.setSelected(s("TicketDateFixed"), true);
  EXPECT_TRUE(dialog.Option4(2)->isChecked());
  EXPECT_FALSE(dialog.Option4(0)->isChecked());
}

TEST_F(OptionsDialogTest, aGroupMayShowNoneSelected) {
  // Qt does not let the checked button of an exclusive group be unchecked, so the dialog has to
  // get round that to show a pair with neither selected.
  settings.setSelected(s("PanelAuto"), false);
  EXPECT_FALSE(dialog.Option3(0)->isChecked());
  EXPECT_FALSE(dialog.Option3(1)->isChecked());
}

TEST_F(OptionsDialogTest, colourButtonsShowAndChooseTheirSetting) {
  OleColor offered = 0;
  CustomColors offeredCustom{};
  // Captured by reference, so the test can switch from cancel to confirm without installing the
  // hook again.
  int answer = 0;
  SupportDialogHooks hooks;
  hooks.chooseColor = [&](QWidget *owner, OleColor &color, CustomColors &custom) {
    EXPECT_EQ(owner, &dialog);
    offered = color;
    offeredCustom = custom;
    // Written on a cancel too. The dialog must drop the colour when the answer is 0 but keep the
    // custom colours either way.
    color = 0x123456;
    custom[16] = 0xABCDEF;
    return answer;
  };
  setSupportDialogHooks(hooks);
  settings.customColors()[0] = 0x010203;

  showPage(3);
  // The first click is the cancelled one, as the answer is still 0.
  click(dialog.Command9(1));
  EXPECT_EQ(offered, 0x00FFFFu);
  EXPECT_EQ(offeredCustom[0], 0x010203u);
  EXPECT_EQ(settings.color(s("StopNameForeColor")), 0x00FFFFu);  // cancelled
  EXPECT_EQ(settings.customColors()[16], 0xABCDEFu);             // the dialog's custom colours are kept

  answer = 1;
  click(dialog.Command9(1));
  EXPECT_EQ(settings.color(s("StopNameForeColor")), 0x123456u);
  // Colours are stored with red in the lowest byte, while a style sheet puts red first. 0x123456
  // has red 0x56, green 0x34 and blue 0x12, which gives #563412.
  EXPECT_TRUE(dialog.Command9(1)->styleSheet().contains(QStringLiteral("#563412")));
}

TEST_F(OptionsDialogTest, aDigitColourReachesThePreviewDigitAtOnce) {
  SupportDialogHooks hooks;
  hooks.chooseColor = [](QWidget *, OleColor &color, CustomColors &) {
    // Pure red, as the lowest byte is red.
    color = 0x0000FF;
    return 1;
  };
  setSupportDialogHooks(hooks);
  showPage(2);
  EXPECT_EQ(dialog.M_Degit1()->DegitForeColor(), 0x72D2F8u);
  click(dialog.Command8(2));
  EXPECT_EQ(settings.color(s("DigitLitColor")), 0x0000FFu);
  EXPECT_EQ(dialog.M_Degit1()->DegitForeColor(), 0x0000FFu);
  // The second way in: no button is involved, and the preview still has to follow.
  settings.setColor(s("DigitBackColor"), 0x00FF00);
  EXPECT_EQ(dialog.M_Degit1()->BackColor(), 0x00FF00u);
  // Neither change may touch the third colour, which keeps its starting value.
  EXPECT_EQ(dialog.M_Degit1()->BaseForeColor(), 0x969696u);
}

// The dependent enabling holds after every change, by a click and by a
// change of the setting alike (as a settings file makes it).
TEST_F(OptionsDialogTest, ticketNumberFrameFollowsItsCheckBox) {
  showPage(1);
  EXPECT_TRUE(dialog.Frame3()->isEnabled());
  click(dialog.Check1());
  EXPECT_FALSE(settings.isChecked(s("ShowTicketNumbers")));
  EXPECT_FALSE(dialog.Frame3()->isEnabled());
  // The check box stands beside the frame it governs, not inside it. Inside, it would lock itself
  // and could not be ticked again.
  EXPECT_TRUE(dialog.Check1()->isEnabled());
  click(dialog.Check1());
  EXPECT_TRUE(dialog.Frame3()->isEnabled());
  // Stores the plain number 0, where the clicks above went through the check box.
  settings.setValue(s("ShowTicketNumbers"), 0);
  EXPECT_FALSE(dialog.Frame3()->isEnabled());
  EXPECT_FALSE(dialog.Check1()->isChecked());
}

TEST_F(OptionsDialogTest, informationListsFollowTheirCheckBoxes) {
  showPage(2);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(dialog.Combo4(i)->isEnabled()) << i;
  EXPECT_FALSE(dialog.Check3(4)->isEnabled());

  click(dialog.Check3(0));
  EXPECT_TRUE(dialog.Combo4(0)->isEnabled());
  EXPECT_TRUE(dialog.Check3(4)->isEnabled());
  // Ticked and then locked by the next click: locking must not clear the tick or the stored
  // setting.
  click(dialog.Check3(4));
  click(dialog.Check3(0));
  EXPECT_FALSE(dialog.Check3(4)->isEnabled());
  EXPECT_TRUE(dialog.Check3(4)->isChecked());
  EXPECT_TRUE(settings.isChecked(s("InfoStopOrderFromZero")));

  // Gives for each setting the lists it unlocks. InfoColumnOn has two, one for the data column and
  // one for the cell.
  const struct {
    const char *on;
    std::vector<int> lists;
  } rules[] = {{"InfoTicketNumberOn", {1}}, {"InfoRouteNumberOn", {2}}, {"InfoColumnOn", {3, 4}}};
  for (const auto &rule : rules) {
    settings.setValue(s(rule.on), 1);
    // Looks at all five lists each time, so that a list unlocked by the wrong setting is found as
    // well.
    for (int i = 0; i < 5; ++i) {
      const bool expected = std::find(rule.lists.begin(), rule.lists.end(), i) != rule.lists.end();
      EXPECT_EQ(dialog.Combo4(i)->isEnabled(), expected) << rule.on << " " << i;
    }
    // Switched off again before the next round, or its lists would still be enabled there.
    settings.setValue(s(rule.on), 0);
  }
  click(dialog.Check3(3));
  EXPECT_TRUE(dialog.Combo4(3)->isEnabled());
  EXPECT_TRUE(dialog.Combo4(4)->isEnabled());
}

TEST_F(OptionsDialogTest, pictureFramesShowWhileThePanelsAreChosenOneByOne) {
  showPage(1);
  // Set while the frames are hidden, to show further down that hiding and showing them leaves the
  // file name alone.
  settings.setText(s("PanelOn1File"), QStringLiteral("on1.bmp"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(dialog.Frame6(i)->isVisible()) << i;
    EXPECT_FALSE(dialog.Frame6(i)->isEnabled()) << i;
  }
  click(dialog.Option3(1));
  EXPECT_TRUE(settings.isSelected(s("PanelIndividual")));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(dialog.Frame6(i)->isVisible()) << i;
    EXPECT_TRUE(dialog.Frame6(i)->isEnabled()) << i;
  }
  // The Option3 buttons form several separate groups. Choosing number 2 clears its partner, number
  // 3, and must leave the choice between automatic and individual panels as it is.
  click(dialog.Option3(2));
  EXPECT_TRUE(settings.isSelected(s("PanelOn1User")));
  EXPECT_FALSE(dialog.Option3(3)->isChecked());
  click(dialog.Option3(0));
  EXPECT_FALSE(dialog.Frame6(1)->isVisible());
  // Going back to automatic hides the frames but keeps what was chosen inside them.
  EXPECT_TRUE(settings.isSelected(s("PanelOn1User")));
  EXPECT_EQ(dialog.txtSelectPanel(1)->text(), QStringLiteral("on1.bmp"));
  settings.setSelected(s("PanelIndividual"), true);
  EXPECT_TRUE(dialog.Frame6(2)->isVisible());
}

TEST_F(OptionsDialogTest, typedFoldersAreTheSettingsAsTyped) {
  QTest::keyClicks(dialog.Text2(0), QStringLiteral("/data/fares"));
  // The text is taken as typed, whether or not such a folder exists.
  EXPECT_EQ(settings.text(s("FareDataFolder")), QStringLiteral("/data/fares"));
  settings.setText(s("BroadcastDataFolder"), QStringLiteral("tape"));
  EXPECT_EQ(dialog.Text2(1)->text(), QStringLiteral("tape"));
}

TEST_F(OptionsDialogTest, folderChoiceTakesTheFolderAndCancelKeepsTheOld) {
  settings.setText(s("FareDataFolder"), QStringLiteral("old"));
  // Left null for the first click, which is how the folder dialog reports a cancel.
  QString answer;
  QString title;
  SupportDialogHooks hooks;
  hooks.folderDlg = [&](QWidget *, const QString &t) {
    title = t;
    return answer;
  };
  setSupportDialogHooks(hooks);

  click(dialog.Command3(0));
  EXPECT_EQ(title, QStringLiteral("フォルダーを選択してください"));
  EXPECT_EQ(settings.text(s("FareDataFolder")), QStringLiteral("old"));

  answer = QStringLiteral("/srv/fares");
  click(dialog.Command3(0));
  EXPECT_EQ(settings.text(s("FareDataFolder")), QStringLiteral("/srv/fares"));
  EXPECT_EQ(dialog.Text2(0)->text(), QStringLiteral("/srv/fares"));
}

TEST_F(OptionsDialogTest, openButtonHandsTheFolderTextToTheFileManager) {
  QStringList opened;
  // Replaces the launch of a real file manager and records the folder it would open.
  setFileManagerOpener([&](const QString &folder) { opened << folder; });
  settings.setText(s("BroadcastDataFolder"), QStringLiteral("/srv/tape"));
  click(dialog.Command10(1));
  EXPECT_EQ(opened, QStringList{QStringLiteral("/srv/tape")});
}

TEST_F(OptionsDialogTest, fileChoicesOfferTheirFiltersAndCancelKeepsTheOld) {
  // Filters are pairs of a description and a pattern, each followed by a null character, and one
  // more null ends the list. The null is added as a QChar, because text read from a plain C string
  // would stop at it.
  const QChar nul(0);
  const QString soundFilters = QStringLiteral("Waveサウンド(*.wav)") + nul + QStringLiteral("*.wav") + nul +
                               QStringLiteral("MP3サウンド(*.mp3)") + nul + QStringLiteral("*.mp3") + nul +
                               QStringLiteral("MIDIシーケンス(*.mid)") + nul + QStringLiteral("*.mid") + nul +
                               nul;
  const QString pictureFilters = QStringLiteral("ビットマップ(*.bmp)") + nul + QStringLiteral("*.bmp") + nul +
                                 QStringLiteral("GIF画像(*.gif)") + nul + QStringLiteral("*.gif") + nul +
                                 QStringLiteral("JPEG画像(*.jpg)") + nul + QStringLiteral("*.jpg") + nul +
                                 nul;
  // One record for each opened dialog, so that all calls can be compared after the clicks.
  struct Call {
    int flags;
    QString filters, initial, title;
  };
  QList<Call> calls;
  QString answer;
  SupportDialogHooks hooks;
  hooks.fileDlg = [&](QWidget *owner, int flags, const QString &filters, const QString &initial,
                      const QString &title) {
    EXPECT_EQ(owner, &dialog);
    calls.append({flags, filters, initial, title});
    return answer;
  };
  setSupportDialogHooks(hooks);
  settings.setText(s("ResetSound"), QStringLiteral("old.wav"));

  showPage(4);
  click(dialog.cmdSelectSound(1));
  EXPECT_EQ(settings.text(s("ResetSound")), QStringLiteral("old.wav"));
  answer = QStringLiteral("/snd/new.mp3");
  click(dialog.cmdSelectSound(1));
  // Index 10 is the last sound box and belongs to StepSound3. The answer is the same file as for
  // the click before.
  click(dialog.cmdSelectSound(10));
  EXPECT_EQ(settings.text(s("ResetSound")), QStringLiteral("/snd/new.mp3"));
  EXPECT_EQ(settings.text(s("StepSound3")), QStringLiteral("/snd/new.mp3"));

  showPage(1);
  // The picture buttons sit in frames that are locked until the panels are chosen one by one, and
  // a locked button ignores a click.
  click(dialog.Option3(1));
  answer = QStringLiteral("/pic/on2.jpg");
  click(dialog.Command6(2));
  EXPECT_EQ(settings.text(s("PanelOn2File")), QStringLiteral("/pic/on2.jpg"));

  // Three sound choices, the cancelled one included, and one picture choice. A wrong count ends
  // the test here, before calls[3] is read.
  ASSERT_EQ(calls.size(), 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].filters, soundFilters);
    EXPECT_EQ(calls[i].title, QStringLiteral("サウンドの選択"));
  }
  EXPECT_EQ(calls[3].filters, pictureFilters);
  EXPECT_EQ(calls[3].title, QStringLiteral("パネル画像の選択"));
  for (const Call &call : calls) {
    EXPECT_EQ(call.flags, 0);
    // The dialog starts without a proposed file, although ResetSound already holds a name.
    EXPECT_EQ(call.initial, QString());
  }
}

// The words after a list's gap begin just right of the list, whatever the
// width of the font.
TEST_F(OptionsDialogTest, wordsAfterAGapStartRightOfTheList) {
  showPage(2);
  // The list is a sibling lying over the check box, so the frame around both is painted to get
  // them in one picture.
  QWidget *frame = dialog.Check3(1)->parentWidget();
  const QImage shot = frame->grab().toImage();
  const QRect list = dialog.Combo4(1)->geometry();
  // The middle line of the check box, where its caption is drawn.
  const int row = dialog.Check3(1)->geometry().center().y();
  int ink = 0;
  // Starts three pixels past the list to stay clear of its border. The strip is 14 columns by 11
  // rows, or 154 pixels, of which more than 10 must be dark.
  for (int x = list.right() + 3; x <= list.right() + 16; ++x)
    for (int y = row - 5; y <= row + 5; ++y)
      if (qGray(shot.pixel(x, y)) < 100) ++ink;
  EXPECT_GT(ink, 10);
}

TEST_F(OptionsDialogTest, okHidesTheDialog) {
  // The fixture destroys the dialog afterwards; pressing OK just takes it off the screen.
  click(dialog.Command4());
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace dez4::test
