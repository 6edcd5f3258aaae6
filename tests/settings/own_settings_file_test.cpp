// The block of our own through SaveSettings and LoadSettings: an older file
// reads as defaults, our settings and a newer version's keys survive a
// restart, full paths come back, and a file holding a secret is the owner's.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "settings/own_setting_keys.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings/settings_file_io.h"
#include "tests/settings/recording_settings_host.h"
#include "tests/support/fake_system.h"
#include "tests/support/in4_fixture.h"

namespace dez4 {
namespace {

using test::In4Fixture;
using test::ownBlockBytes;
using test::readFileBytes;
using test::RecordingSettingsHost;
using test::writeFileBytes;

// Gives each test a temporary folder and a settings file in it. The members settings, host and
// file act as the first run of the program; restart() builds a separate set on the same path, so
// whatever it sees has come through the file and not from memory.
class OwnSettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test works on a path without a
    // folder.
    ASSERT_TRUE(dir.isValid());
    file.setPath(path());
  }
  QString path() const { return dir.filePath(QStringLiteral("dez4.in4")); }

  // A second run of the program on the same file.
  struct Run {
    // Members are built in the order they are declared, and file takes the other two, so it has to
    // stay last.
    Settings settings;
    RecordingSettingsHost host;
    SettingsFile file{settings, host};
  };
  // Loads at once but doesn't check the outcome; a caller that cares looks at host.errors of the
  // returned run. The run is made on the heap and not moved afterwards, so settings and host keep
  // the addresses that file was built with.
  std::unique_ptr<Run> restart() {
    auto run = std::make_unique<Run>();
    run->file.setPath(path());
    run->file.LoadSettings();
    return run;
  }

  // Declared first, so it is in place before the settings and the file are built and goes away
  // after them.
  test::FakeSystem system;
  QTemporaryDir dir;
  Settings settings;
  RecordingSettingsHost host;
  SettingsFile file{settings, host};
};

TEST_F(OwnSettingsFileTest, anOlderFileReadsOurSettingsAsDefaultsAndIsSavedBackByteForByte) {
  const QByteArray older = test::typicalIn4().bytes();
  ASSERT_TRUE(writeFileBytes(path(), older));
  // Set away from the default beforehand, so the 83 expected below can only come from loading: a
  // file without our block must reset the value, not leave it alone.
  settings.own().setValue(own::kVoiceSpeed, 200);
  file.LoadSettings();
  ASSERT_TRUE(host.errors.isEmpty()) << qPrintable(host.errors.join('\n'));
  EXPECT_EQ(settings.own().value(own::kVoiceSpeed), 83);
  // Defaults are not stored as entries. With none to write, saving adds no block, and the file can
  // match the old one byte for byte.
  EXPECT_TRUE(settings.own().entries().isEmpty());
  file.SaveSettings();
  EXPECT_EQ(readFileBytes(path()).toHex(' '), older.toHex(' '));
}

TEST_F(OwnSettingsFileTest, ourSettingsAndANewerVersionsKeysSurviveARestart) {
  const QByteArray original = test::typicalIn4().bytes();
  // Our block follows directly after the original bytes, which is why the saved file can be split
  // at original.size() below.
  ASSERT_TRUE(writeFileBytes(
      path(),
      original +
          ownBlockBytes({{"future.feature", "値"}, {"voice.pitch", "loud"}, {"voice.speed", "150"}}, 3)));
  file.LoadSettings();
  ASSERT_TRUE(host.errors.isEmpty()) << qPrintable(host.errors.join('\n'));
  EXPECT_EQ(settings.own().value(own::kVoiceSpeed), 150);
  // Only the value read falls back to 50; the text "loud" stays stored and is expected again in
  // the saved block.
  EXPECT_EQ(settings.own().value(own::kVoicePitch), 50) << "a bad value reads as its default";
  settings.own().setValue(own::kVoiceVolume, 40);
  file.SaveSettings();
  ASSERT_TRUE(host.errors.isEmpty()) << qPrintable(host.errors.join('\n'));

  const QByteArray saved = readFileBytes(path());
  EXPECT_EQ(saved.left(original.size()).toHex(' '), original.toHex(' '));
  // The unknown key and the unusable pitch go back as they were, and the one setting changed here
  // is added. Writing only known keys, or the values as read, would lose them.
  EXPECT_EQ(saved.mid(original.size()), ownBlockBytes({{"future.feature", "値"},
                                                       {"voice.pitch", "loud"},
                                                       {"voice.speed", "150"},
                                                       {"voice.volume", "40"}}));
  const auto next = restart();
  EXPECT_EQ(next->settings.own().value(own::kVoiceVolume), 40);
  EXPECT_EQ(next->settings.own().value(own::kVoiceSpeed), 150);
}

TEST_F(OwnSettingsFileTest, ourSettingsAreInPlaceWhenTheOriginalBlocksStopAtABadValue) {
  In4Fixture fixture = test::typicalIn4();
  // This value makes the original blocks report an error while loading. Our block stands after
  // them in the file, and its speed must still arrive.
  fixture.set(QStringLiteral("TicketNumberStyle"), 12);
  ASSERT_TRUE(writeFileBytes(path(), fixture.bytes() + ownBlockBytes({{"voice.speed", "180"}})));
  file.LoadSettings();
  // Shows that the bad value was really met; without it the next check would prove nothing.
  ASSERT_EQ(host.errors.size(), 1);
  EXPECT_EQ(settings.own().value(own::kVoiceSpeed), 180);
}

TEST_F(OwnSettingsFileTest, pathsTheCodePageCannotHoldComeBackInFullAfterARestart) {
  // Hangul, the emoji and the accented letter have no place in code page 932, so a path stored
  // only in that encoding would come back changed.
  const QString plugin = QStringLiteral("/home/u/pl한글😀/city.4SP");
  const QString folder = QStringLiteral("/data/Café/運賃");
  settings.setText(QStringLiteral("TicketPluginFile"), plugin);
  settings.setText(QStringLiteral("FareDataFolder"), folder);
  file.SaveSettings();
  ASSERT_TRUE(host.errors.isEmpty()) << qPrintable(host.errors.join('\n'));

  const auto next = restart();
  ASSERT_TRUE(next->host.errors.isEmpty()) << qPrintable(next->host.errors.join('\n'));
  EXPECT_EQ(next->settings.text(QStringLiteral("TicketPluginFile")), plugin);
  EXPECT_EQ(next->settings.text(QStringLiteral("FareDataFolder")), folder);
  // The host must be handed the full path as well, not just the settings.
  EXPECT_TRUE(next->host.calls.contains(QStringLiteral("SetPlgin(") + plugin + QLatin1Char(')')));
  // Saved again, the file is the same.
  const QByteArray first = readFileBytes(path());
  // Loading and saving again must not alter the file, so the bytes are taken before this second
  // save overwrites it.
  next->file.SaveSettings();
  EXPECT_EQ(readFileBytes(path()), first);
}

TEST_F(OwnSettingsFileTest, aFileHoldingASecretIsReadableByItsOwnerOnly) {
  constexpr OwnSecret kKey{"test.accessKey"};
  file.SaveSettings();
  const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const auto others =
      QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  // Before there is a secret, the test asks only that the owner has some access; what others may
  // do is left open.
  EXPECT_NE(QFile::permissions(path()) & ownerOnly, 0);

  settings.own().setValue(kKey, QStringLiteral("k-123"));
  file.SaveSettings();
  ASSERT_TRUE(host.errors.isEmpty()) << qPrintable(host.errors.join('\n'));
  EXPECT_EQ(QFile::permissions(path()) & others, 0);
  EXPECT_EQ(QFile::permissions(path()) & ownerOnly, ownerOnly);

  // Read back, it is still a secret: the next save keeps the file the owner's.
  const auto next = restart();
  EXPECT_EQ(next->settings.own().value(kKey), QStringLiteral("k-123"));
  // This run never set the key itself, so it can only know from the file that the value is a
  // secret.
  EXPECT_TRUE(next->settings.own().holdsSecret());
  // Opens the file to others again, so the next save has to take the permission away rather than
  // merely keep what it finds.
  ASSERT_TRUE(QFile::setPermissions(path(), ownerOnly | QFileDevice::ReadOther));
  next->file.SaveSettings();
  EXPECT_EQ(QFile::permissions(path()) & others, 0);
}

TEST_F(OwnSettingsFileTest, aFileWithASecretThatOthersCanReadIsMadeTheOwnersAtStartWithANote) {
  constexpr OwnSecret kKey{"test.accessKey"};
  const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const auto others =
      QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  settings.own().setValue(kKey, QStringLiteral("k-123"));
  file.SaveSettings();
  // Copied or changed by hand: the group and everyone may read it.
  ASSERT_TRUE(QFile::setPermissions(path(), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  // Loading alone must close the file; nothing is saved between the change of permissions and the
  // checks.
  const auto next = restart();
  EXPECT_EQ(next->settings.own().value(kKey), QStringLiteral("k-123"));
  EXPECT_EQ(QFile::permissions(path()) & others, 0);
  EXPECT_EQ(QFile::permissions(path()) & ownerOnly, ownerOnly);

  // What standard error is told, and only when something was changed.
  ASSERT_TRUE(QFile::setPermissions(path(), ownerOnly | QFileDevice::ReadOther));
  const QString note = makeSecretFileOwnerOnly(path());
  EXPECT_TRUE(note.contains(QStringLiteral("持ち主だけが読み書きできるようにしました")))
      << note.toStdString();
  EXPECT_TRUE(note.contains(QStringLiteral("readable and writable by its owner only"))) << note.toStdString();
  EXPECT_TRUE(note.contains(QFileInfo(path()).fileName()));
  EXPECT_EQ(QFile::permissions(path()) & others, 0);
  // The file is already the owner's after the first call, so a second one changes nothing and
  // returns an empty note.
  EXPECT_TRUE(makeSecretFileOwnerOnly(path()).isEmpty());
}

TEST_F(OwnSettingsFileTest, aFileWithoutASecretKeepsThePermissionsItHas) {
  file.SaveSettings();
  const auto shared =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(path(), shared));
  // The returned run is dropped at once; only what loading does to the permissions matters here.
  restart();
  // Qt also reports the rights of the current user, in flags separate from the owner's. They are
  // masked out because shared doesn't contain them.
  EXPECT_EQ(QFile::permissions(path()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), shared);
}

}  // namespace
}  // namespace dez4
