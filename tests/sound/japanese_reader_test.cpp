// Readings of names and lines: the dictionary, particles, digits, Latin
// letters, pauses, and the readings file in front of the dictionary.
#include "sound/japanese_reader.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/cp932.h"
#include "sound/readings_table.h"

namespace dez4 {
namespace {

// Checks that written Japanese comes out as an announcer would say it, and that the readings file
// is parsed and applied as intended. Text goes through reading(), which keeps the kana spelling,
// or through spokenReading(), which writes long vowels with ー for the voice. Most cases are rows
// run by two parameterised fixtures, which share this class's one reader per suite, since it needs
// an installed dictionary. A ReadingsTable is passed along with a call and goes before the
// dictionary, the number rules and the announcement words. The ReadingsTableTest cases at the end
// work on the table alone and need no dictionary.
class JapaneseReaderTest : public ::testing::Test {
 protected:
  // release() hands the reader to a plain static pointer, which TearDownTestSuite must delete. The
  // derived fixtures share this pointer; that works because googletest finishes one suite,
  // teardown included, before it sets up the next.
  static void SetUpTestSuite() { reader_ = JapaneseReader::create().release(); }
  // Also correct when create() gave nothing, since deleting a null pointer does nothing.
  static void TearDownTestSuite() {
    delete reader_;
    reader_ = nullptr;
  }
  // A fatal failure in SetUp makes googletest skip the test body, so the tests can use reader_
  // without checking it again.
  void SetUp() override { ASSERT_NE(reader_, nullptr) << "the UTF-8 IPADIC dictionary is not installed"; }
  static JapaneseReader *reader_;
};
JapaneseReader *JapaneseReaderTest::reader_ = nullptr;

// The name only labels the row in test output. Text and expected reading are UTF-8 literals, so
// they must be converted with fromUtf8 before use.
struct ReadingCase {
  const char *name;
  const char *text;
  const char *reading;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadingCase. Without it a failing row would be printed as the raw bytes of three pointers.
void PrintTo(const ReadingCase &c, std::ostream *os) { *os << c.name; }

// The reader comes from the first base and GetParam from the second. Each INSTANTIATE block below
// counts as a suite of its own and so makes its own reader.
class ReadingTableTest : public JapaneseReaderTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingTableTest, readsAsSpoken) {
  const ReadingCase &c = GetParam();
  // Compared as std::string so that a failure prints kana, which googletest cannot do for a
  // QString by itself.
  EXPECT_EQ(reader_->reading(QString::fromUtf8(c.text)).toStdString(), std::string(c.reading));
}

// The particles は and へ are said わ and え, but は inside a word stays, as in 母はハワイ. Signs that pause
// come out as a single 、 and are dropped at both ends: 「次は、駅前です。」 keeps just the one in the
// middle. Full-width digits and letters read like the plain ones. A number with leading zeros is
// read digit by digit, so 007 is ぜろぜろなな.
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
        ReadingCase{"announcementWordOri", "お降りの方はお知らせください", "おおりのかたわおしらせください"},
        ReadingCase{"announcementWordAtobarai", "運賃は後払いです", "うんちんわあとばらいです"},
        ReadingCase{"announcementWordTomarimasu", "次停まります", "つぎとまります"}));

// Numbers with the counters of bus announcements, as they are said.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadingTableTest,
    ::testing::Values(ReadingCase{"n300", "300", "さんびゃく"}, ReadingCase{"n600", "600", "ろっぴゃく"},
                      ReadingCase{"n800", "800", "はっぴゃく"}, ReadingCase{"n1000", "1000", "せん"},
                      ReadingCase{"n3000", "3000", "さんぜん"}, ReadingCase{"n8000", "8000", "はっせん"},
                      ReadingCase{"n10000", "10000", "いちまん"},
                      ReadingCase{"n10000000", "10000000", "いっせんまん"},
                      ReadingCase{"thousandsSeparator", "1,250", "せんにひゃくごじゅう"},
                      ReadingCase{"twoSeparators", "10,000,000", "いっせんまん"},
                      ReadingCase{"commaBetweenTwoNumbersPauses", "1,2番のりば", "いち、にばんのりば"}));

// The counter decides how the number sounds: 4 is よ in 4時, 4円 and 4人 but よん in 4分, and 3階 is さんがい
// while 3回 is さんかい. The neighbours matter too: 1日 is ついたち after a month but いちにち before 乗車券 or
// another number, and 分 is ぶん in 3分の1. In clock times 9:00 drops its minutes, and the 04 of 14:04
// is plain よん, not digit by digit. Zero is れい in 0時 and 0.5.
INSTANTIATE_TEST_SUITE_P(
    Counters, ReadingTableTest,
    ::testing::Values(
        ReadingCase{"fun1", "1分", "いっぷん"}, ReadingCase{"fun2", "2分", "にふん"},
        ReadingCase{"fun3", "3分", "さんぷん"}, ReadingCase{"fun4", "4分", "よんぷん"},
        ReadingCase{"fun5", "5分", "ごふん"}, ReadingCase{"fun6", "6分", "ろっぷん"},
        ReadingCase{"fun7", "7分", "ななふん"}, ReadingCase{"fun8", "8分", "はっぷん"},
        ReadingCase{"fun9", "9分", "きゅうふん"}, ReadingCase{"fun10", "10分", "じゅっぷん"},
        ReadingCase{"fun15", "15分", "じゅうごふん"}, ReadingCase{"fun20", "20分", "にじゅっぷん"},
        ReadingCase{"fun30", "30分", "さんじゅっぷん"}, ReadingCase{"fun45", "45分", "よんじゅうごふん"},
        ReadingCase{"ji1", "1時", "いちじ"}, ReadingCase{"ji4", "4時", "よじ"},
        ReadingCase{"ji7", "7時", "しちじ"}, ReadingCase{"ji9", "9時", "くじ"},
        ReadingCase{"ji10", "10時", "じゅうじ"}, ReadingCase{"ji14", "14時", "じゅうよじ"},
        ReadingCase{"ji19", "19時", "じゅうくじ"}, ReadingCase{"ji0", "0時", "れいじ"},
        ReadingCase{"jiFun", "10時30分", "じゅうじさんじゅっぷん"},
        ReadingCase{"jikan1", "1時間", "いちじかん"}, ReadingCase{"jikan4", "4時間", "よじかん"},
        ReadingCase{"jikan9", "9時間", "くじかん"}, ReadingCase{"jikan24", "24時間", "にじゅうよじかん"},
        ReadingCase{"en100", "100円", "ひゃくえん"}, ReadingCase{"en210", "210円", "にひゃくじゅうえん"},
        ReadingCase{"en4", "4円", "よえん"}, ReadingCase{"en1000", "1000円", "せんえん"},
        ReadingCase{"en1250", "1,250円", "せんにひゃくごじゅうえん"},
        ReadingCase{"en3800", "3,800円", "さんぜんはっぴゃくえん"},
        ReadingCase{"en10000", "10,000円", "いちまんえん"},
        ReadingCase{"fullWidthEn", "２１０円", "にひゃくじゅうえん"},
        ReadingCase{"date41", "4月1日", "しがつついたち"}, ReadingCase{"date12", "1月2日", "いちがつふつか"},
        ReadingCase{"date63", "6月3日", "ろくがつみっか"}, ReadingCase{"date64", "6月4日", "ろくがつよっか"},
        ReadingCase{"date115", "11月5日", "じゅういちがついつか"},
        ReadingCase{"date26", "2月6日", "にがつむいか"}, ReadingCase{"date77", "7月7日", "しちがつなのか"},
        ReadingCase{"date88", "8月8日", "はちがつようか"}, ReadingCase{"date99", "9月9日", "くがつここのか"},
        ReadingCase{"date1010", "10月10日", "じゅうがつとおか"},
        ReadingCase{"date314", "3月14日", "さんがつじゅうよっか"},
        ReadingCase{"date1220", "12月20日", "じゅうにがつはつか"},
        ReadingCase{"date524", "5月24日", "ごがつにじゅうよっか"}, ReadingCase{"nichi2", "2日", "ふつか"},
        ReadingCase{"nichi11", "11日", "じゅういちにち"}, ReadingCase{"nichi17", "17日", "じゅうしちにち"},
        ReadingCase{"nichi29", "29日", "にじゅうくにち"},
        ReadingCase{"nichi31", "31日", "さんじゅういちにち"},
        ReadingCase{"oneDayTicketIsNoDate", "1日乗車券", "いちにちじょうしゃけん"},
        ReadingCase{"ban1", "1番", "いちばん"}, ReadingCase{"ban4", "4番", "よんばん"},
        ReadingCase{"ban7", "7番", "ななばん"}, ReadingCase{"ban9", "9番", "きゅうばん"},
        ReadingCase{"bansen", "3番線", "さんばんせん"}, ReadingCase{"bannoriba", "2番のりば", "にばんのりば"},
        ReadingCase{"bannoribaKanji", "5番乗り場", "ごばんのりば"}, ReadingCase{"hon1", "1本", "いっぽん"},
        ReadingCase{"hon2", "2本", "にほん"}, ReadingCase{"hon3", "3本", "さんぼん"},
        ReadingCase{"hon6", "6本", "ろっぽん"}, ReadingCase{"hon8", "8本", "はっぽん"},
        ReadingCase{"hon10", "10本", "じゅっぽん"}, ReadingCase{"hon100", "100本", "ひゃっぽん"},
        ReadingCase{"hon1000", "1000本", "せんぼん"}, ReadingCase{"ko1", "1個", "いっこ"},
        ReadingCase{"ko3", "3個", "さんこ"}, ReadingCase{"ko6", "6個", "ろっこ"},
        ReadingCase{"ko8", "8個", "はっこ"}, ReadingCase{"ko10", "10個", "じゅっこ"},
        ReadingCase{"kai1", "1回", "いっかい"}, ReadingCase{"kai2", "2回", "にかい"},
        ReadingCase{"kai3", "3回", "さんかい"}, ReadingCase{"kai6", "6回", "ろっかい"},
        ReadingCase{"kai8", "8回", "はっかい"}, ReadingCase{"kai10", "10回", "じゅっかい"},
        ReadingCase{"floor1", "1階", "いっかい"}, ReadingCase{"floor2", "2階", "にかい"},
        ReadingCase{"floor3", "3階", "さんがい"}, ReadingCase{"floor4", "4階", "よんかい"},
        ReadingCase{"floor6", "6階", "ろっかい"}, ReadingCase{"floor8", "8階", "はっかい"},
        ReadingCase{"floor10", "10階", "じゅっかい"}, ReadingCase{"nin1", "1人", "ひとり"},
        ReadingCase{"nin2", "2人", "ふたり"}, ReadingCase{"nin3", "3人", "さんにん"},
        ReadingCase{"nin4", "4人", "よにん"}, ReadingCase{"nin11", "11人", "じゅういちにん"},
        ReadingCase{"nin14", "14人", "じゅうよにん"}, ReadingCase{"tsume1", "1つ目", "ひとつめ"},
        ReadingCase{"tsume2", "2つ目", "ふたつめ"}, ReadingCase{"tsume3", "3つ目", "みっつめ"},
        ReadingCase{"tsume4", "4つ目", "よっつめ"}, ReadingCase{"tsume5", "5つ目", "いつつめ"},
        ReadingCase{"tsume8", "8つ目", "やっつめ"}, ReadingCase{"tsume9", "9つ目", "ここのつめ"},
        ReadingCase{"kagetsu1", "1か月", "いっかげつ"}, ReadingCase{"kagetsu2", "2ヵ月", "にかげつ"},
        ReadingCase{"kagetsu3", "3ヶ月", "さんかげつ"}, ReadingCase{"kagetsu6", "6か月", "ろっかげつ"},
        ReadingCase{"kagetsu10", "10カ月", "じゅっかげつ"}, ReadingCase{"choume1", "1丁目", "いっちょうめ"},
        ReadingCase{"choume2", "2丁目", "にちょうめ"}, ReadingCase{"choume4", "4丁目", "よんちょうめ"},
        ReadingCase{"choume8", "8丁目", "はっちょうめ"}, ReadingCase{"choume10", "10丁目", "じゅっちょうめ"},
        ReadingCase{"gou1", "1号", "いちごう"}, ReadingCase{"gou4", "4号", "よんごう"},
        ReadingCase{"gou9", "9号", "きゅうごう"}, ReadingCase{"keitou", "12系統", "じゅうにけいとう"},
        ReadingCase{"enDama", "100円玉", "ひゃくえんだま"},
        ReadingCase{"kanjiThousand", "3千円", "さんぜんえん"},
        ReadingCase{"kanjiTenThousand", "1万5千円", "いちまんごせんえん"},
        ReadingCase{"kanjiTenThousandAndDigits", "2万500人", "にまんごひゃくにん"},
        ReadingCase{"timeOfDay", "12:30発", "じゅうにじさんじゅっぷんはつ"},
        ReadingCase{"timeOfDayOnTheHour", "9:00", "くじ"},
        ReadingCase{"timeOfDayFour", "14:04", "じゅうよじよんぷん"},
        ReadingCase{"decimal", "1.5", "いってんご"}, ReadingCase{"decimalBelowOne", "0.5", "れいてんご"},
        ReadingCase{"decimalWithCounter", "2.5時間", "にてんごじかん"},
        ReadingCase{"oneDayBeforeANumber", "1日3便", "いちにちさんびん"},
        ReadingCase{"fraction", "3分の1", "さんぶんのいち"},
        ReadingCase{"lineWithMinutes", "発車まで、あと5分です", "はっしゃまで、あとごふんです"},
        ReadingCase{"lineWithFare", "運賃は210円です", "うんちんわにひゃくじゅうえんです"},
        ReadingCase{"lineWithPlatform", "3番のりばから発車します", "さんばんのりばからはっしゃします"}));

// Counters after kanji numerals, and names the dictionary knows whole.
INSTANTIATE_TEST_SUITE_P(
    KanjiCounters, ReadingTableTest,
    ::testing::Values(ReadingCase{"yoji", "四時", "よじ"}, ReadingCase{"kuji", "九時", "くじ"},
                      ReadingCase{"sanbon", "三本", "さんぼん"}, ReadingCase{"ikkai", "一回", "いっかい"},
                      ReadingCase{"date", "四月一日", "しがつついたち"},
                      ReadingCase{"futari", "二人", "ふたり"}, ReadingCase{"hitori", "一人", "ひとり"},
                      ReadingCase{"sanjuppun", "三十分", "さんじゅっぷん"},
                      ReadingCase{"hatsuka", "二十日", "はつか"},
                      ReadingCase{"juuyokka", "十四日", "じゅうよっか"},
                      ReadingCase{"roppyakuen", "六百円", "ろっぴゃくえん"},
                      ReadingCase{"sengohyakuen", "千五百円", "せんごひゃくえん"},
                      ReadingCase{"bannoriba", "二番のりば", "にばんのりば"},
                      ReadingCase{"juucchoume", "十丁目", "じゅっちょうめ"},
                      ReadingCase{"roppongiStays", "六本木", "ろっぽんぎ"},
                      ReadingCase{"mikazukiStays", "三日月", "みかづき"},
                      ReadingCase{"yokkaichiStays", "四日市", "よっかいち"},
                      ReadingCase{"hachihonmatsuStays", "八本松", "はちほんまつ"}));

// How an announcer says the words of a city bus.
INSTANTIATE_TEST_SUITE_P(
    AnnouncerStyle, ReadingTableTest,
    ::testing::Values(
        ReadingCase{"yukiAfterPlace", "市役所前行きです", "しやくしょまえゆきです"},
        ReadingCase{"yukiBeforeNo", "駅前行きのバス", "えきまえゆきのばす"},
        ReadingCase{"yukiWrittenShort", "東京駅行", "とうきょうえきゆき"},
        ReadingCase{"yukiAfterMae", "県庁前行", "けんちょうまえゆき"},
        ReadingCase{"verbIkuStays", "駅に行きます", "えきにいきます"},
        ReadingCase{"houmen", "病院方面", "びょういんほうめん"},
        ReadingCase{"houmenYuki", "渋谷駅方面行き", "しぶやえきほうめんゆき"},
        ReadingCase{"kakutei", "各停", "かくてい"}, ReadingCase{"kyuukou", "急行", "きゅうこう"},
        ReadingCase{"maetobira", "前扉", "まえとびら"}, ReadingCase{"nakatobira", "中扉", "なかとびら"},
        ReadingCase{"ushirotobira", "後扉", "うしろとびら"},
        ReadingCase{"maenoriAtobarai", "前乗り後払い", "まえのりあとばらい"},
        ReadingCase{"atonoriMaeori", "後乗り前降り", "あとのりまえおり"},
        ReadingCase{"tsugiTeisha", "次停車", "つぎていしゃ"},
        ReadingCase{"ryougae", "両替は停車中にどうぞ", "りょうがえわていしゃちゅうにどうぞ"},
        ReadingCase{"seiriken", "整理券をお取りください", "せいりけんをおとりください"},
        ReadingCase{"koushaButton", "降車ボタンを押してください", "こうしゃぼたんをおしてください"},
        ReadingCase{"yuusenseki", "優先席付近では", "ゆうせんせきふきんでわ"},
        ReadingCase{"keitai", "携帯電話はマナーモードに", "けいたいでんわわまなーもーどに"},
        ReadingCase{"hassha", "発車します", "はっしゃします"},
        ReadingCase{"shuuten", "次は終点です", "つぎわしゅうてんです"},
        ReadingCase{"norikae", "乗り換えのご案内", "のりかえのごあんない"},
        ReadingCase{"shanai", "車内での", "しゃないでの"},
        ReadingCase{"kiken", "危険ですので", "きけんですので"}));

// Same shape as ReadingCase, but the expected text is what the voice is given. A type of its own
// keeps the two kinds of row from being mixed up.
struct SpokenCase {
  const char *name;
  const char *text;
  const char *spoken;
};

// Needed beside the one for ReadingCase, since the two structs are unrelated types.
void PrintTo(const SpokenCase &c, std::ostream *os) { *os << c.name; }

// Has its own suites, and with them its own reader, set up by the inherited static methods.
class SpokenTableTest : public JapaneseReaderTest, public ::testing::WithParamInterface<SpokenCase> {};

// Differs from readsAsSpoken in calling spokenReading, the form with long vowels marked.
TEST_P(SpokenTableTest, voiceIsGivenTheLongVowels) {
  const SpokenCase &c = GetParam();
  EXPECT_EQ(reader_->spokenReading(QString::fromUtf8(c.text)).toStdString(), std::string(c.spoken));
}

// う after an o sound and お after お turn into ー: ちょうめ becomes ちょーめ and おおもり becomes おーもり. えい is
// left alone, so 整理券 stays せいりけん. Kana that already has ー is unchanged, and the particles are said
// as in reading().
INSTANTIATE_TEST_SUITE_P(
    LongVowels, SpokenTableTest,
    ::testing::Values(
        SpokenCase{"choume", "次は三丁目です", "つぎわさんちょーめです"},
        SpokenCase{"jousha", "ご乗車ありがとうございます", "ごじょーしゃありがとーございます"},
        SpokenCase{"byouin", "県立病院前", "けんりつびょーいんまえ"},
        SpokenCase{"kata", "お降りの方は", "おーりのかたわ"}, SpokenCase{"shuuten", "終点", "しゅーてん"},
        SpokenCase{"koukou", "高校前", "こーこーまえ"}, SpokenCase{"particleE", "病院へ", "びょーいんえ"},
        SpokenCase{"ooAsSaid", "大森", "おーもり"},
        SpokenCase{"eiStaysAsTheDictionarySays", "整理券", "せいりけん"},
        SpokenCase{"digitsChoume", "1丁目", "いっちょーめ"}, SpokenCase{"numberJuu", "15分", "じゅーごふん"},
        SpokenCase{"fare", "1,250円", "せんにひゃくごじゅーえん"},
        SpokenCase{"builtInWord", "渋谷駅方面行き", "しぶやえきほーめんゆき"},
        SpokenCase{"kanaStays", "バスターミナル", "ばすたーみなる"}));

// A table row with two fields gets its long vowels marked like any other word. A third field is
// taken as it stands.
TEST_F(JapaneseReaderTest, readingsFileReadingIsSpokenWithLongVowelsUnlessItSaysHow) {
  // The second row needs its third field: in せとうち the う begins 内, yet by spelling it follows an o
  // sound and could be taken for a long vowel.
  const ReadingsTable table = ReadingsTable::fromBytes(
      "連雀町,れんじゃくちょう\n"
      "瀬戸内,せとうち,せとうち\n");
  // reading() gives the second field in both rows; only spokenReading() looks at the third or
  // marks long vowels.
  EXPECT_EQ(reader_->reading(QStringLiteral("連雀町"), table), QStringLiteral("れんじゃくちょう"));
  EXPECT_EQ(reader_->spokenReading(QStringLiteral("連雀町"), table), QStringLiteral("れんじゃくちょー"));
  EXPECT_EQ(reader_->reading(QStringLiteral("瀬戸内"), table), QStringLiteral("せとうち"));
  EXPECT_EQ(reader_->spokenReading(QStringLiteral("瀬戸内"), table), QStringLiteral("せとうち"));
}

// 行き is said ゆき after a place name and いき as a verb. A name that comes from the table must still
// count as a place for what follows it.
TEST_F(JapaneseReaderTest, yukiAfterANameFromTheReadingsFile) {
  ReadingsTable table;
  table.add(QStringLiteral("連雀町"), QStringLiteral("れんじゃくちょう"));
  // Also shows that the text on both sides of the table's entry is read as usual, with は said わ.
  EXPECT_EQ(reader_->reading(QStringLiteral("このバスは連雀町行きです"), table),
            QStringLiteral("このばすわれんじゃくちょうゆきです"));
}

// The number rules alone read 1番 as いちばん, as the Counters rows show; an entry for the same text
// goes before them.
TEST_F(JapaneseReaderTest, countersBeneathTheReadingsFile) {
  ReadingsTable table;
  table.add(QStringLiteral("1番"), QStringLiteral("いちばんのりば"));
  EXPECT_EQ(reader_->reading(QStringLiteral("1番"), table), QStringLiteral("いちばんのりば"));
}

TEST_F(JapaneseReaderTest, readingsFileOverridesTheDictionary) {
  ReadingsTable table;
  // The reading without a table differs from the one added below, so the second check can pass
  // only through the table. It rests on what the installed dictionary says.
  EXPECT_EQ(reader_->reading(QStringLiteral("連雀町")), QStringLiteral("れんじゃくまち"));
  table.add(QStringLiteral("連雀町"), QStringLiteral("れんじゃくちょう"));
  // The entry applies in the middle of a line, not just when it is the whole text.
  EXPECT_EQ(reader_->reading(QStringLiteral("次は連雀町です"), table),
            QStringLiteral("つぎわれんじゃくちょうです"));
}

// Without the table お降りの方 reads おおりのかた, from the announcement words checked above. The entry
// replaces that one word, and 方 is still read かた.
TEST_F(JapaneseReaderTest, readingsFileOverridesTheAnnouncementWordsToo) {
  ReadingsTable table;
  table.add(QStringLiteral("お降り"), QStringLiteral("おくだり"));
  EXPECT_EQ(reader_->reading(QStringLiteral("お降りの方"), table), QStringLiteral("おくだりのかた"));
}

// The shorter name is added first and is also the beginning of the longer one, so neither the
// order of adding nor the first match decides.
TEST_F(JapaneseReaderTest, longestEntryWinsAndTheRestGoesToTheDictionary) {
  ReadingsTable table;
  table.add(QStringLiteral("本町"), QStringLiteral("ほんまち"));
  table.add(QStringLiteral("本町三丁目"), QStringLiteral("ほんちょうさんちょうめ"));
  EXPECT_EQ(reader_->reading(QStringLiteral("本町三丁目"), table), QStringLiteral("ほんちょうさんちょうめ"));
  // The longer entry does not fit here, so 本町 is taken from the table and 四丁目 is left to the
  // number rules.
  EXPECT_EQ(reader_->reading(QStringLiteral("本町四丁目"), table), QStringLiteral("ほんまちよんちょうめ"));
}

// Two things are evened out: the full-width ＪＲ of the entry matches the plain JR in the text, and
// the katakana reading comes out as hiragana with its ー kept.
TEST_F(JapaneseReaderTest, katakanaReadingsAreSpokenAsHiragana) {
  ReadingsTable table;
  table.add(QStringLiteral("ＪＲ"), QStringLiteral("ジェイアール"));
  EXPECT_EQ(reader_->reading(QStringLiteral("JR駅"), table), QStringLiteral("じぇいあーるえき"));
}

TEST_F(JapaneseReaderTest, stopNamesListedInTheReadingsFileAllReadAsListed) {
  // The folder is a macro that the build must define as a string literal, since it is joined to
  // the file name here.
  const QString path = QStringLiteral(DEZ4_SOUND_FIXTURES "/stop_readings.csv");
  const ReadingsTable table = ReadingsTable::fromFile(path);
  // The file is read a second time by hand, so the expected readings do not come from the table
  // under test.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  int names = 0;
  // Split at the line feed alone: with CRLF endings a carriage return would stay in the expected
  // reading and fail the comparison.
  for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    // Skips what the table skips too, so that the count can be compared with its size.
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    ++names;
    const QString written = line.section(QLatin1Char(','), 0, 0);
    // Takes everything after the first comma, so the rows of this file must have two fields. A
    // spoken form in a third would end up in the expected reading.
    EXPECT_EQ(reader_->reading(written, table), line.section(QLatin1Char(','), 1)) << written.toStdString();
  }
  // Keeps an empty or cut-down list from passing, since the loop would then have little or nothing
  // to check.
  EXPECT_GT(names, 190);
  // Equal only when each listed line was accepted and no name is listed twice, because a repeated
  // name takes up one entry.
  EXPECT_EQ(table.size(), names);
}

// Tolerated are a byte order mark, CRLF, blank lines, and spaces or quotes around a field. Lines
// without a comma, without a name or without a reading are dropped, and the rest of the file is
// still used.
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
  // The three are 連雀町, 新田 and 本町, the last written twice but counted once.
  EXPECT_EQ(table.size(), 3);
  QString reading;
  // match looks for an entry that begins at the given position and returns how many characters of
  // the text it covers, here 2 of the 4.
  EXPECT_EQ(table.match(QStringLiteral("新田です"), 0, &reading), 2);
  EXPECT_EQ(reading, QStringLiteral("しんでん"));
  EXPECT_EQ(table.match(QStringLiteral("本町"), 0, &reading), 2);
  // Of two lines for the same name the later one holds.
  EXPECT_EQ(reading, QStringLiteral("ほんまち"));
  // Zero means that no entry begins here: the comment line was not taken as a name.
  EXPECT_EQ(table.match(QStringLiteral("# stop names"), 0, &reading), 0);
}

// If the mark were left on, the first name would begin with an invisible character and 連雀町 would
// never match.
TEST(ReadingsTableTest, byteOrderMarkDirectlyFollowedByAnEntryKeepsTheEntry) {
  // A name beginning with a digit or a letter from a to f could not directly follow \xBF in this
  // literal, because the compiler would take it into the escape.
  const ReadingsTable table =
      ReadingsTable::fromBytes("\xEF\xBB\xBF連雀町,れんじゃくちょう\n本町,ほんまち\n");
  QString reading;
  EXPECT_EQ(table.match(QStringLiteral("連雀町"), 0, &reading), 3);
  EXPECT_EQ(reading, QStringLiteral("れんじゃくちょう"));
  EXPECT_EQ(table.size(), 2);
}

// Spaces and quotes are stripped from the third field as from the others.
TEST(ReadingsTableTest, thirdFieldIsTheSpokenForm) {
  const ReadingsTable table = ReadingsTable::fromBytes("瀬戸内, せとうち , \"せとうち\"\n東町,ひがしまち\n");
  QString reading, spoken;
  EXPECT_EQ(table.match(QStringLiteral("瀬戸内"), 0, &reading, &spoken), 3);
  EXPECT_EQ(reading, QStringLiteral("せとうち"));
  EXPECT_EQ(spoken, QStringLiteral("せとうち"));
  // spoken still holds the form from the call before, so the check below also shows that match
  // empties it when a row has no third field.
  EXPECT_EQ(table.match(QStringLiteral("東町"), 0, &reading, &spoken), 2);
  // Empty stands for "not given", and spokenReading then marks the long vowels itself.
  EXPECT_EQ(spoken, QString());
}

// The bytes are not valid UTF-8 (連 begins with 0x98, which cannot start a character there), and
// that is what makes the table fall back to code page 932.
TEST(ReadingsTableTest, notUtf8IsReadAsCodePage932) {
  const ReadingsTable table =
      ReadingsTable::fromBytes(toCp932(QStringLiteral("連雀町,れんじゃくちょう\r\n")));
  QString reading;
  EXPECT_EQ(table.match(QStringLiteral("連雀町"), 0, &reading), 3);
  EXPECT_EQ(reading, QStringLiteral("れんじゃくちょう"));
}

TEST(ReadingsTableTest, tooManyLinesIsNotUsed) {
  QByteArray bytes;
  // The loop runs to kMaxReadingsLines inclusive and so writes one line too many. The names a0, a1
  // and so on all differ, so the result cannot come from repeated names.
  for (int i = 0; i <= kMaxReadingsLines; ++i) bytes += "a" + QByteArray::number(i) + ",あ\n";
  // Past the limit the whole file is refused, rather than its first lines being kept.
  EXPECT_TRUE(ReadingsTable::fromBytes(bytes).isEmpty());
}

}  // namespace
}  // namespace dez4
