/*
 * Checks the reader and writer of the file that gives stop names in other languages, one "Japanese
 * name,language,text" entry to a line. fromBytes and fromFile build the lookup table, and name()
 * answers with the text, or an empty string when there is none. Names are brought to a common form
 * on both sides, so the spelling in the file and the spelling asked for may differ in width or
 * composition. The later tests cover that form, a large table, the size limits, the file errors
 * and the round trip through stopNamesLine.
 */
#include "route/stop_names.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace dez4 {
namespace {

// One file, one question and its answer. An empty expected text means that the file offers nothing
// for that stop and language.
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
  // The byte array is built from a C string and ends at the first zero byte, so a case cannot
  // contain one.
  const StopNames names = StopNames::fromBytes(QByteArray(c.file));
  EXPECT_EQ(names.name(QString::fromUtf8(c.japanese), QString::fromUtf8(c.language)),
            QString::fromUtf8(c.expected))
      << c.what;
}

// Some cases fix a priority. For the same stop and language the later line wins, but a plain "en"
// beats "en-GB" even though the regional line comes first in that case only by position. Both the
// file's name and the one asked for are normalised, so "㈱本社前" is found as "(株)本社前". Each
// undecodable byte becomes its own U+FFFD: the cut-off character E7 94 leaves two of them. In the
// text, a run of spaces, tabs or no-break spaces shrinks to one space.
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
        NameCase{"empty text ignored", "駅前,en,\n", "駅前", "en", ""},
        NameCase{"half-width katakana in the file", "ｶﾞｽ会社前,en,Gas Company\n", "ガス会社前", "en",
                 "Gas Company"},
        NameCase{"a separate sound mark composes", "か\xE3\x82\x99ら池,en,Karaike\n", "がら池", "en",
                 "Karaike"},
        NameCase{"a compatibility ideograph", "\xEF\xA8\x8E前,en,Front\n", "\xEF\xA8\x8E前", "en", "Front"},
        NameCase{"a parenthesised sign", "㈱本社前,en,Head Office\n", "(株)本社前", "en", "Head Office"},
        NameCase{"an ideographic space inside a name", "本町\xE3\x80\x80北,en,Hommachi North\n", "本町 北",
                 "en", "Hommachi North"},
        NameCase{"ideographic spaces around a field", "\xE3\x80\x80本町\xE3\x80\x80,en,Hommachi\n", "本町",
                 "en", "Hommachi"},
        NameCase{"a damaged byte stands as U+FFFD", "\xFF本町,en,Ho\xFFmmachi\n", "\xEF\xBF\xBD本町", "en",
                 "Ho\xEF\xBF\xBDmmachi"},
        NameCase{"a cut-off character before a comma", "本\xE7\x94,en,Hon\n", "本\xEF\xBF\xBD\xEF\xBF\xBD",
                 "en", "Hon"},
        NameCase{"a language code in capitals", "駅前,EN,Station\n", "駅前", "en", "Station"},
        NameCase{"a quoted language code", "駅前,\"EN\",Station\n", "駅前", "en", "Station"},
        NameCase{"a language code in full-width letters", "駅前,ＥＮ,Station\n", "駅前", "ｅｎ", "Station"},
        NameCase{"two spaces in the text", "駅前,en,Station  North\n", "駅前", "en", "Station North"},
        NameCase{"runs of spaces in the text", "駅前,en,Station\t  North\n", "駅前", "en", "Station North"},
        NameCase{"a no-break space in the text", "駅前,en,Station\xC2\xA0 North\n", "駅前", "en",
                 "Station North"},
        NameCase{"text in kana and ideographs", "駅前,zh-Hans,站前 北口\n", "駅前", "zh-hans", "站前 北口"}));

// The reader leaves names of plain characters as they are without normalising
// them: every such character must be its own compatibility form, and so must
// a pair of them (no two compose).
TEST(StopNamesKeys, PlainCharactersAreTheirOwnCompatibilityForm) {
  QString kana;
  for (char32_t u = 0; u <= 0xFFFF; ++u) {
    // Surrogates are halves of a character and have no normal form of their own.
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    const QString one{QChar(char16_t(u))};
    if (!StopNames::isPlainName(one)) continue;
    ASSERT_EQ(one.normalized(QString::NormalizationForm_KC), one) << std::hex << unsigned(u);
    // Only plain characters from U+3000 to U+30FF are kept for the pair check below, which takes
    // every first with every second and would be far too slow over the whole range.
    if (u >= 0x3000 && u < 0x3100) kana += one;
  }
  // Two characters can each be stable and still merge: か followed by the combining mark U+3099
  // becomes が. Were both counted as plain, a name holding them would skip normalising and miss its
  // composed spelling.
  for (const QChar first : kana)
    for (const QChar second : kana) {
      const QString pair = QString(first) + second;
      ASSERT_EQ(pair.normalized(QString::NormalizationForm_KC), pair) << pair.toStdString();
    }
  EXPECT_TRUE(StopNames::isPlainName(QStringLiteral("県立中央病院前 ABC-12")));
  EXPECT_FALSE(StopNames::isPlainName(QStringLiteral("ＪＲ駅前")));
  // Five characters become four, as the half-width ｶ and its sound mark join into one ガ.
  EXPECT_EQ(StopNames::key(QStringLiteral("ＪＲｶﾞｽ")), QStringLiteral("JRガス"));
}

// A file with both kinds of names, many of them: the table grows past its
// first size and still finds each one.
TEST(StopNamesKeys, ManyNamesOfBothKindsAreFound) {
  QByteArray file;
  // Odd numbers get a full-width ＪＲ in front and need normalising, while even ones are plain. The
  // lookups below ask with a half-width JR, so the odd names are found only through their common
  // form.
  for (int i = 0; i < 3000; ++i)
    file += QStringLiteral("%1停留所%2,en,Stop %2\n")
                .arg(i % 2 ? QStringLiteral("ＪＲ") : QString())
                .arg(i)
                .toUtf8();
  const StopNames names = StopNames::fromBytes(file);
  EXPECT_EQ(names.size(), 3000);
  for (int i = 0; i < 3000; ++i)
    ASSERT_EQ(names.name(QStringLiteral("%1停留所%2").arg(i % 2 ? QStringLiteral("JR") : QString()).arg(i),
                         QStringLiteral("en")),
              QStringLiteral("Stop %1").arg(i));
  // Entries added directly follow the same rules as those from a file: "EN" is found as "en", and
  // the spaces in " Stop  42" are tidied to "Stop 42".
  StopNames added;
  for (int i = 0; i < 100; ++i)
    added.add(QStringLiteral("停留所%1").arg(i), QStringLiteral("EN"), QStringLiteral(" Stop  %1").arg(i));
  EXPECT_EQ(added.size(), 100);
  EXPECT_EQ(added.name(QStringLiteral("停留所42"), QStringLiteral("en")), QStringLiteral("Stop 42"));
}

TEST(StopNamesBounds, AFileOverTheBoundsIsNotUsedAtAll) {
  QByteArray lines;
  // Exactly the permitted number of lines. They all repeat one entry, so the table holds 1 name:
  // the limit counts lines, not names.
  for (int i = 0; i < kMaxNamesLines; ++i) lines += "本町,en,Hommachi\n";
  // Starts as true, so the check after the accepted file proves that fromBytes clears the flag.
  bool tooLarge = true;
  EXPECT_EQ(StopNames::fromBytes(lines, &tooLarge).size(), 1);
  EXPECT_FALSE(tooLarge);
  // One line too many discards the entries already within the limit as well.
  EXPECT_TRUE(StopNames::fromBytes(lines + "駅前,en,Station\n", &tooLarge).isEmpty());
  EXPECT_TRUE(tooLarge);

  // A single line, so here only the byte limit can be the cause; the text alone fills it and the
  // start of the line goes beyond.
  QByteArray big("駅前,en,");
  big += QByteArray(kMaxNamesFileBytes, 'a');
  EXPECT_TRUE(StopNames::fromBytes(big, &tooLarge).isEmpty());
  EXPECT_TRUE(tooLarge);
}

TEST(StopNamesFile, ReadsThroughTheUserFileSeamAndTellsWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Starts with a real error so that None below must have been set by the call.
  UserFileError error = UserFileError::ReadError;
  EXPECT_TRUE(StopNames::fromFile(dir.filePath("names.csv"), &error).isEmpty());
  EXPECT_EQ(error, UserFileError::None) << "a missing file is no fault";
  // The path of the folder itself: it exists but is no regular file.
  EXPECT_TRUE(StopNames::fromFile(dir.path(), &error).isEmpty());
  EXPECT_EQ(error, UserFileError::NotRegularFile);

  QFile file(dir.filePath("names.csv"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(kMaxNamesFileBytes + 1, '#'));
  // Closing writes out what is still buffered; before that, fromFile could see a shorter file and
  // miss the limit.
  file.close();
  EXPECT_TRUE(StopNames::fromFile(file.fileName(), &error).isEmpty());
  EXPECT_EQ(error, UserFileError::TooLarge);
}

TEST(StopNamesWriter, LinesReadBackAsWritten) {
  // Each entry would be misread if written out raw or carelessly: a comma inside the name, quotes
  // in the text, a name starting with the comment sign, a comma in the text and blanks around it.
  const char *texts[][3] = {{"本町", "en", "Hommachi"},
                            {"本町,北", "en", "Hommachi \"North\""},
                            {"#1番", "en", "No. 1, gate"},
                            {"駅前", "zh-Hant", " 站前 "}};
  QByteArray file;
  for (const auto &t : texts) file += stopNamesLine(QString::fromUtf8(t[0]), t[1], QString::fromUtf8(t[2]));
  const StopNames names = StopNames::fromBytes(file);
  EXPECT_EQ(names.size(), 4);
  // Everything comes back as it went in, except that blanks at the ends of a text are lost, hence
  // trimmed().
  for (const auto &t : texts)
    EXPECT_EQ(names.name(QString::fromUtf8(t[0]), t[1]), QString::fromUtf8(t[2]).trimmed()) << t[0];
  // A name beginning with U+FEFF on a file's first line is not taken for
  // the file's byte order mark.
  const QString odd = QChar(0xFEFF) + QStringLiteral("市役所");
  const StopNames first =
      StopNames::fromBytes(stopNamesLine(odd, QStringLiteral("en"), QStringLiteral("City Hall")));
  EXPECT_EQ(first.name(odd, QStringLiteral("en")), QStringLiteral("City Hall"));
}

}  // namespace
}  // namespace dez4
