/*
 * Exercises loading and saving of the settings file on a real disk, with a recording host in place
 * of the windows. Loading is judged by the host's call log and error list and by the values left
 * in Settings; saving is judged by the bytes found on disk. Several tests put something awkward at
 * the path, such as a folder, a pipe or a file with a bad value, or stop a save midway, and check
 * that the right box appears and the old contents survive. The last group covers where the file
 * lives: beside the program, or in a configuration folder when that place cannot be written.
 */
#include "settings/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <thread>

#include "settings/settings.h"
#include "settings/settings_file_format.h"
#include "settings/settings_file_location.h"
#include "tests/settings/recording_settings_host.h"
#include "tests/support/fake_system.h"
#include "tests/support/in4_fixture.h"

namespace dez4 {
namespace {

using test::In4Fixture;
using test::readFileBytes;
using test::RecordingSettingsHost;
using test::settingsErrorBox;
using test::writeFileBytes;

class SettingsFileTest : public ::testing::Test {
 protected:
  // A new SettingsFile starts at the location worked out for the test program itself, so the path
  // is moved into the temporary folder before a test loads or saves.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    file.setPath(path());
  }
  QString path() const { return dir.filePath(QStringLiteral("dez4.in4")); }
  // Looks for the whole logged text, arguments included, and gives -1 when the call was never
  // made.
  int indexOf(const QString &call) const { return int(host.calls.indexOf(call)); }

  // Members are built from top to bottom and destroyed in reverse. The fake system must be there
  // before Settings, and file comes last because it is built from settings and host.
  test::FakeSystem system;
  QTemporaryDir dir;
  Settings settings;
  RecordingSettingsHost host;
  SettingsFile file{settings, host};
};

TEST_F(SettingsFileTest, firstRunWithoutAFileSaysNothingAndTouchesNothing) {
  file.LoadSettings();
  EXPECT_TRUE(host.errors.isEmpty());
  EXPECT_TRUE(host.calls.isEmpty());
  EXPECT_FALSE(QFile::exists(path()));
  // The folder of the file missing too.
  file.setPath(dir.filePath(QStringLiteral("no/such/folder/dez4.in4")));
  file.LoadSettings();
  EXPECT_TRUE(host.errors.isEmpty());
  EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(SettingsFileTest, loadAppliesTheBlocksInOrderAndEndsWithSetProp) {
  const In4Fixture fixture = test::typicalIn4();
  ASSERT_TRUE(fixture.writeTo(path()));
  // Set before loading so that the panel state can be recognised later, as the 1 in
  // Option4_Click(1).
  host.backlight = 1;
  file.LoadSettings();
  ASSERT_TRUE(host.errors.isEmpty()) << qPrintable(host.errors.join('\n'));

  const DigitColours colours{0x101010, 0x202020, 0x3030F0};
  for (int slot = 1; slot <= 40; ++slot) {
    // The first 40 calls are the digit slots in order, so slot 1 is call 0. The host's own arrays
    // are indexed by slot number, which leaves element 0 unused.
    EXPECT_EQ(host.calls[slot - 1], QStringLiteral("applyDigitSlot(%1)").arg(slot));
    EXPECT_EQ(host.digits[size_t(slot)], (DegitInfo{qint16(slot % 3), qint16(slot % 4), qint16(slot % 2)}));
    EXPECT_EQ(host.digitColours[size_t(slot)], colours);
  }
  EXPECT_EQ(host.clockColours, colours);
  EXPECT_EQ(host.stopName, (StopNameLook{0x404040, 0x50F050, 1, 0x606060, true, 3}));
  // Everything after the digit slots, compared as a whole list, so an extra or misplaced call also
  // fails the test.
  const QStringList rest = host.calls.mid(40);
  EXPECT_EQ(rest, (QStringList{"applyClockDigitColours", "applyStopNameLook", "Option4_Click(1)",
                               "showPreviewDigitColours", "SetPlgin(/opt/plugins/city.4SP)",
                               "SetCtrlDataInfo", "SetFormInfo", "SetProp"}));
  EXPECT_EQ(host.controlPanel, (ControlPanelInfo{1, 40, 1500, 1, 1, 3000, 4500}));
  EXPECT_EQ(host.board, (BoardFormInfo{1500, 750}));
  EXPECT_EQ(settings.text(QStringLiteral("FareDataFolder")), QStringLiteral("/home/運転士/運賃"));
  EXPECT_EQ(settings.listIndex(QStringLiteral("TicketNumberStyle")), 3);
  // Both buttons of the pair are checked: selecting one has to clear the other.
  EXPECT_TRUE(settings.isSelected(QStringLiteral("PanelOn2User")));
  EXPECT_FALSE(settings.isSelected(QStringLiteral("PanelOn2BuiltIn")));
  EXPECT_TRUE(settings.isSelected(QStringLiteral("PreBroadcastByFlag")));
  EXPECT_EQ(settings.text(QStringLiteral("TicketFixedDate")), QStringLiteral("2011/04/01"));
  EXPECT_EQ(settings.customColors()[16], 0x111111u);
}

TEST_F(SettingsFileTest, loadThenSaveWritesTheFileBackByteForByte) {
  const QByteArray original = test::typicalIn4().bytes();
  ASSERT_TRUE(writeFileBytes(path(), original));
  file.LoadSettings();
  ASSERT_TRUE(host.errors.isEmpty());
  // With the loaded file gone, the bytes compared below can only come from the save.
  ASSERT_TRUE(QFile::remove(path()));
  file.SaveSettings();
  EXPECT_TRUE(host.errors.isEmpty()) << qPrintable(host.errors.join('\n'));
  EXPECT_EQ(readFileBytes(path()).toHex(' '), original.toHex(' '));
  // Saving asks the windows for their current state, the control panel first and then the board,
  // and these are the last calls it makes.
  EXPECT_EQ(host.calls.mid(host.calls.size() - 2), (QStringList{"GetCtrlDataInfo", "GetFormInfo"}));
}

TEST_F(SettingsFileTest, ticketNumberStyle12ShowsTheBoxOnceAndStopsThere) {
  In4Fixture fixture = test::typicalIn4();
  // A style of 12 is refused with failure 380, and that number must appear in the box.
  fixture.set(QStringLiteral("TicketNumberStyle"), 12);
  ASSERT_TRUE(fixture.writeTo(path()));
  file.LoadSettings();

  ASSERT_EQ(host.errors.size(), 1);
  EXPECT_EQ(host.errors[0], test::settingsErrorBoxWithBackup(380, QStringLiteral("dez4.in4.bak")));
  // The digit settings, the colours and the stop-name line came before it.
  EXPECT_EQ(host.digits[40], (DegitInfo{1, 0, 0}));
  EXPECT_EQ(host.clockColours, (DigitColours{0x101010, 0x202020, 0x3030F0}));
  EXPECT_NE(indexOf(QStringLiteral("applyStopNameLook")), -1);
  // The dialog has the folders, the label switch and the three colours...
  EXPECT_EQ(settings.text(QStringLiteral("FareDataFolder")), QStringLiteral("/home/運転士/運賃"));
  // The last of the three label colours comes just before the style in the file, so it marks how
  // far loading got.
  EXPECT_EQ(settings.color(QStringLiteral("TicketNumberColorOn2")), 0xFF0000u);
  // ...and its start-up values after them; the panel and board are not moved.
  EXPECT_EQ(settings.listIndex(QStringLiteral("TicketNumberStyle")), 0);
  EXPECT_TRUE(settings.isSelected(QStringLiteral("PanelOn2BuiltIn")));
  EXPECT_EQ(settings.color(QStringLiteral("DigitBackColor")), 0x808080u);
  // Option4_Click is looked up with 0 because this test leaves the host's backlight at its start
  // value.
  for (const char *later : {"Option4_Click(0)", "SetCtrlDataInfo", "SetFormInfo", "SetProp"})
    EXPECT_EQ(indexOf(QString::fromLatin1(later)), -1) << later;
}

// The save at exit writes what was applied, the start-up values in place of
// the rest: the file as it was is kept beside it first.
TEST_F(SettingsFileTest, aFileNotWhollyAppliedIsKeptAsBakBeforeTheSaveReplacesIt) {
  In4Fixture fixture = test::typicalIn4();
  fixture.set(QStringLiteral("TicketNumberStyle"), 12);
  const QByteArray original = fixture.bytes();
  ASSERT_TRUE(writeFileBytes(path(), original));
  const QString backup = path() + QStringLiteral(".bak");
  // An earlier backup is put in place to show that it gets replaced and does not block the new
  // one.
  ASSERT_TRUE(writeFileBytes(backup, "an older backup"));
  file.LoadSettings();
  EXPECT_EQ(readFileBytes(backup), original);
  // Neither the group nor other users may read the copy.
  EXPECT_EQ(QFile::permissions(backup) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
  // The save changes the settings file but must leave the backup as it was.
  file.SaveSettings();
  EXPECT_NE(readFileBytes(path()), original);
  EXPECT_EQ(readFileBytes(backup), original);

  // A file read and applied whole makes no backup.
  ASSERT_TRUE(QFile::remove(backup));
  // The file now holds what the save wrote, which loads without a failure. The one error counted
  // below is still that of the first load.
  file.LoadSettings();
  EXPECT_FALSE(QFile::exists(backup));
  ASSERT_EQ(host.errors.size(), 1);
}

TEST_F(SettingsFileTest, failureOfALaterStepKeepsWhatCameBefore) {
  ASSERT_TRUE(test::typicalIn4().writeTo(path()));
  // The host logs the call and raises the failure before it stores the board, so the call shows in
  // the log but its data is not kept.
  host.failOn = QStringLiteral("SetFormInfo");
  host.failNumber = FailureCode::SubscriptOutOfRange;
  file.LoadSettings();
  EXPECT_EQ(host.errors, QStringList{test::settingsErrorBoxWithBackup(9, QStringLiteral("dez4.in4.bak"))});
  // The control panel is handed over before the board, so its values stay applied after the
  // failure.
  EXPECT_EQ(host.controlPanel.CtlTop, 4500);
  EXPECT_EQ(indexOf(QStringLiteral("SetProp")), -1);
}

TEST_F(SettingsFileTest, fileNotFoundFromAnyStepEndsSilently) {
  ASSERT_TRUE(test::typicalIn4().writeTo(path()));
  // The file exists here and the failure comes from a window call, so silence depends on the
  // failure number alone, not on whether a file was found.
  for (int number : {FailureCode::BadFileNameOrNumber, FailureCode::FileNotFound}) {
    // The log is emptied each round so that the SetProp check looks at this load only.
    host.calls.clear();
    host.failOn = QStringLiteral("SetCtrlDataInfo");
    host.failNumber = number;
    file.LoadSettings();
    EXPECT_TRUE(host.errors.isEmpty()) << number;
    EXPECT_EQ(indexOf(QStringLiteral("SetProp")), -1) << number;
  }
}

TEST_F(SettingsFileTest, fileCutInTheDigitRecordsGivesZerosAndNoMessage) {
  const QByteArray whole = test::typicalIn4().bytes();
  // The forty digit records of six bytes end the file. Counting back from the end is needed
  // because this file has texts, which push the records beyond offset 248.
  const qsizetype digitsStart = whole.size() - 240;
  // Keeps twenty whole records and one byte of slot 21.
  ASSERT_TRUE(writeFileBytes(path(), whole.left(digitsStart + 6 * 20 + 1)));
  file.LoadSettings();
  EXPECT_TRUE(host.errors.isEmpty());
  EXPECT_EQ(host.digits[20], (DegitInfo{20 % 3, 20 % 4, 20 % 2}));
  // Slot 21 counts as zero too: its Shift is 21 % 3 = 0, so the single byte that is left of it is
  // zero as well.
  for (int slot = 21; slot <= 40; ++slot) EXPECT_EQ(host.digits[size_t(slot)], DegitInfo{}) << slot;
  // A short file is not a failure, so loading goes on to its last step.
  EXPECT_NE(indexOf(QStringLiteral("SetProp")), -1);
}

TEST_F(SettingsFileTest, folderInPlaceOfTheFileShowsTheBox) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dez4.in4")));
  file.LoadSettings();
  EXPECT_EQ(host.errors, QStringList{settingsErrorBox(75)});
  // Cleared so that the box of the save is checked by itself.
  host.errors.clear();
  file.SaveSettings();
  EXPECT_EQ(host.errors, QStringList{settingsErrorBox(75)});
  // The save must not have removed or replaced the folder.
  EXPECT_TRUE(QFileInfo(path()).isDir());
}

// A pipe at the settings path would hold the start-up until something wrote
// to it: anything that is not a regular file is refused before it is opened.
TEST_F(SettingsFileTest, pipeInPlaceOfTheFileShowsTheBoxWithoutWaiting) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
  // Should the reader open the pipe, a whole file arrives through it, so the
  // test fails instead of waiting for ever.
  std::atomic<bool> done = false;
  std::thread writer([&] {
    const QByteArray bytes = In4Fixture().bytes();
    while (!done) {
      // With O_NONBLOCK, opening a pipe for writing fails at once while nobody has it open for
      // reading. The thread therefore keeps trying until a reader turns up or the load is over.
      const int fd = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        [[maybe_unused]] const auto written = ::write(fd, bytes.constData(), size_t(bytes.size()));
        ::close(fd);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  file.LoadSettings();
  // Set only once loading has returned, and before join(), which would otherwise wait for a loop
  // that never ends.
  done = true;
  // The thread uses locals of this test by reference and must end before they go; destroying a
  // thread that was not joined would also end the program.
  writer.join();
  EXPECT_EQ(host.errors, QStringList{settingsErrorBox(75)});
}

TEST_F(SettingsFileTest, saveWritesAFileOfTheFullLayoutOnTheFirstRun) {
  file.SaveSettings();
  EXPECT_TRUE(host.errors.isEmpty());
  const QByteArray written = readFileBytes(path());
  // Today's date is the only text of a first run.
  EXPECT_EQ(written.size(), 488 + 10);
  EXPECT_EQ(decodeSettingsFile(written).option.TicketFixedDate, QStringLiteral("2009/03/25"));
}

TEST_F(SettingsFileTest, saveThatCannotFinishShowsTheBoxAndKeepsTheOldFile) {
  const QByteArray old = test::typicalIn4().bytes();
  ASSERT_TRUE(writeFileBytes(path(), old));
  // Makes the new contents differ from the old file, so a partial or finished replacement would be
  // seen.
  settings.setText(QStringLiteral("StepSound"), QString(400, QLatin1Char('x')));
  // Files may grow to 100 bytes only: the new file cannot be written whole.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
  // the write fails with an error that the save can report.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  file.SaveSettings();
  // The limit holds for the whole process, so it is lifted before the checks, which may write
  // output of their own.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(host.errors, QStringList{settingsErrorBox(57)});
  EXPECT_EQ(readFileBytes(path()), old);
  // The settings file must be the only file left, with no half-written one beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("dez4.in4")});
}

TEST_F(SettingsFileTest, saveIntoAFolderThatCannotExistShowsTheBox) {
  // A plain file stands where the path needs a folder, so the folder can be neither used nor
  // created, and the box shows 76.
  ASSERT_TRUE(writeFileBytes(dir.filePath(QStringLiteral("plain")), "x"));
  file.setPath(dir.filePath(QStringLiteral("plain/dez4.in4")));
  file.SaveSettings();
  EXPECT_EQ(host.errors, QStringList{settingsErrorBox(76)});
}

// A helper program saves over an old file and is killed after writing every
// byte, before the new file takes the old one's place.
TEST_F(SettingsFileTest, processKilledDuringASaveLeavesTheOldFile) {
  const QByteArray old = test::typicalIn4().bytes();
  ASSERT_TRUE(writeFileBytes(path(), old));
  QProcess killed;
  // The helper is a separate program because the kill has to end a whole process without taking
  // the tests along.
  killed.start(QStringLiteral(DEZ4_SAVE_HELPER), {path(), QStringLiteral("--killed")});
  ASSERT_TRUE(killed.waitForFinished(30000));
  // QProcess reports a process ended by a signal as CrashExit, which shows that the helper was
  // really killed and did not simply finish.
  EXPECT_EQ(killed.exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(readFileBytes(path()), old);

  // Left to finish, the same helper replaces the file.
  QProcess finished;
  finished.start(QStringLiteral(DEZ4_SAVE_HELPER), {path()});
  ASSERT_TRUE(finished.waitForFinished(30000));
  EXPECT_EQ(finished.exitStatus(), QProcess::NormalExit);
  // Proves that the helper does save when left alone, so the unchanged file above is due to the
  // kill.
  EXPECT_EQ(decodeSettingsFile(readFileBytes(path())).option.FareDataFolder, QStringLiteral("新しい運賃"));
}

TEST(SettingsFileLocation, oneSeparatorBetweenFolderAndName) {
  EXPECT_EQ(settingsFilePathIn(QStringLiteral("/opt/dez4"), QStringLiteral("731")),
            QStringLiteral("/opt/dez4/731.in4"));
  EXPECT_EQ(settingsFilePathIn(QStringLiteral("/opt/dez4/"), QStringLiteral("731")),
            QStringLiteral("/opt/dez4/731.in4"));
  // The root folder already ends in a slash, and a second one must not be added.
  EXPECT_EQ(settingsFilePathIn(QStringLiteral("/"), QStringLiteral("dez4")), QStringLiteral("/dez4.in4"));
}

TEST(SettingsFileLocation, theTestProgramsWritableFolderHoldsItsFile) {
  const QString expected = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                           QStringLiteral(".in4");
  // Needed for the next check: in a folder that cannot be written, the choice could fall on the
  // configuration folder instead.
  ASSERT_TRUE(QFileInfo(QCoreApplication::applicationDirPath()).isWritable());
  // The three values are the path to read, the path to save to, and whether saving goes somewhere
  // other than beside the program.
  EXPECT_EQ(settingsFileLocation(), (SettingsFileChoice{expected, expected, false}));
  Settings settings;
  RecordingSettingsHost host;
  EXPECT_EQ(SettingsFile(settings, host).path(), expected);
}

TEST(SettingsFileLocation, besideTheExecutableUnlessItsFolderCannotBeWritten) {
  const QString beside = QStringLiteral("/opt/dez4/dez4.in4");
  const QString config = QStringLiteral("/home/u/.config/dez4/dez4.in4");
  const SettingsFileChoice besideOnly{beside, beside, false};
  // Each row describes what is on disk and the choice expected from it. Without a writable file or
  // folder beside the program, saving goes to the configuration path; reading goes there as well
  // once a file exists in it.
  const struct {
    const char *what;
    bool exists, fileWritable, folderWritable, configExists;
    SettingsFileChoice expected;
  } cases[] = {
      {"portable copy with its file", true, true, true, false, besideOnly},
      {"portable copy, a configuration file left by an installed copy", true, true, true, true, besideOnly},
      {"writable file in a write-protected folder", true, true, false, false, besideOnly},
      {"first run in a writable folder", false, false, true, false, besideOnly},
      {"read-only file in a writable folder: saving reports it", true, false, true, false, besideOnly},
      {"installed program, first run", false, false, false, false, {beside, config, true}},
      {"installed program with a file shipped beside it: read, then saved to the configuration folder",
       true,
       false,
       false,
       false,
       {beside, config, true}},
      {"installed program, later runs", true, false, false, true, {config, config, true}},
      {"installed program without a file beside it, later runs",
       false,
       false,
       false,
       true,
       {config, config, true}},
  };
  for (const auto &c : cases) {
    // Only plain facts are passed in, so no real folders or permissions are needed for these
    // cases.
    SettingsFilePlaces places{beside, c.exists, c.fileWritable, c.folderWritable, config, c.configExists};
    EXPECT_EQ(chooseSettingsFile(places), c.expected) << c.what;
  }
  // No configuration folder at all: beside the executable, whatever comes.
  SettingsFilePlaces nowhere{beside, false, false, false, beside, false};
  EXPECT_EQ(chooseSettingsFile(nowhere), besideOnly);
}

// A read-only copy with its file: the file is read, the settings go to the
// configuration folder, and the first save there says where, once.
TEST_F(SettingsFileTest, aFileBesideAReadOnlyProgramIsReadAndTheFirstSaveElsewhereSaysWhere) {
  const In4Fixture fixture = test::typicalIn4();
  ASSERT_TRUE(fixture.writeTo(path()));
  // Neither of the two folders in this path exists yet, so the save has to create them.
  const QString config = dir.filePath(QStringLiteral("config/dez4/dez4.in4"));
  file.setPaths(path(), config, true);
  file.LoadSettings();
  EXPECT_EQ(settings.text(QStringLiteral("TicketPluginFile")), QStringLiteral("/opt/plugins/city.4SP"));

  file.SaveSettings();
  ASSERT_TRUE(host.errors.isEmpty()) << qPrintable(host.errors.join('\n'));
  // All values read from the first file must arrive in the second, byte for byte.
  EXPECT_EQ(readFileBytes(config), fixture.bytes());
  EXPECT_EQ(
      host.notices,
      QStringList{QStringLiteral(
                      "プログラムのフォルダーには書き込めないため、設定を次のファイルに保存しました。\r\n") +
                  QDir::toNativeSeparators(config)});
  // Stands for a later run, where the file in the configuration folder is both read and saved. It
  // exists by now, so the count of notices stays at one.
  file.setPaths(config, config, true);
  file.SaveSettings();
  EXPECT_EQ(host.notices.size(), 1);
}

}  // namespace
}  // namespace dez4
