/*
 * Takes whole Settings objects through the option record and back, using GetOptionInfo,
 * SetOptionInfo and, for the full round trip, the encoded file bytes between them.
 * changeEverySetting supplies a source that differs from a fresh Settings, so that a value which
 * fails to arrive shows as a start-up value. The tests then look at the values that arrive, the
 * order in which controls and host calls come, how option buttons clear one another, and what
 * remains after a failure part of the way through.
 */
#include "settings/option_info.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "settings/settings.h"
#include "settings/settings_file_format.h"
#include "tests/settings/recording_settings_host.h"
#include "tests/support/fake_system.h"

namespace dez4 {
namespace {

using Kind = Settings::Kind;
using test::RecordingSettingsHost;

// Moves every setting away from its start-up value: texts get a Japanese
// text of their own, check boxes flip, lists take their last entry, colours
// a value of their own, and each option group selects a button that was not
// selected.
void changeEverySetting(Settings &s) {
  int i = 0;
  for (const QString &name : s.names()) {
    ++i;
    switch (s.kind(name)) {
      case Kind::Text:
      case Kind::Label:
        // arg(i) runs before the name is joined on, so the third name gives 設定値3, a space and the
        // name itself. A text that lands in the wrong field is therefore noticed.
        s.setText(name, QStringLiteral("設定値%1 ").arg(i) + name);
        break;
      case Kind::Check:
        // Turns 0 into 1 and 1 into 0, so it relies on a check box holding one of these two.
        s.setValue(name, 1 - s.value(name));
        break;
      case Kind::List:
        // A list of five entries goes to position 4. A list that already starts on its last entry
        // would not move, and the first test would stop on it.
        s.setListIndex(name, int(s.listEntries(name).size()) - 1);
        break;
      case Kind::Colour:
        // Adds i to each of the three low bytes: i = 1 gives 0x00112131 and i = 2 gives
        // 0x00122232. From i = 208 the lowest byte, which starts at 0x30, would carry into the
        // next.
        s.setColor(name, OleColor(0x00102030 + 0x10101 * i));
        break;
      case Kind::Option:
        // Left to the second pass, since selecting one button clears others and a group has to be
        // handled as a whole.
        break;
    }
  }
  QStringList groupsDone;
  for (const QString &name : s.names()) {
    // One change for each group. Without this, a group of A and B with A selected would get B on
    // the visit to A and A again on the visit to B, ending where it began.
    if (s.kind(name) != Kind::Option || groupsDone.contains(s.group(name))) continue;
    groupsDone.append(s.group(name));
    const QStringList members = s.groupMembers(name);
    // Searches from the back, so with the last of three buttons selected the middle one is taken.
    for (auto it = members.crbegin(); it != members.crend(); ++it) {
      if (!s.isSelected(*it)) {
        s.setSelected(*it, true);
        break;
      }
    }
  }
}

TEST(OptionInfo, saveThenLoadReproducesEverySetting) {
  test::FakeSystem system;
  Settings saved;
  changeEverySetting(saved);
  // The baseline for the check that follows. A setting still at its start-up value would pass the
  // round trip even if the record dropped it, so the test stops there.
  const Settings startUp;
  for (const QString &name : saved.names()) {
    const bool isText = saved.kind(name) == Kind::Text || saved.kind(name) == Kind::Label;
    // Option buttons are left out of this check, because moving a selection leaves the other
    // buttons of a larger group as they were.
    if (isText) {
      ASSERT_NE(saved.text(name), startUp.text(name)) << qPrintable(name);
    } else if (saved.kind(name) != Kind::Option) {
      ASSERT_NE(saved.value(name), startUp.value(name)) << qPrintable(name);
    }
  }

  SettingsFileRecords records;
  records.option = GetOptionInfo(saved);
  const QByteArray bytes = encodeSettingsFile(records);

  // A fresh object, so a changed value found in it must have come out of the bytes.
  Settings loaded;
  RecordingSettingsHost host;
  SetOptionInfo(loaded, decodeSettingsFile(bytes).option, host);
  for (const QString &name : saved.names()) {
    const bool isText = saved.kind(name) == Kind::Text || saved.kind(name) == Kind::Label;
    if (isText)
      EXPECT_EQ(loaded.text(name), saved.text(name)) << qPrintable(name);
    else
      EXPECT_EQ(loaded.value(name), saved.value(name)) << qPrintable(name);
  }
}

TEST(OptionInfo, controlsAreSetInTheDialogsOrderWithTheBacklightBetween) {
  test::FakeSystem system;
  Settings s;
  // Every option button off, so that each one the record selects shows.
  for (const QString &name : s.names())
    if (s.kind(name) == Kind::Option) s.setSelected(name, false);
  // The record has to differ from s, because a control enters the list only when s reports a
  // change.
  Settings source;
  changeEverySetting(source);
  OptionInfo info = GetOptionInfo(source);
  // Turns on several buttons of one group together. SetOptionInfo selects them in turn, each
  // clearing the one before, so that all of them appear in the list and not just one for each
  // group.
  for (std::int16_t *flag :
       {&info.PanelAuto, &info.PanelIndividual, &info.PanelOffBuiltIn, &info.PanelOffUser,
        &info.PanelOn1BuiltIn, &info.PanelOn1User, &info.PanelOn2BuiltIn, &info.PanelOn2User,
        &info.StepSoundAlways, &info.StepSoundByColumn, &info.StepSoundSync, &info.StepSoundAsync,
        &info.PreBroadcastAlways, &info.PreBroadcastByFlag, &info.PreBroadcastSync, &info.PreBroadcastAsync,
        &info.TicketDateAtPrint, &info.TicketDateAtRouteSet, &info.TicketDateFixed})
    *flag = -1;

  // The host's calls and the controls as they change, in one list.
  RecordingSettingsHost host;
  host.backlight = 2;
  // A reference, not a copy: the host appends its calls to this same list, which keeps calls and
  // control changes in the order they happened.
  QStringList &order = host.calls;
  // Connected only after the buttons were switched off, so that this preparation is not listed.
  QObject::connect(&s, &Settings::changed, [&](const QString &name) {
    // Keeps a control at its first change. An option button can change again when a later one
    // clears it, and must not be listed twice.
    if (!order.contains(s.control(name))) order.append(s.control(name));
  });
  SetOptionInfo(s, info, host);

  // The order is not that of the indexes: Option3(7) and Option3(6) come before Option3(3) and
  // Option3(2). Option4_Click(2) stands between txtSelectPanel(2) and Command8(0), and SetPlgin
  // comes last with the record's own path.
  const QStringList expected = {"Text2(0)",
                                "Text2(1)",
                                "Check1",
                                "Command5(0)",
                                "Command5(1)",
                                "Command5(2)",
                                "Combo2",
                                "Check2",
                                "Option3(0)",
                                "Option3(1)",
                                "Option3(7)",
                                "Option3(6)",
                                "Option3(3)",
                                "Option3(2)",
                                "Option3(4)",
                                "Option3(5)",
                                "txtSelectPanel(0)",
                                "txtSelectPanel(1)",
                                "txtSelectPanel(2)",
                                "Option4_Click(2)",
                                "Command8(0)",
                                "Command8(1)",
                                "Command8(2)",
                                "Check3(0)",
                                "Combo4(0)",
                                "Check3(4)",
                                "Check3(1)",
                                "Combo4(1)",
                                "Check3(2)",
                                "Combo4(2)",
                                "Check3(3)",
                                "Combo4(4)",
                                "Combo4(3)",
                                "showPreviewDigitColours",
                                "Command9(0)",
                                "Command9(1)",
                                "Combo3",
                                "Check4",
                                "Combo6",
                                "Command9(2)",
                                "Combo5",
                                "Check5",
                                "txtSelectSound(0)",
                                "txtSelectSound(1)",
                                "Option6(0)",
                                "Option6(1)",
                                "Option2(0)",
                                "Option2(1)",
                                "txtSelectSound(7)",
                                "Combo1",
                                "txtSelectSound(8)",
                                "txtSelectSound(9)",
                                "txtSelectSound(10)",
                                "Option7(0)",
                                "Option7(1)",
                                "Option2(2)",
                                "Option2(3)",
                                "txtSelectSound(3)",
                                "txtSelectSound(4)",
                                "txtSelectSound(5)",
                                "txtSelectSound(6)",
                                "chkUseSeiriPrev",
                                "txtSeiriPlgDir",
                                "Option4(0)",
                                "Option4(1)",
                                "Option4(2)",
                                "Label10",
                                "SetPlgin(" + info.TicketPluginFile + ")"};
  EXPECT_EQ(order, expected);
}

TEST(OptionInfo, optionButtonsClearTheirGroupOnlyWhenSelected) {
  test::FakeSystem system;
  // In the second row PanelAuto is selected first and then cleared by PanelIndividual. The last
  // row uses 1 instead of -1 to hold the rule that a flag is tested against 0 and not for one
  // certain value.
  const struct {
    const char *what;
    std::int16_t autoValue, individualValue;
    bool autoSelected, individualSelected;
  } cases[] = {
      {"both off leaves none selected", 0, 0, false, false},
      {"both on: the later one wins", -1, -1, false, true},
      {"the first only", -1, 0, true, false},
      {"the second only", 0, -1, false, true},
      {"any value but 0 selects", 0, 1, false, true},
  };
  for (const auto &c : cases) {
    Settings s;
    // The button is on at the start, so the first row shows that a 0 switches it off even when no
    // other button takes over.
    ASSERT_TRUE(s.isSelected(QStringLiteral("PanelAuto")));
    // Taken from s itself, so the two fields below are the only ones that vary between the rows.
    OptionInfo info = GetOptionInfo(s);
    info.PanelAuto = c.autoValue;
    info.PanelIndividual = c.individualValue;
    RecordingSettingsHost host;
    SetOptionInfo(s, info, host);
    EXPECT_EQ(s.isSelected(QStringLiteral("PanelAuto")), c.autoSelected) << c.what;
    EXPECT_EQ(s.isSelected(QStringLiteral("PanelIndividual")), c.individualSelected) << c.what;
  }
}

TEST(OptionInfo, aPositionTheListDoesNotHaveStopsWithWhatWasSetBeforeKept) {
  test::FakeSystem system;
  Settings s;
  Settings source;
  changeEverySetting(source);
  OptionInfo info = GetOptionInfo(source);
  // The one position that SetOptionInfo cannot take; the rest of the record stays as GetOptionInfo
  // made it.
  info.TicketNumberStyle = 12;
  RecordingSettingsHost host;
  try {
    SetOptionInfo(s, info, host);
    // Reached only when nothing is thrown. It marks the test as failed without leaving it, so the
    // checks below still run.
    ADD_FAILURE() << "style 12 was taken";
  } catch (const FailureError &e) {
    EXPECT_EQ(e.number(), FailureCode::InvalidPropertyValue);
  }
  const Settings startUp;
  // Nothing is rolled back: what is set before the style keeps the record's values.
  for (const char *before : {"FareDataFolder", "BroadcastDataFolder"})
    EXPECT_EQ(s.text(QString::fromLatin1(before)), source.text(QString::fromLatin1(before))) << before;
  for (const char *before :
       {"ShowTicketNumbers", "TicketNumberColorOff", "TicketNumberColorOn1", "TicketNumberColorOn2"})
    EXPECT_EQ(s.value(QString::fromLatin1(before)), source.value(QString::fromLatin1(before))) << before;
  // The refused position is not stored, and the list stays on its first entry.
  EXPECT_EQ(s.listIndex(QStringLiteral("TicketNumberStyle")), 0);
  // These come after the style and are not reached, so they still have their start-up values.
  for (const char *after : {"TicketNumberLeadingZero", "PanelAuto", "DigitBackColor", "StopNameFontMode"})
    EXPECT_EQ(s.value(QString::fromLatin1(after)), startUp.value(QString::fromLatin1(after))) << after;
  // The style is set before the first call on the host, so the failure leaves no call behind.
  EXPECT_TRUE(host.calls.isEmpty()) << qPrintable(host.calls.join(' '));
}

}  // namespace
}  // namespace dez4
