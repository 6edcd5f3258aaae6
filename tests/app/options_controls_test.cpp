// Every control of the options dialog, used as the operator uses it, writes
// its own setting and no other (an option button also clears the others of
// its group). One table holds every setting with the controls that write it:
// its text box or list or button, and its "..." or colour button.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <functional>

#include "app/frm_option.h"
#include "platform/dialogs/support_dialogs.h"
#include "settings/settings.h"
#include "tests/support/fake_system.h"
#include "tests/support/message_recorder.h"

namespace dez4::test {
namespace {

// The macro must be a string literal, since it is joined to the rest of the path at compile time.
// The fake file chooser returns this path and the Command1 row expects it back unchanged.
const QString kPlugin = QStringLiteral(DEZ4_SAMPLES "/plugins/barcode.4SP");

class OptionsControlsTest : public ::testing::Test {
 protected:
  OptionsControlsTest() {
    // Each hook answers at once with a fixed value, so a click on a "..." or colour button returns
    // with the choice made and no real dialog waits for input. The rows below expect exactly these
    // values.
    SupportDialogHooks hooks;
    hooks.folderDlg = [](QWidget *, const QString &) { return QStringLiteral("/chosen/folder"); };
    hooks.fileDlg = [](QWidget *, int, const QString &filters, const QString &, const QString &) {
      // The filter text tells the plug-in chooser from the others: one that contains *.4SP gets
      // the plug-in, and any other gets the .wav path, even when a panel picture is being chosen.
      return filters.contains(QStringLiteral("*.4SP")) ? kPlugin : QStringLiteral("/chosen/file.wav");
    };
    hooks.chooseColor = [](QWidget *, OleColor &colour, CustomColors &) {
      colour = 0x123456;
      return 1;
    };
    hooks.dlg111 = [](QWidget *, SystemTime &date) {
      date.wYear = 2031;
      date.wMonth = 7;
      date.wDay = 9;
      return 1;
    };
    setSupportDialogHooks(hooks);
    // Every control usable: the frames that follow a check box or an
    // option button are open.
    settings.setSelected(QStringLiteral("PanelIndividual"), true);
    for (const char *name :
         {"InfoStopOrderOn", "InfoTicketNumberOn", "InfoRouteNumberOn", "InfoColumnOn", "UseTicketPreview"})
      settings.setChecked(QString::fromLatin1(name), true);
    dialog.show();
  }
  // The hooks outlive the fixture unless they are replaced, so an empty set is put back for the
  // tests that follow.
  ~OptionsControlsTest() override { setSupportDialogHooks({}); }

  // Every setting's value: texts as text, the rest as the stored number.
  QHash<QString, QVariant> snapshot() const {
    // The values are copied out, so a snapshot taken before a click stays as it was while the
    // settings change. Text and Label settings are read with text(), all other kinds with value().
    QHash<QString, QVariant> values;
    for (const QString &name : settings.names()) {
      const Settings::Kind kind = settings.kind(name);
      values.insert(name, kind == Settings::Kind::Text || kind == Settings::Kind::Label
                              ? QVariant(settings.text(name))
                              : QVariant(settings.value(name)));
    }
    return values;
  }

  // Qt check boxes and radio buttons take a click only on their indicator and caption. A point
  // near the top left corner hits these even when the widget is much wider than its words, where
  // the default click at the centre could miss.
  void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, 6)); }
  // The page comes first because the Option5 buttons belong to the sounds page. A soundPage of -1
  // leaves the sub-page as it is.
  void showPage(int page, int soundPage) {
    click(dialog.Option1(page));
    if (soundPage >= 0) click(dialog.Option5(soundPage));
  }

  FakeSystem system{QDateTime(QDate(2009, 3, 5), QTime(9, 41, 5))};
  MessageRecorder messages;
  // Declared before the dialog, which is built on it: members are constructed in this order and
  // destroyed in reverse, so the settings outlive the dialog.
  Settings settings;
  frmOption dialog{settings};
};

TEST_F(OptionsControlsTest, everyControlWritesItsOwnSettingAndNoOther) {
  // The rows are all built first and run later, in list order. The use functions therefore capture
  // pointers and values by copy and never refer to the locals of the helper that made them.
  struct Row {
    QString control;
    const char *setting;
    int page;
    int soundPage;  // Option5's sub-page on the sounds page, -1 elsewhere
    std::function<void()> use;
    QVariant expected;  // what the setting reads afterwards
  };
  QList<Row> rows;
  const auto typed = [&](const QString &control, const char *setting, int page, int soundPage,
                         QLineEdit *edit) {
    rows.append({control, setting, page, soundPage,
                 [this, edit, setting] {
                   // Key clicks add to what the box already holds, so the setting is emptied
                   // first. Without this, a path left by an earlier row would stay in front of
                   // "typed" and the comparison would fail.
                   settings.setText(QString::fromLatin1(setting), QString());
                   QTest::keyClicks(edit, QStringLiteral("typed"));
                 },
                 QStringLiteral("typed")});
  };
  const auto chosen = [&](const QString &control, const char *setting, int page, int soundPage,
                          QPushButton *button, const QString &expected) {
    rows.append({control, setting, page, soundPage, [this, button] { click(button); }, expected});
  };
  const auto colour = [&](const QString &control, const char *setting, int page, QPushButton *button) {
    rows.append({control, setting, page, -1, [this, button] { click(button); }, 0x123456});
  };
  const auto checked = [&](const QString &control, const char *setting, int page, QCheckBox *box) {
    // The expected value is worked out while the table is built, not when the row runs. This holds
    // because each check box setting has just one row: InfoColumnOn, switched on in the
    // constructor, is on here, so its row expects 0 after the click.
    const bool after = !settings.isChecked(QString::fromLatin1(setting));
    rows.append({control, setting, page, -1, [this, box] { click(box); }, after ? 1 : 0});
  };
  const auto option = [&](const QString &control, const char *setting, int page, int soundPage,
                          QRadioButton *button) {
    rows.append({control, setting, page, soundPage,
                 [this, button, setting] {
                   // Another button of the group selected first, so the click changes something.
                   const QString name = QString::fromLatin1(setting);
                   // A click on an option button that is already selected changes nothing and
                   // would prove nothing. Selecting the first other member of the group clears
                   // this one, and the click must then bring it back to -1, the stored value of a
                   // selected option.
                   for (const QString &other : settings.groupMembers(name))
                     if (other != name) {
                       settings.setSelected(other, true);
                       break;
                     }
                   click(button);
                 },
                 -1});
  };
  const auto picked = [&](const QString &control, const char *setting, int page, int soundPage,
                          QComboBox *list, int index) {
    rows.append({control, setting, page, soundPage,
                 [list, index] {
                   // This call moves the list but emits no activated signal, which Qt sends only
                   // for a choice by the user. The next line sends it, as a real choice would.
                   list->setCurrentIndex(index);
                   emit list->activated(index);
                 },
                 index});
  };

  // Page 0: data folders.
  for (int i = 0; i < 2; ++i) {
    // Both rows write the same setting. The typed row leaves "typed" there, so the chosen row has
    // to replace it with the folder.
    const char *setting = i == 0 ? "FareDataFolder" : "BroadcastDataFolder";
    typed(QStringLiteral("Text2(%1)").arg(i), setting, 0, -1, dialog.Text2(i));
    chosen(QStringLiteral("Command3(%1) ...").arg(i), setting, 0, -1, dialog.Command3(i),
           QStringLiteral("/chosen/folder"));
  }
  // Page 1: ticket numbers and panel pictures. The switches that close
  // frames come after the controls inside them.
  const char *labelColours[] = {"TicketNumberColorOff", "TicketNumberColorOn1", "TicketNumberColorOn2"};
  for (int i = 0; i < 3; ++i)
    colour(QStringLiteral("Command5(%1)").arg(i), labelColours[i], 1, dialog.Command5(i));
  picked(QStringLiteral("Combo2"), "TicketNumberStyle", 1, -1, dialog.Combo2(), 5);
  checked(QStringLiteral("Check2"), "TicketNumberLeadingZero", 1, dialog.Check2());
  checked(QStringLiteral("Check1"), "ShowTicketNumbers", 1, dialog.Check1());
  // The numbers are Option3 indexes and do not follow the order of the settings. PanelIndividual
  // comes first: its row moves the selection away and clicks it back, which leaves the frames open
  // for the rows after it.
  const std::pair<int, const char *> panelOptions[] = {
      {1, "PanelIndividual"}, {7, "PanelOffBuiltIn"}, {6, "PanelOffUser"}, {3, "PanelOn1BuiltIn"},
      {2, "PanelOn1User"},    {4, "PanelOn2BuiltIn"}, {5, "PanelOn2User"}};
  for (const auto &[index, setting] : panelOptions)
    option(QStringLiteral("Option3(%1)").arg(index), setting, 1, -1, dialog.Option3(index));
  const char *panelFiles[] = {"PanelOffFile", "PanelOn1File", "PanelOn2File"};
  for (int i = 0; i < 3; ++i) {
    typed(QStringLiteral("txtSelectPanel(%1)").arg(i), panelFiles[i], 1, -1, dialog.txtSelectPanel(i));
    chosen(QStringLiteral("Command6(%1) ...").arg(i), panelFiles[i], 1, -1, dialog.Command6(i),
           QStringLiteral("/chosen/file.wav"));
  }
  // Kept after the picture rows because choosing PanelAuto takes the selection away from
  // PanelIndividual, which those rows need.
  option(QStringLiteral("Option3(0)"), "PanelAuto", 1, -1, dialog.Option3(0));
  // Page 2: digits and information digits.
  const char *digitColours[] = {"DigitBackColor", "DigitUnlitColor", "DigitLitColor"};
  for (int i = 0; i < 3; ++i)
    colour(QStringLiteral("Command8(%1)").arg(i), digitColours[i], 2, dialog.Command8(i));
  picked(QStringLiteral("Combo4(0)"), "InfoStopOrderSlot", 2, -1, dialog.Combo4(0), 7);
  picked(QStringLiteral("Combo4(1)"), "InfoTicketNumberSlot", 2, -1, dialog.Combo4(1), 8);
  picked(QStringLiteral("Combo4(2)"), "InfoRouteNumberSlot", 2, -1, dialog.Combo4(2), 9);
  picked(QStringLiteral("Combo4(3)"), "InfoColumnSlot", 2, -1, dialog.Combo4(3), 10);
  picked(QStringLiteral("Combo4(4)"), "InfoColumnIndex", 2, -1, dialog.Combo4(4), 120);
  checked(QStringLiteral("Check3(4)"), "InfoStopOrderFromZero", 2, dialog.Check3(4));
  // The four switches come after their lists, since the constructor turned them on and each click
  // here turns one off.
  checked(QStringLiteral("Check3(0)"), "InfoStopOrderOn", 2, dialog.Check3(0));
  checked(QStringLiteral("Check3(1)"), "InfoTicketNumberOn", 2, dialog.Check3(1));
  checked(QStringLiteral("Check3(2)"), "InfoRouteNumberOn", 2, dialog.Check3(2));
  checked(QStringLiteral("Check3(3)"), "InfoColumnOn", 2, dialog.Check3(3));
  // Page 3: the stop-name line.
  colour(QStringLiteral("Command9(0)"), "StopNameBackColor", 3, dialog.Command9(0));
  colour(QStringLiteral("Command9(1)"), "StopNameForeColor", 3, dialog.Command9(1));
  colour(QStringLiteral("Command9(2)"), "StopNameTsugiwaColor", 3, dialog.Command9(2));
  picked(QStringLiteral("Combo3"), "StopNameFontMode", 3, -1, dialog.Combo3(), 3);
  picked(QStringLiteral("Combo6"), "StopNameTsugiwaMode", 3, -1, dialog.Combo6(), 2);
  picked(QStringLiteral("Combo5"), "StopNameTsugiwaFontMode", 3, -1, dialog.Combo5(), 1);
  checked(QStringLiteral("Check4"), "StopNameFontBold", 3, dialog.Check4());
  checked(QStringLiteral("Check5"), "StopNameTsugiwaBold", 3, dialog.Check5());
  // Page 4: sounds; the step sounds on sub-page 1, the pre-announcement ones on 0.
  const std::pair<int, const char *> sounds[] = {{0, "RouteSetSound"},      {1, "ResetSound"},
                                                 {7, "StepSound"},          {8, "StepSound1"},
                                                 {9, "StepSound2"},         {10, "StepSound3"},
                                                 {3, "PreBroadcastSound"},  {4, "PreBroadcastSound1"},
                                                 {5, "PreBroadcastSound2"}, {6, "PreBroadcastSound3"}};
  for (const auto &[index, setting] : sounds) {
    // Indexes 7 to 10 are on sub-page 1, 3 to 6 on sub-page 0, and 0 and 1 are outside both. So 8
    // gives 1, 4 gives 0 and 1 gives -1.
    const int soundPage = index >= 7 ? 1 : index >= 3 ? 0 : -1;
    typed(QStringLiteral("txtSelectSound(%1)").arg(index), setting, 4, soundPage,
          dialog.txtSelectSound(index));
    chosen(QStringLiteral("cmdSelectSound(%1) ...").arg(index), setting, 4, soundPage,
           dialog.cmdSelectSound(index), QStringLiteral("/chosen/file.wav"));
  }
  option(QStringLiteral("Option6(0)"), "StepSoundSync", 4, 1, dialog.Option6(0));
  option(QStringLiteral("Option6(1)"), "StepSoundAsync", 4, 1, dialog.Option6(1));
  option(QStringLiteral("Option2(0)"), "StepSoundAlways", 4, 1, dialog.Option2(0));
  option(QStringLiteral("Option2(1)"), "StepSoundByColumn", 4, 1, dialog.Option2(1));
  // The row before leaves StepSoundByColumn selected, so the list is used in the mode that reads a
  // column.
  picked(QStringLiteral("Combo1"), "StepSoundColumn", 4, 1, dialog.Combo1(), 40);
  option(QStringLiteral("Option7(0)"), "PreBroadcastSync", 4, 0, dialog.Option7(0));
  option(QStringLiteral("Option7(1)"), "PreBroadcastAsync", 4, 0, dialog.Option7(1));
  // Option2 holds two separate groups: 0 and 1 for the step sound, 2 and 3 for the
  // pre-announcement. Selecting in one must leave the other alone.
  option(QStringLiteral("Option2(2)"), "PreBroadcastAlways", 4, 0, dialog.Option2(2));
  option(QStringLiteral("Option2(3)"), "PreBroadcastByFlag", 4, 0, dialog.Option2(3));
  // Page 5: the ticket preview.
  chosen(QStringLiteral("Command1 ..."), "TicketPluginFile", 5, -1, dialog.Command1(), kPlugin);
  // Runs after the Command1 row, so there is a plug-in path to clear and an empty text shows a
  // real change.
  chosen(QStringLiteral("Command11 ×"), "TicketPluginFile", 5, -1, dialog.Command11(), QString());
  option(QStringLiteral("Option4(0)"), "TicketDateAtPrint", 5, -1, dialog.Option4(0));
  option(QStringLiteral("Option4(1)"), "TicketDateAtRouteSet", 5, -1, dialog.Option4(1));
  option(QStringLiteral("Option4(2)"), "TicketDateFixed", 5, -1, dialog.Option4(2));
  // The date hook's year 2031, month 7 and day 9 must be stored with month and day padded to two
  // digits.
  chosen(QStringLiteral("Command7 日付選択..."), "TicketFixedDate", 5, -1, dialog.Command7(),
         QStringLiteral("2031/07/09"));
  // Last, since it closes the ticket frames.
  checked(QStringLiteral("chkUseSeiriPrev"), "UseTicketPreview", 5, dialog.chkUseSeiriPrev());

  QSet<QString> covered;
  for (const Row &row : rows) {
    const QString setting = QString::fromLatin1(row.setting);
    SCOPED_TRACE(qPrintable(row.control + QStringLiteral(" → ") + setting));
    covered.insert(setting);
    // The page is switched before the first snapshot, so the comparison covers only what the row's
    // control does.
    showPage(row.page, row.soundPage);
    // A row's own preparation (a text cleared, another button of the group
    // selected) touches only its setting and group, which are not compared.
    const QHash<QString, QVariant> before = snapshot();
    row.use();
    const QHash<QString, QVariant> after = snapshot();
    EXPECT_EQ(after.value(setting), row.expected);
    const QStringList group = settings.groupMembers(setting);
    for (const QString &name : settings.names()) {
      if (name == setting || group.contains(name) || after.value(name) == before.value(name)) continue;
      // ADD_FAILURE does not stop the test, so one run lists every setting that changed by
      // mistake, each with its old and new value.
      ADD_FAILURE() << qPrintable(name) << " changed too: " << qPrintable(before.value(name).toString())
                    << " → " << qPrintable(after.value(name).toString());
    }
  }
  const QStringList names = settings.names();
  // The sets must match both ways: a setting without a row fails here, and so does a row whose
  // setting name is unknown to Settings.
  EXPECT_EQ(covered, QSet<QString>(names.begin(), names.end())) << "every setting has a row";
  EXPECT_TRUE(messages.empty()) << qPrintable(messages.empty() ? QString() : messages.last().text);
}

}  // namespace
}  // namespace dez4::test
