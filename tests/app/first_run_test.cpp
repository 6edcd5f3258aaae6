// The first run as ./scripts/run gives it: the settings file that
// "dez4-data sample-settings" writes is applied by the program at start-up
// without a message, and the operator can drive a sample route at once with
// its fares, step sounds, announcements' chimes and ticket preview in place.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/built_in_panel_picture.h"
#include "app/installed_first_run.h"
#include "app/program.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "route/data_io.h"
#include "app/stop_lamp_view.h"
#include "app/stop_request_feature.h"
#include "settings/own_setting_keys.h"
#include "settings/settings.h"
#include "tests/support/fake_system.h"
#include "tests/support/in4_fixture.h"
#include "tests/support/message_recorder.h"
#include "ticket/ticket_preview.h"
#include "tools/dez4_data_commands.h"

namespace dez4::test {
namespace {

// Starts the whole program as on its first run and operates it through its panel, in two ways.
// FirstRunTest lets the sample-settings command write a settings file into a temporary folder and
// starts the program on it. InstalledFirstRunTest has no settings file at first and hands the
// program the samples of an imitated installed tree instead. In both, the settings path must be
// set before start(), and messages are recorded so that a test can demand that none appeared. A
// separate test runs the command alone and checks its exit codes.
const QString kSamples = QStringLiteral(DEZ4_SAMPLES);
const QString kSounds = QStringLiteral(DEZ4_SAMPLE_SOUNDS_DIR);
const QString kPictures = QStringLiteral(DEZ4_SAMPLE_PICTURES_DIR);

class FirstRunTest : public ::testing::Test {
 protected:
  // The settings file has to be complete before start() reads it. A failed assertion here keeps
  // the test body from running, so the tests can use program without checking it for null.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QString out, err;
    QTextStream o(&out), e(&err);
    ASSERT_EQ(runDez4Data({QStringLiteral("sample-settings"), QStringLiteral("--samples"), kSamples,
                           QStringLiteral("--sounds"), kSounds, QStringLiteral("--pictures"), kPictures,
                           QStringLiteral("-o"), path()},
                          o, e),
              0)
        << err.toStdString();
    program = std::make_unique<Program>();
    program->settingsFile().setPath(path());
    program->start();
  }
  void TearDown() override { program.reset(); }

  QString path() const { return dir.filePath(QStringLiteral("dez4.in4")); }
  void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(15, 13)); }
  // Route "305" presses the CommandButton1 keys 10, 3, 0, 5, 11 and 1, then Command1(1). The route
  // may hold digits only, since digitValue() gives -1 for other characters.
  void setRoute(const QString &route) {
    frmCtl &panel = program->controlPanel();
    click(panel.CommandButton1(10));
    for (const QChar digit : route) click(panel.CommandButton1(digit.digitValue()));
    click(panel.CommandButton1(11));
    click(panel.CommandButton1(1));
    click(panel.Command1(1));
  }
  Settings &settings() { return program->settings(); }

  // The fakes stand before program, so they exist when it is built and are destroyed after it. The
  // temporary folder likewise outlives the program that uses it.
  FakeSystem system;
  MessageRecorder messages;
  QTemporaryDir dir;
  std::unique_ptr<Program> program;
};

TEST_F(FirstRunTest, startsWithoutAMessageAndEverySoundAndPluginItNamesExists) {
  EXPECT_TRUE(messages.empty()) << qPrintable(messages.empty() ? QString() : messages.last().text);
  // Compared as QFileInfo, so two spellings of one folder, such as with and without a closing
  // slash, count as equal.
  EXPECT_EQ(QFileInfo(settings().text(QStringLiteral("FareDataFolder"))), QFileInfo(kSamples));
  EXPECT_EQ(QFileInfo(settings().text(QStringLiteral("BroadcastDataFolder"))), QFileInfo(kSamples));
  for (const char *name : {"RouteSetSound", "ResetSound", "StepSound", "StepSound1", "StepSound2",
                           "StepSound3", "PreBroadcastSound", "PreBroadcastSound1", "PreBroadcastSound2",
                           "PreBroadcastSound3", "TicketPluginFile", "PanelOn1File", "PanelOn2File"}) {
    const QString file = settings().text(QString::fromLatin1(name));
    // An empty path is not a file either, so a key left without a value fails here too.
    EXPECT_TRUE(QFileInfo(file).isFile()) << name << ": " << file.toStdString();
  }
  EXPECT_TRUE(settings().isSelected(QStringLiteral("StepSoundByColumn")));
  EXPECT_TRUE(settings().isSelected(QStringLiteral("PreBroadcastByFlag")));
  EXPECT_TRUE(settings().isChecked(QStringLiteral("UseTicketPreview")));
  // The built-in picture prints 「次は」 beside the line: the line shows none of its own.
  EXPECT_EQ(settings().listIndex(QStringLiteral("StopNameTsugiwaMode")), 0);
  EXPECT_EQ(program->board().ChimeiCtl()->TsugiwaMode(), 0);
}

TEST_F(FirstRunTest, theStopRequestIsOnWithTheBuiltChime) {
  EXPECT_TRUE(settings().own().value(own::kStopRequestOn));
  EXPECT_TRUE(QFileInfo(settings().own().value(own::kStopRequestChime)).isFile());
  StopRequestFeature *stopRequest = stopRequestOf(program->controlPanel());
  // An assertion and not an expectation, because the next lines use the pointer.
  ASSERT_NE(stopRequest, nullptr);
  EXPECT_TRUE(stopRequest->lamp()->isVisible());
  // A request has to be accepted straight after start-up, with no route set yet.
  EXPECT_TRUE(stopRequest->request().request());
}

// OFF, ON1 and ON2 each give the board a look of its own: the built-in face
// at OFF, lit warm at ON1, brighter at ON2.
TEST_F(FirstRunTest, theThreeBacklightButtonsGiveThreeLooks) {
  EXPECT_TRUE(messages.empty()) << qPrintable(messages.empty() ? QString() : messages.last().text);
  frmCtl &panel = program->controlPanel();
  QImage looks[3];
  // State 0 comes last, so its comparison with the built-in picture also shows that switching the
  // light off again leaves nothing of the lit looks behind.
  for (int state : {1, 2, 0}) {
    click(panel.Option4(state));
    // QImage's comparison also looks at the pixel format, so all the pictures are brought to the
    // same one first.
    looks[state] = program->board().picture().convertToFormat(QImage::Format_RGB32);
  }
  EXPECT_EQ(looks[0], BuiltInPanelPicture::image().convertToFormat(QImage::Format_RGB32));
  EXPECT_NE(looks[1], looks[0]);
  EXPECT_NE(looks[2], looks[0]);
  EXPECT_NE(looks[2], looks[1]);
  // The plain board, lit: brighter at ON1 and brighter still at ON2.
  const QPoint board(300, 300);
  const auto lightness = [&](int state) { return QColor(looks[state].pixel(board)).lightness(); };
  EXPECT_LT(lightness(0), lightness(1));
  EXPECT_LT(lightness(1), lightness(2));
}

TEST_F(FirstRunTest, withoutThePicturesEveryStateKeepsTheBuiltInPicture) {
  QString out, err;
  QTextStream o(&out), e(&err);
  // Run without --keep, the command replaces the file SetUp wrote, this time with no pictures
  // named.
  ASSERT_EQ(runDez4Data({QStringLiteral("sample-settings"), QStringLiteral("--samples"), kSamples,
                         QStringLiteral("--sounds"), kSounds, QStringLiteral("-o"), path()},
                        o, e),
            0);
  // The new program is built before the assignment destroys the one from SetUp, so for a moment
  // both exist.
  program = std::make_unique<Program>();
  program->settingsFile().setPath(path());
  program->start();
  EXPECT_TRUE(settings().isSelected(QStringLiteral("PanelAuto")));
  EXPECT_TRUE(settings().text(QStringLiteral("PanelOn1File")).isEmpty());
}

TEST_F(FirstRunTest, aSampleRouteDrivesWithItsFaresStepSoundsAndTicket) {
  // One program drives all three routes in turn, so each later route is set while the one before
  // it is still in use.
  for (const QString &route : {QStringLiteral("3"), QStringLiteral("305"), QStringLiteral("12")}) {
    // The test reads the fare file itself and later holds the board against these rows.
    const FareFileData data = readFareFile(kSamples + QLatin1Char('/') + route + QStringLiteral(".hy3"), 1);
    ASSERT_TRUE(data.result.ok()) << route.toStdString();
    setRoute(route);
    frmCtl &panel = program->controlPanel();
    for (int step = 0; step < 3; ++step) click(panel.Command2(1));
    EXPECT_TRUE(messages.empty()) << qPrintable(messages.empty() ? QString() : messages.last().text);

    // Setting the route puts the board at rows[0], and three presses take it on to rows[3], so a
    // sample route needs at least four stops.
    const FareRow &row = data.rows[3];
    // Slots and fare columns both count from 1, so slot n shows column n of the row.
    for (int slot = 1; slot <= 40; ++slot)
      EXPECT_EQ(program->board().Degit(slot)->Value(), DegitValue(row.Fare(slot)))
          << route.toStdString() << slot;
    EXPECT_EQ(program->board().ChimeiCtl()->shownText(), row.StopName);
    // The step-sound column (list position p is data column p + 1) picks a sound that exists, or none.
    const int choice = row.Fare(settings().listIndex(QStringLiteral("StepSoundColumn")) + 1);
    // The value in the column is the number of the sound: 2 leads to the setting StepSound2. Other
    // values than 1 to 3 choose none, so there is no file to look for.
    if (choice >= 1 && choice <= 3) {
      EXPECT_TRUE(QFileInfo::exists(settings().text(QStringLiteral("StepSound%1").arg(choice))));
    }
    const QImage &ticket = panel.picSeirikenPrev()->surface();
    // Looks for the first pixel that is not opaque white; both loops stop as soon as one is found.
    bool drawn = false;
    for (int y = 0; y < ticket.height() && !drawn; ++y)
      for (int x = 0; x < ticket.width() && !drawn; ++x) drawn = ticket.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(drawn) << route.toStdString();
  }
}

TEST_F(FirstRunTest, theNewSampleRoutesChooseAStepSoundAtEveryStop) {
  // The setting is a list position counted from 0 while Fare() counts from 1: position 4 would
  // mean column 5.
  const int column = settings().listIndex(QStringLiteral("StepSoundColumn")) + 1;
  for (const char *route : {"3", "305"}) {
    const FareFileData data = readFareFile(kSamples + QStringLiteral("/%1.hy3").arg(QLatin1String(route)), 1);
    ASSERT_TRUE(data.result.ok());
    for (const FareRow &row : data.rows) {
      // Stricter than the driving test, which allows a stop without a sound: here each row has to
      // give 1, 2 or 3.
      EXPECT_GE(row.Fare(column), 1) << route;
      EXPECT_LE(row.Fare(column), 3) << route;
    }
  }
}

TEST_F(FirstRunTest, keepLeavesTheOperatorsOwnSettingsFile) {
  QFile file(path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // Not a valid settings file on purpose: --keep must leave whatever is there, without judging its
  // content.
  file.write("mine");
  file.close();
  QString out, err;
  QTextStream o(&out), e(&err);
  // Keeping the file counts as success, so the exit code is 0 and not an error.
  EXPECT_EQ(
      runDez4Data({QStringLiteral("sample-settings"), QStringLiteral("--keep"), QStringLiteral("--samples"),
                   kSamples, QStringLiteral("--sounds"), kSounds, QStringLiteral("-o"), path()},
                  o, e),
      0);
  // Opened afresh, so the bytes come from the disk as the command left them.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("mine"));
}

TEST(SampleSettingsCommandTest, usageMistakesAndMissingFoldersWriteNothing) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("dez4.in4"));
  struct Case {
    QStringList args;
    int code;
  };
  // Code 2 stands for a mistake in the arguments: a required option absent, or -o without its
  // value. Code 1 stands for well-formed arguments that name a folder which does not exist.
  const Case cases[] = {
      {{}, 2},
      {{QStringLiteral("--samples"), kSamples}, 2},
      {{QStringLiteral("--samples"), kSamples, QStringLiteral("--sounds"), kSounds, QStringLiteral("-o")}, 2},
      {{QStringLiteral("--samples"), dir.filePath(QStringLiteral("none")), QStringLiteral("--sounds"),
        kSounds, QStringLiteral("-o"), out},
       1},
      {{QStringLiteral("--samples"), kSamples, QStringLiteral("--sounds"), kSounds,
        QStringLiteral("--pictures"), dir.filePath(QStringLiteral("none")), QStringLiteral("-o"), out},
       1},
  };
  for (const Case &c : cases) {
    QString text, errors;
    QTextStream o(&text), e(&errors);
    EXPECT_EQ(runDez4Data(QStringList{QStringLiteral("sample-settings")} + c.args, o, e), c.code)
        << c.args.join(u' ').toStdString();
    // The stream buffers its text, so errors could still look empty without this.
    e.flush();
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(out));
  }
}

// The installed program's first run, whichever command starts it: with no
// settings file anywhere, it starts from the installed samples as dez4-start
// would have it, and the file saved at exit keeps them. An installed tree
// made of links to the samples, their sounds and their pictures.
class InstalledFirstRunTest : public ::testing::Test {
 protected:
  // The samples folder is a real one with a link for each entry, not one link to the whole. That
  // lets the sounds and pictures be linked in beside them, and lets a test take a link away,
  // without touching the source folders.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(samples()));
    for (const QFileInfo &entry : QDir(kSamples).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
      ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), samples() + u'/' + entry.fileName()));
    ASSERT_TRUE(QFile::link(kSounds, samples() + QStringLiteral("/sounds")));
    ASSERT_TRUE(QFile::link(kPictures, samples() + QStringLiteral("/pictures")));
  }
  // This folder is never created; the samples have to be found from its path alone.
  QString bin() const { return dir.filePath(QStringLiteral("usr/bin")); }
  QString samples() const { return dir.filePath(QStringLiteral("usr/share/dez4/samples")); }
  // Its parent folders don't exist at first either, so the program has to make them when it saves
  // at exit.
  QString settingsPath() const { return dir.filePath(QStringLiteral("home/.config/dez4/dez4.in4")); }

  // Samples folder and settings path must both be set before start(). The program ender is
  // replaced by one that does nothing, so closing the panel cannot end the test run. The returned
  // reference is valid only until the next start() or closeAndConfirm(), which destroy the
  // program.
  Program &start() {
    program = std::make_unique<Program>();
    program->setFirstRunSamples(installedSamplesFolder(bin()));
    program->settingsFile().setPath(settingsPath());
    program->controlPanel().setProgramEnder([] {});
    program->start();
    return *program;
  }
  void closeAndConfirm() {
    // The answer has to be waiting before close(), because the question comes up during that call.
    messages.setNextAnswer(MessageAnswer::Yes);
    program->controlPanel().close();
    // Destroys the program completely, so a later start() can know its settings only from the
    // file.
    program.reset();
  }
  void setRoute(const QString &route) {
    frmCtl &panel = program->controlPanel();
    auto click = [](QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(15, 13)); };
    click(panel.CommandButton1(10));
    for (const QChar digit : route) click(panel.CommandButton1(digit.digitValue()));
    click(panel.CommandButton1(11));
    click(panel.CommandButton1(1));
    click(panel.Command1(1));
  }

  FakeSystem system;
  MessageRecorder messages;
  QTemporaryDir dir;
  std::unique_ptr<Program> program;
};

TEST_F(InstalledFirstRunTest, withNoSettingsFileItStartsFromTheSamplesAndKeepsThemAtExit) {
  Program &p = start();
  EXPECT_TRUE(messages.empty()) << qPrintable(messages.empty() ? QString() : messages.last().text);
  EXPECT_EQ(QFileInfo(p.settings().text(QStringLiteral("FareDataFolder"))), QFileInfo(samples()));
  EXPECT_EQ(QFileInfo(p.settings().text(QStringLiteral("BroadcastDataFolder"))), QFileInfo(samples()));
  EXPECT_TRUE(QFileInfo(p.settings().text(QStringLiteral("StepSound1"))).isFile());
  EXPECT_TRUE(p.settings().own().value(own::kStopRequestOn));
  setRoute(QStringLiteral("12"));
  EXPECT_TRUE(messages.empty()) << qPrintable(messages.empty() ? QString() : messages.last().text);
  EXPECT_NE(p.board().ChimeiCtl()->shownText(), QString());
  // From here on p refers to a destroyed program and must not be used.
  closeAndConfirm();

  // The next start reads what was saved: the samples still.
  Program &again = start();
  EXPECT_EQ(QFileInfo(again.settings().text(QStringLiteral("FareDataFolder"))), QFileInfo(samples()));
}

TEST_F(InstalledFirstRunTest, anOperatorsOwnFileIsReadAsItIs) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsPath()).path()));
  In4Fixture own = typicalIn4();
  // A folder that need not exist: the text has to come back letter for letter, closing slash
  // included, hence the plain string comparison below.
  own.setText(QStringLiteral("FareDataFolder"), QStringLiteral("/home/operator/routes/"));
  ASSERT_TRUE(own.writeTo(settingsPath()));
  // start() offers the samples here too, but an existing settings file takes precedence over them.
  Program &p = start();
  EXPECT_EQ(p.settings().text(QStringLiteral("FareDataFolder")), QStringLiteral("/home/operator/routes/"));
}

TEST_F(InstalledFirstRunTest, onlyAnInstalledTreeWithTheSoundsHasSamplesToStartFrom) {
  EXPECT_EQ(QFileInfo(installedSamplesFolder(bin())), QFileInfo(samples()));
  // A program in its build folder, or a tree without the sounds: none, and
  // the first run starts from the factory values as it always did.
  EXPECT_EQ(installedSamplesFolder(dir.filePath(QStringLiteral("build/app"))), QString());
  // Removes only the link in the imitated tree; the real sounds folder stays.
  ASSERT_TRUE(QFile::remove(samples() + QStringLiteral("/sounds")));
  EXPECT_EQ(installedSamplesFolder(bin()), QString());
  Program &p = start();
  EXPECT_EQ(p.settings().text(QStringLiteral("FareDataFolder")), QString());
  // Starting alone writes no settings file; in the first of these tests it is there only after the
  // program was closed.
  EXPECT_FALSE(QFileInfo::exists(settingsPath()));
}

}  // namespace
}  // namespace dez4::test
