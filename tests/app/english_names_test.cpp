// English names on the board, driven through the control panel as in use.
#include "app/english_names.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>

#include "app/built_in_panel_picture.h"
#include "app/command_line.h"
#include "app/english_names_dialog.h"
#include "app/lit_panel_picture.h"
#include "settings/own_setting_keys.h"
#include "tests/app/control_panel_fixture.h"

namespace dez4::test {
namespace {

// Runs the stop-name line and the board on a clock the tests move by hand, and checks when the
// English name and the board's printed "next" come and go. Stored settings, a run override and the
// dialog all decide whether English is on, and the line shows the outcome. A route is set first;
// runTo then moves the time and scrolls the line, so each expectation belongs to an exact
// millisecond. The fixture's names file names only stops 1 and 2, which leaves stop 3 as the case
// without English. The last two tests need no panel: they check the picture patches and the
// command-line option directly.
class EnglishNamesTest : public ControlPanelTest {
 protected:
  // The member english is already built when this body runs, so the folder setting and names.csv
  // reach it afterwards, and the names have to be picked up later than its construction.
  EnglishNamesTest() {
    settings.setText(QStringLiteral("BroadcastDataFolder"), dir.path());
    QFile file(dir.filePath(QStringLiteral("names.csv")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("停留所1,en,Stop One\n停留所2,en,Café Two\n");
    file.close();
    writeNumberedRoute(QStringLiteral("3.hy3"), 4);
    line().setMonotonicClock([this] { return now; });
  }
  // Moves in steps of at most 16 ms and shortens the last one to land exactly on ms: from 0,
  // runTo(4100) passes 4096 and ends at 4100. A time not after now does nothing.
  void runTo(qint64 ms) {
    while (now < ms) {
      now = std::min(now + 16, ms);
      line().advanceScroll();
    }
  }

  // The line's clock reads this field through the lambda, so time stands still between calls of
  // runTo.
  qint64 now = 0;
  EnglishNames english{settings, panel, board};
};

TEST_F(EnglishNamesTest, offByDefault_theLineHasNoSecondName) {
  setRoute(QStringLiteral("3"), QStringLiteral("1"));
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所1"));
  EXPECT_EQ(line().secondName(), QString());
  runTo(20000);
  EXPECT_FALSE(line().showingSecondName());
  EXPECT_FALSE(board.printedNextShown());
}

TEST_F(EnglishNamesTest, onTheStopNameTurnsToItsEnglishNameAndTheBoardPrintsNext) {
  settings.own().setValue(own::kEnglishOn, true);
  setRoute(QStringLiteral("3"), QStringLiteral("1"));
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所1"));
  EXPECT_EQ(line().secondName(), QStringLiteral("Stop One"));
  // With the default hold of 4 seconds, 4100 lies just inside the English turn and 8200 just after
  // it, when the Japanese name is back.
  runTo(4100);
  EXPECT_TRUE(line().showingSecondName());
  EXPECT_TRUE(board.printedNextShown());
  runTo(8200);
  EXPECT_FALSE(board.printedNextShown());

  // The next stop: accents dropped on the board.
  click(panel.Command2(1));
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所2"));
  EXPECT_EQ(line().secondName(), QStringLiteral("Cafe Two"));
  // A stop the file does not name stays Japanese only.
  click(panel.Command2(1));
  EXPECT_EQ(line().shownText(), QStringLiteral("停留所3"));
  EXPECT_EQ(line().secondName(), QString());
}

TEST_F(EnglishNamesTest, theSettingsSecondsAreTheHoldTime) {
  // Neither a route nor English itself is on here: the hold time follows the stored value at once.
  settings.own().setValue(own::kEnglishNameSeconds, 7);
  EXPECT_EQ(line().secondNameHoldMs(), 7000);
}

TEST_F(EnglishNamesTest, runOverrideWinsOverTheSettingUntilTheDialogChangesIt) {
  english.setRunOverride(true);
  EXPECT_TRUE(english.isOn());
  EXPECT_FALSE(settings.own().value(own::kEnglishOn)) << "one run only: nothing stored";
  // Now the opposite clash: an override of false has to beat a stored true.
  english.setRunOverride(false);
  settings.own().setValue(own::kEnglishOn, true);
  EXPECT_FALSE(english.isOn());

  // Opened from the control panel's menu of our own features.
  QAction *entry = nullptr;
  for (QAction *action : panel.ownFeaturesMenu()->actions())
    if (action->objectName() == QLatin1String("englishNames")) entry = action;
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  // The dialog is looked up right after trigger(), so the menu entry has to open it without
  // blocking.
  auto *dialog = panel.findChild<EnglishNamesDialog *>();
  ASSERT_NE(dialog, nullptr);
  // The box shows the state in force, false by the override, and not the stored true.
  EXPECT_FALSE(dialog->onBox()->isChecked());
  dialog->onBox()->setChecked(true);
  dialog->secondsBox()->setValue(6);
  dialog->accept();
  // Accepting has dropped the override of false; otherwise isOn() would still be false here.
  EXPECT_TRUE(english.isOn());
  EXPECT_EQ(settings.own().value(own::kEnglishNameSeconds), 6);
}

// Turning English off, by the dialog or by the setting, brings the line back
// to Japanese at once: not at the next stop, and not after the English name's
// own turn. Turned off while each of the two names is shown.
TEST_F(EnglishNamesTest, turnedOffTheLineIsJapaneseAtOnceAndStaysSo) {
  const struct {
    const char *what;
    qint64 offAt;  // the English name shows from 4000 to 8000 ms
    bool byDialog;
    bool onForTheRunOnly;  // --languages ja,en, the setting off
  } cases[] = {{"off by the dialog while English shows", 5000, true, false},
               {"off by the setting while English shows", 5000, false, false},
               {"off while the Japanese name shows", 1000, true, false},
               {"off by the dialog, on for the run only", 5000, true, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Cases share one fixture, so each first undoes what the last one left. An empty optional
    // removes the override and lets the stored setting decide.
    english.setRunOverride(c.onForTheRunOnly ? std::optional<bool>(true) : std::nullopt);
    settings.own().setValue(own::kEnglishOn, !c.onForTheRunOnly);
    // Set back before the route is set, so offAt counts from the moment the Japanese name appears.
    now = 0;
    setRoute(QStringLiteral("3"), QStringLiteral("1"));
    const QImage japanese = line().strip();
    runTo(c.offAt);
    // Makes sure the case really starts from the name it means to: 5000 is in the English turn,
    // 1000 is not.
    ASSERT_EQ(line().showingSecondName(), c.offAt >= 4000);
    if (c.byDialog) {
      english.openDialog();
      auto *dialog = panel.findChild<EnglishNamesDialog *>();
      ASSERT_NE(dialog, nullptr);
      dialog->onBox()->setChecked(false);
      dialog->accept();
      // Without this, findChild in a later case could return this closed dialog instead of the new
      // one.
      delete dialog;
    } else {
      settings.own().setValue(own::kEnglishOn, false);
    }
    // One single step of the scroll: the change may not wait any longer than that.
    runTo(c.offAt + 16);
    EXPECT_FALSE(line().showingSecondName());
    EXPECT_FALSE(board.printedNextShown());
    EXPECT_EQ(line().strip(), japanese);
    runTo(c.offAt + 20000);
    EXPECT_FALSE(line().showingSecondName());
    EXPECT_EQ(line().strip(), japanese);
  }
}

TEST(PrintedNextTest, theBuiltInPicturesGetNextInPlaceOfTheirPrintedPrefix) {
  const QRect area = BuiltInPanelPicture::printedPrefixArea();
  for (int state = 0; state <= 2; ++state) {
    const PrintedNext next =
        PrintedNext::forPicture(LitPanelPicture::lit(BuiltInPanelPicture::image(), state));
    ASSERT_FALSE(next.patch.isNull()) << state;
    EXPECT_EQ(next.at, area.topLeft());
    EXPECT_EQ(next.patch, LitPanelPicture::lit(BuiltInPanelPicture::englishImage(), state).copy(area));
    // Guards against a patch that merely repeats the Japanese print.
    EXPECT_NE(next.patch, LitPanelPicture::lit(BuiltInPanelPicture::image(), state).copy(area));
  }
  // The rest of the picture is the same with either print.
  QImage japanese = BuiltInPanelPicture::image(), english = BuiltInPanelPicture::englishImage();
  // Each temporary painter ends with its statement, so both images are finished before they are
  // compared.
  QPainter(&japanese).fillRect(area, Qt::black);
  QPainter(&english).fillRect(area, Qt::black);
  EXPECT_EQ(japanese, english);
  // A picture of the user's own keeps its print.
  QImage own(BuiltInPanelPicture::kWidth, BuiltInPanelPicture::kHeight, QImage::Format_RGB32);
  // It has the built-in picture's size but not its content, so size alone must not earn a patch.
  own.fill(Qt::darkBlue);
  EXPECT_TRUE(PrintedNext::forPicture(own).patch.isNull());
}

TEST(LanguagesOptionTest, theCommandLineTurnsEnglishOnOrOffForTheRun) {
  struct Case {
    QStringList arguments;
    std::optional<bool> english;
    bool usageError;
  };
  // An empty optional means the option left the setting alone. Order, case and spaces around the
  // names don't matter, but Japanese must be among them. A mistake leaves the optional empty, even
  // where an earlier use of the option was valid.
  for (const Case &c : {
           Case{{}, std::nullopt, false},
           Case{{"--languages", "ja,en"}, true, false},
           Case{{"--languages=ja,en"}, true, false},
           Case{{"--languages", "ja"}, false, false},
           Case{{"--serve", "8080", "--languages", "en,ja"}, true, false},
           Case{{"--languages", " JA , EN "}, true, false},
           Case{{"--languages"}, std::nullopt, true},
           Case{{"--languages", "en"}, std::nullopt, true},
           Case{{"--languages", "ja,fr"}, std::nullopt, true},
           Case{{"--languages", "ja", "--languages", "ja,en"}, std::nullopt, true},
       }) {
    const CommandLine line = parseCommandLine(c.arguments);
    const std::string what = c.arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(line.english, c.english) << what;
    EXPECT_EQ(!line.error.isEmpty(), c.usageError) << what;
  }
  EXPECT_TRUE(commandLineUsage().contains(QStringLiteral("--languages ja,en")));
}

}  // namespace
}  // namespace dez4::test
