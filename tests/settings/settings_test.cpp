/*
 * Exercises the settings store, where a setting is addressed by a string name and its kind decides
 * which calls and values it takes. The tests build a fresh Settings, write through setValue() or
 * the call for the kind, and read back through either. Bad list and check values throw, selecting
 * an option also changes the rest of its group, and real changes are told through the changed
 * signal. The misuse handler belongs to the class and not to one object, so the test that replaces
 * it sets a failing one again before it ends.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/failure.h"
#include "tests/support/fake_system.h"

namespace dez4 {
namespace {

using Kind = Settings::Kind;

TEST(Settings, startUpValuesOfEveryKind) {
  // The clock is fixed before the settings are built, because the TicketFixedDate label below
  // takes its start text from the current date: 25 March 2009 gives 2009/03/25.
  test::FakeSystem system(QDateTime(QDate(2009, 3, 25), QTime(9, 41, 5)));
  const Settings s;
  const struct {
    const char *name;
    Kind kind;
    // The meaning depends on the kind: a check holds 0 or 1, a selected option holds -1 and a
    // cleared one 0, a list holds a position counted from 0 with -1 for no entry, and a colour
    // holds its number.
    int value;
  } values[] = {
      {"ShowTicketNumbers", Kind::Check, 1},
      {"TicketNumberLeadingZero", Kind::Check, 0},
      {"TicketNumberColorOff", Kind::Colour, 0x008000},
      {"TicketNumberColorOn2", Kind::Colour, 0x00C000},
      {"DigitLitColor", Kind::Colour, 0x72D2F8},
      {"StopNameForeColor", Kind::Colour, 0x00FFFF},
      {"TicketNumberStyle", Kind::List, 0},
      {"InfoColumnIndex", Kind::List, 0},
      {"StopNameFontMode", Kind::List, -1},
      {"StopNameTsugiwaMode", Kind::List, -1},
      {"StopNameTsugiwaFontMode", Kind::List, -1},
      {"PanelAuto", Kind::Option, -1},
      {"PanelIndividual", Kind::Option, 0},
      {"PanelOffBuiltIn", Kind::Option, -1},
      {"PanelOn1User", Kind::Option, 0},
      {"StepSoundSync", Kind::Option, 0},
      {"StepSoundAsync", Kind::Option, -1},
      {"PreBroadcastSync", Kind::Option, -1},
      {"TicketDateAtPrint", Kind::Option, -1},
      {"TicketDateFixed", Kind::Option, 0},
  };
  for (const auto &v : values) {
    const QString name = QString::fromLatin1(v.name);
    EXPECT_EQ(s.kind(name), v.kind) << v.name;
    EXPECT_EQ(s.value(name), v.value) << v.name;
  }
  // Ticked is stored as 1 and selected as -1, yet both read as true through the call for their
  // kind.
  EXPECT_TRUE(s.isChecked(QStringLiteral("ShowTicketNumbers")));
  EXPECT_TRUE(s.isSelected(QStringLiteral("PanelAuto")));
  EXPECT_EQ(s.color(QStringLiteral("DigitBackColor")), 0x808080u);
  EXPECT_EQ(s.kind(QStringLiteral("FareDataFolder")), Kind::Text);
  EXPECT_EQ(s.text(QStringLiteral("FareDataFolder")), QString());
  EXPECT_EQ(s.kind(QStringLiteral("TicketFixedDate")), Kind::Label);
  EXPECT_EQ(s.text(QStringLiteral("TicketFixedDate")), QStringLiteral("2009/03/25"));
  EXPECT_EQ(s.control(QStringLiteral("PanelOffBuiltIn")), QStringLiteral("Option3(7)"));
}

TEST(Settings, namesFollowTheTableAndAreAllDistinct) {
  const Settings s;
  const QStringList names = s.names();
  EXPECT_EQ(names.first(), QStringLiteral("FareDataFolder"));
  EXPECT_EQ(names.last(), QStringLiteral("TicketFixedDate"));
  // A name used twice would collapse in the set and leave it smaller than the list.
  EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
  for (const char *name : {"PanelOn2File", "InfoStopOrderFromZero", "StepSound3", "PreBroadcastSound3",
                           "UseTicketPreview", "TicketPluginFile", "StopNameTsugiwaBold"})
    EXPECT_TRUE(s.contains(QString::fromLatin1(name))) << name;
}

TEST(Settings, listEntriesAreTheSystemTexts) {
  const Settings s;
  const QStringList styles = s.listEntries(QStringLiteral("TicketNumberStyle"));
  // This has to be an ASSERT, since the indexing below would run past the end of a shorter list.
  ASSERT_EQ(styles.size(), 12);
  EXPECT_EQ(styles[0], QStringLiteral("1,2,3... 40 （既定の表示）"));
  EXPECT_EQ(styles[1], QStringLiteral("0,1,2... 39"));
  EXPECT_EQ(styles[2], QStringLiteral("「なし」、1,2... 39"));
  // The stored value is the position, so the order of the entries matters as much as their
  // wording: a saved 9 must go on meaning this text.
  EXPECT_EQ(styles[9], QStringLiteral("「券無し」、2,3... 40"));
  EXPECT_EQ(styles[11], QStringLiteral("(無地)、2,3... 40"));

  // Positions count from 0 but the texts count from 1, so position 39 shows "40" and position 149
  // of the longer lists shows "150".
  const QStringList slots40 = s.listEntries(QStringLiteral("InfoColumnSlot"));
  ASSERT_EQ(slots40.size(), 40);
  EXPECT_EQ(slots40.first(), QStringLiteral("1"));
  EXPECT_EQ(slots40.last(), QStringLiteral("40"));
  EXPECT_EQ(s.listEntries(QStringLiteral("StepSoundColumn")).size(), 150);
  EXPECT_EQ(s.listEntries(QStringLiteral("InfoColumnIndex")).last(), QStringLiteral("150"));
  EXPECT_EQ(s.listEntries(QStringLiteral("StopNameFontMode")).size(), 5);
  EXPECT_EQ(s.listEntries(QStringLiteral("StopNameFontMode"))[4],
            QStringLiteral("英数字はゴシック、それ以外は明朝"));
  EXPECT_EQ(s.listEntries(QStringLiteral("StopNameTsugiwaMode"))[1],
            QStringLiteral("「次は」を表示（「は」が小さい）"));
  EXPECT_EQ(s.listEntries(QStringLiteral("StopNameTsugiwaFontMode")),
            QStringList({QStringLiteral("すべてゴシック体"), QStringLiteral("「は」だけ明朝体"),
                         QStringLiteral("すべて明朝体"), QStringLiteral("「は」だけゴシック体")}));
}

TEST(Settings, selectingAnOptionClearsTheRestOfItsGroupOnly) {
  Settings s;
  // TicketDateAtPrint is the selected one at start, so this write has to clear it as well as set
  // the new option.
  s.setSelected(QStringLiteral("TicketDateFixed"), true);
  EXPECT_TRUE(s.isSelected(QStringLiteral("TicketDateFixed")));
  EXPECT_FALSE(s.isSelected(QStringLiteral("TicketDateAtPrint")));
  EXPECT_FALSE(s.isSelected(QStringLiteral("TicketDateAtRouteSet")));

  // Writing -1 through the general call has the same effect on the group as setSelected(true).
  s.setValue(QStringLiteral("PanelIndividual"), -1);
  EXPECT_FALSE(s.isSelected(QStringLiteral("PanelAuto")));
  EXPECT_TRUE(s.isSelected(QStringLiteral("PanelOffBuiltIn"))) << "another group changed";
  EXPECT_TRUE(s.isSelected(QStringLiteral("PanelOn1BuiltIn")));
  EXPECT_EQ(s.groupMembers(QStringLiteral("TicketDateAtPrint")).size(), 3);
}

// Clearing does not pick a replacement, so a group can be left with no option selected.
TEST(Settings, clearingAnOptionClearsOnlyItself) {
  Settings s;
  s.setSelected(QStringLiteral("StepSoundAlways"), false);
  s.setValue(QStringLiteral("StepSoundByColumn"), 0);
  EXPECT_FALSE(s.isSelected(QStringLiteral("StepSoundAlways")));
  EXPECT_FALSE(s.isSelected(QStringLiteral("StepSoundByColumn")));
  EXPECT_TRUE(s.isSelected(QStringLiteral("StepSoundAsync")));
}

TEST(Settings, listPositionTheListLacksFailsWithInvalidPropertyValue) {
  Settings s;
  const struct {
    const char *name;
    int index;
  } bad[] = {{"TicketNumberStyle", 12}, {"InfoStopOrderSlot", 40},  {"InfoColumnIndex", 150},
             {"StopNameFontMode", 5},   {"StopNameTsugiwaMode", 3}, {"StopNameTsugiwaFontMode", -2}};
  // Valid positions run from -1 to the entry count less one. With 12 styles the last is 11, so 12
  // is the first one refused; -2 tests the other end.
  for (const auto &c : bad) {
    const QString name = QString::fromLatin1(c.name);
    // Kept to show that a refused write leaves the old position in place.
    const int before = s.listIndex(name);
    try {
      s.setValue(name, c.index);
      // Reached when nothing was thrown. It records the failure and lets the remaining rows run.
      ADD_FAILURE() << c.name << " took " << c.index;
    } catch (const FailureError &e) {
      EXPECT_EQ(e.number(), FailureCode::InvalidPropertyValue) << c.name;
    }
    EXPECT_EQ(s.listIndex(name), before) << c.name;
  }
  // The highest valid positions, 11 of 12 entries and 149 of 150, are taken, and so is -1, which
  // leaves the list with no entry chosen.
  s.setListIndex(QStringLiteral("TicketNumberStyle"), 11);
  s.setListIndex(QStringLiteral("StepSoundColumn"), 149);
  s.setListIndex(QStringLiteral("InfoTicketNumberSlot"), -1);
  EXPECT_EQ(s.listIndex(QStringLiteral("TicketNumberStyle")), 11);
  EXPECT_EQ(s.listIndex(QStringLiteral("StepSoundColumn")), 149);
  EXPECT_EQ(s.listIndex(QStringLiteral("InfoTicketNumberSlot")), -1);
}

TEST(Settings, checkBoxTakesOnlyZeroOrOne) {
  Settings s;
  // A 2 is refused with an exception; it is not rounded to ticked.
  EXPECT_THROW(s.setValue(QStringLiteral("TicketNumberLeadingZero"), 2), FailureError);
  s.setValue(QStringLiteral("ShowTicketNumbers"), 0);
  EXPECT_FALSE(s.isChecked(QStringLiteral("ShowTicketNumbers")));
}

TEST(Settings, changedIsSignalledOncePerRealChange) {
  Settings s;
  // The spy must be connected before the first write, or that signal would be missed.
  QSignalSpy spy(&s, &Settings::changed);
  s.setText(QStringLiteral("FareDataFolder"), QStringLiteral("C:\\運賃"));
  s.setText(QStringLiteral("FareDataFolder"), QStringLiteral("C:\\運賃"));
  s.setColor(QStringLiteral("DigitLitColor"), 0x0000FF);
  // Selecting this option gives two signals, first for PreBroadcastAlways, which loses its
  // selection, then for the option itself.
  s.setSelected(QStringLiteral("PreBroadcastByFlag"), true);
  QStringList names;
  for (const QList<QVariant> &args : spy) names.append(args.at(0).toString());
  // The counts are 1 for the first text, 0 for the same text again, 1 for the colour and 2 for the
  // option pair, which makes four names in the order of the changes.
  EXPECT_EQ(names, QStringList({QStringLiteral("FareDataFolder"), QStringLiteral("DigitLitColor"),
                                QStringLiteral("PreBroadcastAlways"), QStringLiteral("PreBroadcastByFlag")}));
  EXPECT_EQ(s.text(QStringLiteral("FareDataFolder")), QStringLiteral("C:\\運賃"));
  EXPECT_EQ(s.value(QStringLiteral("DigitLitColor")), 0x0000FF);
}

}  // namespace
}  // namespace dez4

namespace dez4 {
namespace {

// A misspelt name or a wrong kind is reported in every build (the tests'
// handler fails the test), and it reads as empty or 0 and changes nothing.
TEST(Settings, misspeltNameOrWrongKindIsReported) {
  QStringList reported;
  // The handler holds a reference to the local list, so it must be replaced before this function
  // returns; a later misuse would otherwise write to a list that is gone.
  Settings::setMisuseHandler(
      [&](const QString &problem, const QString &name) { reported << problem + QLatin1Char(' ') + name; });
  Settings s;
  EXPECT_FALSE(s.isChecked(QStringLiteral("ShowTicketNumber")));
  s.setText(QStringLiteral("FareDataFoldr"), QStringLiteral("x"));
  // The name exists but belongs to a check, so asking for it as an option is reported and reads as
  // false.
  EXPECT_FALSE(s.isSelected(QStringLiteral("ShowTicketNumbers")));
  EXPECT_EQ(s.text(QStringLiteral("StepSoundSync")), QString());
  EXPECT_EQ(s.value(QStringLiteral("StepSound")), 0);
  // A correct call adds no report, and it shows that the failed calls above left the setting at
  // its start value.
  EXPECT_TRUE(s.isChecked(QStringLiteral("ShowTicketNumbers")));
  Settings::setMisuseHandler([](const QString &problem, const QString &name) {
    ADD_FAILURE() << "setting misused: " << problem.toStdString() << " " << name.toStdString();
  });
  // One report for each of the five wrong calls, in call order. The general text() and value()
  // word their complaint differently from the calls for one kind.
  EXPECT_EQ(reported, (QStringList{QStringLiteral("no setting ShowTicketNumber"),
                                   QStringLiteral("no setting FareDataFoldr"),
                                   QStringLiteral("wrong kind of setting ShowTicketNumbers"),
                                   QStringLiteral("not a text setting StepSoundSync"),
                                   QStringLiteral("not a value setting StepSound")}));
}

}  // namespace
}  // namespace dez4
