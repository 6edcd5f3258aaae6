// The settings file as the user meets it: a file written by any correct writer
// of the layout is applied when the program starts, the file is written back
// when the control panel is closed, and damaged files never stop the program.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "app/program.h"
#include "app/reversed_scroll_bar.h"
#include "app/tape_group.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "platform/dialogs/support_dialogs.h"
#include "platform/screen_area.h"
#include "tests/sound/tape_fakes.h"
#include "tests/support/fake_system.h"
#include "tests/support/in4_fixture.h"
#include "tests/support/message_recorder.h"

namespace dez4::test {
namespace {

class SettingsFileProgramTest : public ::testing::Test {
 protected:
  QString path() const { return dir.filePath(QStringLiteral("dez4.in4")); }

  // The program started with the settings file at path().
  Program &start() {
    program = std::make_unique<Program>();
    program->settingsFile().setPath(path());
    program->controlPanel().setProgramEnder([this] { ++ended; });
    // The panel's second placing, once the window manager has framed it,
    // comes at the next pass of the event loop instead of 200 ms later.
    program->setReplaceDelayForTests(0);
    program->start();
    return *program;
  }
  // The operator closes the control panel and answers Yes.
  void closeAndConfirm() {
    messages.setNextAnswer(MessageAnswer::Yes);
    program->controlPanel().close();
  }

  FakeSystem system;
  MessageRecorder messages;
  QTemporaryDir dir;
  std::unique_ptr<Program> program;
  int ended = 0;
};

TEST_F(SettingsFileProgramTest, fileOfACorrectWriterIsAppliedAtStartUp) {
  ASSERT_TRUE(typicalIn4().writeTo(path()));
  Program &p = start();
  EXPECT_TRUE(messages.empty()) << qPrintable(messages.empty() ? QString() : messages.last().text);

  EXPECT_EQ(p.board().pos(), QPoint(100, 50));
  EXPECT_EQ(p.controlPanel().pos(), QPoint(200, 300));
  // The panel's second placing leaves the place the file gave it.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(p.controlPanel().pos(), QPoint(200, 300));
  for (int slot = 1; slot <= 40; ++slot) {
    const M_Degit *digit = p.board().Degit(slot);
    EXPECT_EQ(digit->BackColor(), 0x101010u) << slot;
    EXPECT_EQ(digit->BaseForeColor(), 0x202020u) << slot;
    EXPECT_EQ(digit->DegitForeColor(), 0x3030F0u) << slot;
    EXPECT_EQ(digit->Shift(), slot % 3) << slot;
    EXPECT_EQ(digit->ZeroMode(), slot % 4) << slot;
    EXPECT_EQ(digit->FillZero(), slot % 2) << slot;
  }
  EXPECT_EQ(p.board().TimeDegit(1)->DegitForeColor(), 0x3030F0u);
  const ChimeiCtl_C2 *line = p.board().ChimeiCtl();
  EXPECT_EQ(line->BackColor(), 0x404040u);
  EXPECT_EQ(line->ForeColor(), 0x50F050u);
  EXPECT_EQ(line->TsugiwaMode(), 1);
  EXPECT_EQ(line->TsugiwaColor(), 0x606060u);

  frmCtl &panel = p.controlPanel();
  EXPECT_EQ(panel.HScroll1(0)->value(), 40);
  EXPECT_EQ(panel.Label1(0)->text(), QStringLiteral("40"));
  EXPECT_EQ(panel.HScroll1(1)->value(), 1500);
  EXPECT_EQ(line->Speed(), 40);
  EXPECT_EQ(line->ScrollStartWait(), 1500);
  EXPECT_TRUE(panel.Check2()->isChecked());
  EXPECT_TRUE(panel.Check4()->isChecked());
  EXPECT_EQ(panel.EntryPanel(), 1);

  // SetProp has put the settings on the board: the labels in the OFF colour
  // with style 3 ("「なし」、2,3..."), the stop-name fonts.
  for (int label = 1; label <= 40; ++label) EXPECT_EQ(p.board().lblSeiriNum(label).color, 0x0000FFu) << label;
  EXPECT_EQ(p.board().lblSeiriNum(1).caption, QStringLiteral("な し"));
  EXPECT_EQ(p.board().lblSeiriNum(2).caption, QStringLiteral("２"));
  EXPECT_EQ(line->FontMode(), 2);
  EXPECT_EQ(line->TsugiwaFontMode(), 3);
  EXPECT_EQ(p.options().M_Degit1()->DegitForeColor(), 0x3030F0u);

  EXPECT_EQ(p.settings().text(QStringLiteral("FareDataFolder")), QStringLiteral("/home/運転士/運賃"));
  EXPECT_EQ(p.settings().listIndex(QStringLiteral("TicketNumberStyle")), 3);
  EXPECT_EQ(p.settings().customColors()[0], 0x010101u);
}

TEST_F(SettingsFileProgramTest, fileLoadedAndSavedWithNothingChangedIsWrittenBackByteForByte) {
  const QByteArray original = typicalIn4().bytes();
  ASSERT_TRUE(writeFileBytes(path(), original));
  start();
  closeAndConfirm();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(readFileBytes(path()).toHex(' '), original.toHex(' '));
  // Only the exit question was asked.
  EXPECT_EQ(messages.count(), 1);
}

TEST_F(SettingsFileProgramTest, firstRunSaysNothingAndExitWritesTheFullLayout) {
  Program &p = start();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(p.board().pos(), QPoint(0, 0));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(p.controlPanel().frameGeometry().bottomRight(), screen.bottomRight());
  EXPECT_EQ(p.controlPanel().HScroll1(0)->value(), 1);

  closeAndConfirm();
  const QByteArray written = readFileBytes(path());
  // The only text of a first run is today's date, "2009/03/25".
  EXPECT_EQ(written.size(), 488 + 10);
  // Started again, the program reads it back without a word.
  messages.clear();
  start();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(program->controlPanel().frameGeometry().bottomRight(), screen.bottomRight());
}

TEST_F(SettingsFileProgramTest, ticketNumberStyle12ShowsTheErrorBoxOnceAndLeavesThePanelWhereItWas) {
  In4Fixture fixture = typicalIn4();
  fixture.set(QStringLiteral("TicketNumberStyle"), 12);
  ASSERT_TRUE(fixture.writeTo(path()));
  Program &p = start();

  ASSERT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().text, test::settingsErrorBoxWithBackup(380, QStringLiteral("dez4.in4.bak")));
  EXPECT_EQ(messages.last().caption, QStringLiteral("ミチシルベDez4"));
  EXPECT_EQ(messages.last().buttons, MessageButtons::Ok);
  EXPECT_EQ(messages.last().icon, MessageIcon::None);
  // Steps before it are applied...
  EXPECT_EQ(p.board().Degit(7)->BackColor(), 0x101010u);
  EXPECT_EQ(p.board().Degit(7)->ZeroMode(), 3);
  EXPECT_EQ(p.settings().color(QStringLiteral("TicketNumberColorOn1")), 0x00FF00u);
  // ...the later ones are not.
  EXPECT_EQ(p.settings().color(QStringLiteral("DigitBackColor")), 0x808080u);
  EXPECT_EQ(p.board().pos(), QPoint(0, 0));
  EXPECT_EQ(p.controlPanel().HScroll1(0)->value(), 1);
  EXPECT_FALSE(p.controlPanel().Check2()->isChecked());
}

// The colour dialog's custom colours, added during one run, are offered by
// the colour dialog of the next.
TEST_F(SettingsFileProgramTest, customColoursAddedInTheColourDialogAreOfferedAgainAfterARestart) {
  CustomColors offered{};
  SupportDialogHooks hooks;
  hooks.chooseColor = [&offered](QWidget *, OleColor &, CustomColors &custom) {
    offered = custom;
    custom[0] = 0x0A0B0C;
    custom[15] = 0x102030;
    return 0;
  };
  setSupportDialogHooks(hooks);
  Program &first = start();
  first.options().show();
  QTest::mouseClick(first.options().Command9(0), Qt::LeftButton, {}, QPoint(6, 6));
  EXPECT_EQ(offered, CustomColors{});
  closeAndConfirm();

  offered = {};
  Program &second = start();
  second.options().show();
  QTest::mouseClick(second.options().Command8(1), Qt::LeftButton, {}, QPoint(6, 6));
  setSupportDialogHooks({});
  EXPECT_EQ(offered[0], 0x0A0B0Cu);
  EXPECT_EQ(offered[15], 0x102030u);
}

// The voice adjustment of the settings file reaches the engine made at
// start-up, and one changed with 調整 is in the file at exit.
TEST_F(SettingsFileProgramTest, theVoiceAdjustmentSurvivesARestart) {
  ASSERT_TRUE(writeFileBytes(
      path(), typicalIn4().bytes() +
                  ownBlockBytes({{"voice.speed", "180"}, {"voice.pitch", "30"}, {"voice.volume", "70"}})));
  const auto startWithFakeEngine = [this] {
    program = std::make_unique<Program>();
    program->settingsFile().setPath(path());
    program->controlPanel().setSpeechEngineFactory([] { return std::make_unique<FakeSpeechEngine>(); });
    program->setReplaceDelayForTests(0);
    program->start();
    return static_cast<FakeSpeechEngine *>(program->controlPanel().tapeGroup().tape().engine());
  };
  FakeSpeechEngine *engine = startWithFakeEngine();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->adjust, (VoiceAdjustment{180, 30, 70}));

  program->controlPanel().tapeGroup().setAdjustDialogRunner([](QWidget *, SpeechEngine &e) {
    e.setAdjustment(VoiceAdjustment{120, 60, 90});
  });
  program->controlPanel().tapeGroup().cmdTapeSet_Click();
  program->controlPanel().setProgramEnder([] {});
  closeAndConfirm();
  engine = startWithFakeEngine();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->adjust, (VoiceAdjustment{120, 60, 90}));
}

// Positions of a screen since unplugged, or of a damaged file: both windows
// come back onto the screen; a position on it stays.
TEST_F(SettingsFileProgramTest, windowsPlacedOffEveryScreenByTheFileComeBackOntoIt) {
  const QRect area(0, 0, 1280, 1024);
  setScreenAreaHook([area] { return area; });
  In4Fixture fixture = typicalIn4();
  fixture.set(QStringLiteral("BoardLeft"), -150000);  // 10000 pixels left
  fixture.set(QStringLiteral("BoardTop"), 750);
  fixture.set(QStringLiteral("CtlLeft"), 15 * 3000);
  fixture.set(QStringLiteral("CtlTop"), 15 * 2000);
  ASSERT_TRUE(fixture.writeTo(path()));
  Program &p = start();
  EXPECT_TRUE(messages.empty()) << qPrintable(messages.empty() ? QString() : messages.last().text);
  EXPECT_EQ(p.board().pos(), QPoint(0, 50));
  EXPECT_TRUE(area.contains(p.board().frameGeometry()));
  EXPECT_TRUE(area.contains(p.controlPanel().frameGeometry()));
  EXPECT_EQ(p.controlPanel().frameGeometry().bottomRight(), area.bottomRight());

  fixture.set(QStringLiteral("BoardLeft"), 1500);
  ASSERT_TRUE(fixture.writeTo(path()));
  EXPECT_EQ(start().board().pos(), QPoint(100, 50));
  setScreenAreaHook({});
}

TEST_F(SettingsFileProgramTest, settingsFileThatCannotBeWrittenShowsTheBoxAndTheProgramStillEnds) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dez4.in4")));
  start();
  ASSERT_EQ(messages.count(), 1);  // the folder cannot be read either
  messages.clear();
  closeAndConfirm();
  ASSERT_EQ(messages.count(), 2);
  EXPECT_EQ(messages.messages()[1].text, settingsErrorBox(75));
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(SettingsFileProgramTest, cutAndRandomFilesStartTheProgram) {
  const QByteArray whole = typicalIn4().bytes();
  QList<QByteArray> files;
  for (qsizetype cut = 0; cut < whole.size(); cut += 53) files.append(whole.left(cut));
  QRandomGenerator random(20091225);
  for (int i = 0; i < 6; ++i) {
    QByteArray noise(qsizetype(random.bounded(1, 1500)), '\0');
    for (char &b : noise) b = char(random.bounded(256));
    files.append(noise);
  }
  // Huge counts in front of the texts.
  files.append(QByteArray(600, '\xff'));
  for (const QByteArray &bytes : files) {
    ASSERT_TRUE(writeFileBytes(path(), bytes));
    messages.clear();
    Program &p = start();
    EXPECT_LE(messages.count(), 1) << bytes.size();
    if (!messages.empty()) {
      EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("エラー Code:")));
    }
    EXPECT_TRUE(p.controlPanel().isVisible());
    EXPECT_TRUE(p.board().isVisible());
  }
}

}  // namespace
}  // namespace dez4::test
