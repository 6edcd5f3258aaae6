// Readings of names and lines: the dictionary, particles, digits, Latin
// letters, pauses, and the readings file in front of the dictionary.
#include "sound/japanese_reader.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/cp932.h"
#include "sound/readings_table.h"

namespace dez4 {
namespace {

class JapaneseReaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { reader_ = JapaneseReader::create().release(); }
  static void TearDownTestSuite() {
    delete reader_;
    reader_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(reader_, nullptr) << "the UTF-8 IPADIC dictionary is not installed"; }
  static JapaneseReader *reader_;
};
JapaneseReader *JapaneseReaderTest::reader_ = nullptr;

struct ReadingCase {
  const char *name;
  const char *text;
  const char *reading;
};

void PrintTo(const ReadingCase &c, std::ostream *os) { *os << c.name; }

class ReadingTableTest : public JapaneseReaderTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingTableTest, readsAsSpoken) {
  const ReadingCase &c = GetParam();
  EXPECT_EQ(reader_->reading(QString::fromUtf8(c.text)).toStdString(), std::string(c.reading));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ReadingTableTest,
    ::testing::Values(
        ReadingCase{"dictionaryWord", "市役所", "しやくしょ"},
        ReadingCase{"longVowelAsSpelt", "銀行", "ぎんこう"},
        ReadingCase{"stopWithMae", "県立病院前", "けんりつびょういんまえ"},
        ReadingCase{"stopWithIriguchi", "団地入口", "だんちいりぐち"},
        ReadingCase{"particleWa", "次は市役所前です", "つぎわしやくしょまえです"},
        ReadingCase{"particleE", "病院へ", "びょういんえ"},
        ReadingCase{"haInsideAWordStays", "母はハワイ", "ははわはわい"},
        ReadingCase{"kanjiNumeral", "三丁目", "さんちょうめ"}, ReadingCase{"digit", "3丁目", "さんちょうめ"},
        ReadingCase{"fullWidthDigit", "３丁目", "さんちょうめ"},
        ReadingCase{"soundChangeBeforeChoume", "1丁目", "いっちょうめ"},
        ReadingCase{"eightBeforeChoume", "8丁目", "はっちょうめ"},
        ReadingCase{"tenBeforeChoume", "10丁目", "じゅっちょうめ"},
        ReadingCase{"number", "115", "ひゃくじゅうご"},
        ReadingCase{"numberWithChangedSounds", "3600", "さんぜんろっぴゃく"},
        ReadingCase{"bigNumber", "12000", "いちまんにせん"},
        ReadingCase{"leadingZeroDigitByDigit", "007", "ぜろぜろなな"},
        ReadingCase{"latinLetters", "G", "じー"}, ReadingCase{"latinWord", "JR", "じぇいあーる"},
        ReadingCase{"fullWidthLatin", "ＪＲ", "じぇいあーる"},
        ReadingCase{"nakaguroPauses", "本町・中央", "ほんまち、ちゅうおう"},
        ReadingCase{"spacePauses", "駅前 北口", "えきまえ、きたぐち"},
        ReadingCase{"punctuationPausesOnceAndNotAtTheEnds", "「次は、駅前です。」", "つぎわ、えきまえです"},
        ReadingCase{"otherSymbolsSayNothing", "※駅前", "えきまえ"},
        ReadingCase{"kanaStays", "バスターミナル", "ばすたーみなる"},
        ReadingCase{"announcementWordOri", "お降りの方はお知らせください", "おおりのほうわおしらせください"},
        ReadingCase{"announcementWordAtobarai", "運賃は後払いです", "うんちんわあとばらいです"},
        ReadingCase{"announcementWordTomarimasu", "次停まります", "つぎとまります"}));

TEST_F(JapaneseReaderTest, readingsFileOverridesTheDictionary) {
  ReadingsTable table;
  EXPECT_EQ(reader_->reading(QStringLiteral("連雀町")), QStringLiteral("れんじゃくまち"));
  table.add(QStringLiteral("連雀町"), QStringLiteral("れんじゃくちょう"));
  EXPECT_EQ(reader_->reading(QStringLiteral("次は連雀町です"), table),
            QStringLiteral("つぎわれんじゃくちょうです"));
}

TEST_F(JapaneseReaderTest, readingsFileOverridesTheAnnouncementWordsToo) {
  ReadingsTable table;
  table.add(QStringLiteral("お降り"), QStringLiteral("おくだり"));
  EXPECT_EQ(reader_->reading(QStringLiteral("お降りの方"), table), QStringLiteral("おくだりのほう"));
}

TEST_F(JapaneseReaderTest, longestEntryWinsAndTheRestGoesToTheDictionary) {
  ReadingsTable table;
  table.add(QStringLiteral("本町"), QStringLiteral("ほんまち"));
  table.add(QStringLiteral("本町三丁目"), QStringLiteral("ほんちょうさんちょうめ"));
  EXPECT_EQ(reader_->reading(QStringLiteral("本町三丁目"), table), QStringLiteral("ほんちょうさんちょうめ"));
  EXPECT_EQ(reader_->reading(QStringLiteral("本町四丁目"), table), QStringLiteral("ほんまちよんちょうめ"));
}

TEST_F(JapaneseReaderTest, katakanaReadingsAreSpokenAsHiragana) {
  ReadingsTable table;
  table.add(QStringLiteral("ＪＲ"), QStringLiteral("ジェイアール"));
  EXPECT_EQ(reader_->reading(QStringLiteral("JR駅"), table), QStringLiteral("じぇいあーるえき"));
}

TEST_F(JapaneseReaderTest, stopNamesListedInTheReadingsFileAllReadAsListed) {
  const QString path = QStringLiteral(DEZ4_SOUND_FIXTURES "/stop_readings.csv");
  const ReadingsTable table = ReadingsTable::fromFile(path);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  int names = 0;
  for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    ++names;
    const QString written = line.section(QLatin1Char(','), 0, 0);
    EXPECT_EQ(reader_->reading(written, table), line.section(QLatin1Char(','), 1)) << written.toStdString();
  }
  EXPECT_GT(names, 190);
  EXPECT_EQ(table.size(), names);
}

TEST(ReadingsTableTest, fileForms) {
  const ReadingsTable table = ReadingsTable::fromBytes(
      "\xEF\xBB\xBF# stop names\r\n"
      "連雀町,れんじゃくちょう\r\n"
      "\r\n"
      "  \"新田\" , しんでん \n"
      "本町,ほんちょう\n"
      "本町,ほんまち\n"
      "no comma\n"
      ",だれ\n"
      "空,\n");
  EXPECT_EQ(table.size(), 3);
  QString reading;
  EXPECT_EQ(table.match(QStringLiteral("新田です"), 0, &reading), 2);
  EXPECT_EQ(reading, QStringLiteral("しんでん"));
  EXPECT_EQ(table.match(QStringLiteral("本町"), 0, &reading), 2);
  EXPECT_EQ(reading, QStringLiteral("ほんまち"));
  EXPECT_EQ(table.match(QStringLiteral("# stop names"), 0, &reading), 0);
}

TEST(ReadingsTableTest, notUtf8IsReadAsCodePage932) {
  const ReadingsTable table =
      ReadingsTable::fromBytes(toCp932(QStringLiteral("連雀町,れんじゃくちょう\r\n")));
  QString reading;
  EXPECT_EQ(table.match(QStringLiteral("連雀町"), 0, &reading), 3);
  EXPECT_EQ(reading, QStringLiteral("れんじゃくちょう"));
}

TEST(ReadingsTableTest, tooManyLinesIsNotUsed) {
  QByteArray bytes;
  for (int i = 0; i <= kMaxReadingsLines; ++i) bytes += "a" + QByteArray::number(i) + ",あ\n";
  EXPECT_TRUE(ReadingsTable::fromBytes(bytes).isEmpty());
}

}  // namespace
}  // namespace dez4
