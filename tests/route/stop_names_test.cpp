#include "route/stop_names.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace dez4 {
namespace {

struct NameCase {
  const char *what;
  const char *file;
  const char *japanese;
  const char *language;
  const char *expected;
};

class StopNamesFileTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(StopNamesFileTest, GivesTheNameTheBoardAndTheVoiceUse) {
  const NameCase &c = GetParam();
  const StopNames names = StopNames::fromBytes(QByteArray(c.file));
  EXPECT_EQ(names.name(QString::fromUtf8(c.japanese), QString::fromUtf8(c.language)),
            QString::fromUtf8(c.expected))
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StopNamesFileTest,
    ::testing::Values(
        NameCase{"plain line", "市役所前,en,City Hall\n", "市役所前", "en", "City Hall"},
        NameCase{"a stop the file does not name", "市役所前,en,City Hall\n", "本町", "en", ""},
        NameCase{"another language only", "市役所前,zh-Hans,市政府\n", "市役所前", "en", ""},
        NameCase{"the later entry wins", "本町,en,Honmachi\n本町,en,Hommachi\n", "本町", "en", "Hommachi"},
        NameCase{"comment lines", "# 本町,en,Honmachi\n  #x\n本町,en,Hommachi\n", "本町", "en", "Hommachi"},
        NameCase{"a commented-out later entry does not win", "本町,en,Hommachi\n# 本町,en,Honmachi\n", "本町",
                 "en", "Hommachi"},
        NameCase{"byte-order mark", "\xEF\xBB\xBF本町,en,Hommachi\r\n", "本町", "en", "Hommachi"},
        NameCase{"CR LF line ends", "本町,en,Hommachi\r\n駅前,en,Station\r\n", "駅前", "en", "Station"},
        NameCase{"spaces around fields", "  本町 , EN ,  Hommachi  \n", "本町", "en", "Hommachi"},
        NameCase{"commas in the text", "本町,en,Hommachi, North Exit\n", "本町", "en",
                 "Hommachi, North Exit"},
        NameCase{"quoted Japanese name with a comma", "\"本町,北\",en,\"Hommachi \"\"N\"\"\"\n", "本町,北",
                 "en", "Hommachi \"N\""},
        NameCase{"half-width name matches the board's full-width one", "JR駅前,en,JR Station\n", "ＪＲ駅前",
                 "en", "JR Station"},
        NameCase{"regional code stands for the language", "駅前,en-US,Station\n", "駅前", "en", "Station"},
        NameCase{"plain code preferred over a regional one", "駅前,en-GB,Stn\n駅前,en,Station\n", "駅前",
                 "en", "Station"},
        NameCase{"line without commas ignored", "駅前 Station\n", "駅前", "en", ""},
        NameCase{"empty text ignored", "駅前,en,\n", "駅前", "en", ""}));

TEST(StopNamesBounds, AFileOverTheBoundsIsNotUsedAtAll) {
  QByteArray lines;
  for (int i = 0; i < kMaxNamesLines; ++i) lines += "本町,en,Hommachi\n";
  bool tooLarge = true;
  EXPECT_EQ(StopNames::fromBytes(lines, &tooLarge).size(), 1);
  EXPECT_FALSE(tooLarge);
  EXPECT_TRUE(StopNames::fromBytes(lines + "駅前,en,Station\n", &tooLarge).isEmpty());
  EXPECT_TRUE(tooLarge);

  QByteArray big("駅前,en,");
  big += QByteArray(kMaxNamesFileBytes, 'a');
  EXPECT_TRUE(StopNames::fromBytes(big, &tooLarge).isEmpty());
  EXPECT_TRUE(tooLarge);
}

TEST(StopNamesFile, ReadsThroughTheUserFileSeamAndTellsWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  UserFileError error = UserFileError::ReadError;
  EXPECT_TRUE(StopNames::fromFile(dir.filePath("names.csv"), &error).isEmpty());
  EXPECT_EQ(error, UserFileError::None) << "a missing file is no fault";
  EXPECT_TRUE(StopNames::fromFile(dir.path(), &error).isEmpty());
  EXPECT_EQ(error, UserFileError::NotRegularFile);

  QFile file(dir.filePath("names.csv"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(kMaxNamesFileBytes + 1, '#'));
  file.close();
  EXPECT_TRUE(StopNames::fromFile(file.fileName(), &error).isEmpty());
  EXPECT_EQ(error, UserFileError::TooLarge);
}

TEST(StopNamesWriter, LinesReadBackAsWritten) {
  const char *texts[][3] = {{"本町", "en", "Hommachi"},
                            {"本町,北", "en", "Hommachi \"North\""},
                            {"#1番", "en", "No. 1, gate"},
                            {"駅前", "zh-Hant", " 站前 "}};
  QByteArray file;
  for (const auto &t : texts) file += stopNamesLine(QString::fromUtf8(t[0]), t[1], QString::fromUtf8(t[2]));
  const StopNames names = StopNames::fromBytes(file);
  EXPECT_EQ(names.size(), 4);
  for (const auto &t : texts)
    EXPECT_EQ(names.name(QString::fromUtf8(t[0]), t[1]), QString::fromUtf8(t[2]).trimmed()) << t[0];
}

}  // namespace
}  // namespace dez4
