// What reaches the voice is what it can say: hard words, readings from the
// file with ・ in them, and every line of the sample routes go through the
// voice's own phonemes without it giving up and spelling in English; 方 is
// かた where it means people; 。 and line breaks pause as a sentence's end.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QFile>

#include "sound/broadcast_data.h"
#include "sound/espeak_speech_engine.h"
#include "sound/japanese_reader.h"
#include "sound/readings_table.h"
#include "sound/speakable_text.h"

namespace dez4 {
namespace {

// One row of a table test. The text and the expected reading are UTF-8 bytes, and the name serves
// only to tell rows apart in a failure, since the suites below let gtest number their cases.
struct TextCase {
  const char *name;
  const char *text;
  const char *expected;
};
// gtest finds this by argument-dependent lookup, so it must stay in TextCase's namespace. Without
// it a failing row would be printed as raw bytes.
void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

class SpeakableKanaTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(SpeakableKanaTest, isWhatTheVoiceCanSay) {
  EXPECT_EQ(speakableKana(QString::fromUtf8(GetParam().text)).toStdString(), GetParam().expected);
}

// The long mark ー is judged by the sound before it. In よこおーじ the お follows こ, itself an o-sound,
// so a space splits off おーじ, while in とーきょー no such vowel comes first and nothing changes. A mark
// with no vowel to lengthen (after っ, ん, a pause or at the start) is dropped.
INSTANTIATE_TEST_SUITE_P(
    Marks, SpeakableKanaTest,
    ::testing::Values(TextCase{"longOAfterAnOSoundIsAWordOfItsOwn", "よこおーじ", "よこ おーじ"},
                      TextCase{"longAAfterAnASound", "かあーさん", "か あーさん"},
                      TextCase{"longVowelsTheVoiceReadsStay", "ちゅーおー、とーきょー", "ちゅーおー、とーきょー"},
                      TextCase{"markAfterAMarkedVowelStays", "ほーおー", "ほーおー"},
                      TextCase{"markAfterSmallTsuSaysNothing", "すっーた", "すった"},
                      TextCase{"markAfterNSaysNothing", "すんーた", "すんた"},
                      TextCase{"markAtTheStartSaysNothing", "ーあさ", "あさ"},
                      TextCase{"markAfterAPauseSaysNothing", "えき、ーまえ", "えき、まえ"},
                      TextCase{"smallKeOfNamesIsGa", "やなぎゖせ", "やなぎがせ"}));

// Neighbouring pauses merge into one and the stronger wins: 、。 gives 。 alone. Pauses at the ends
// vanish, so in （えきまえ）けいゆ only the closing bracket leaves a 、.
INSTANTIATE_TEST_SUITE_P(
    Symbols, SpeakableKanaTest,
    ::testing::Values(TextCase{"nakaguroPauses", "みたら・すいぞくかんまえ", "みたら、すいぞくかんまえ"},
                      TextCase{"slashPauses", "きたぐち／みなみぐち", "きたぐち、みなみぐち"},
                      TextCase{"bracketsPauseOnceAndNotAtTheEnds", "（えきまえ）けいゆ", "えきまえ、けいゆ"},
                      TextCase{"otherSymbolsSayNothing", "※えき☆まえ", "えきまえ"},
                      TextCase{"sentenceEndOutweighsAPause", "えき、。まえ", "えき。まえ"},
                      TextCase{"exclamationEndsASentence", "とまります！つぎ", "とまります。つぎ"},
                      TextCase{"lineBreakEndsASentence", "えきです\nつぎ", "えきです。つぎ"}));

TEST(SpeakableEnglishTest, separatorsAndBracketsAreCommas) {
  EXPECT_EQ(speakableEnglish(QStringLiteral("The next stop is City Hall・North Exit.")).toStdString(),
            "The next stop is City Hall, North Exit.");
  // The opening bracket becomes a comma even right after the full stop of "Sta.", and the closing
  // one at the end leaves nothing behind.
  EXPECT_EQ(speakableEnglish(QStringLiteral("Bound for Maebashi Sta.（via Soja Shrine／Tachikawa）")).toStdString(),
            "Bound for Maebashi Sta., via Soja Shrine, Tachikawa");
  EXPECT_EQ(speakableEnglish(QStringLiteral("Plain words stay.")).toStdString(), "Plain words stay.");
}

// The voice gives up on a part it cannot read and spells it in another
// language: espeak-ng's phonemes then carry "(en)".
bool switchesLanguage(const QString &phonemes) { return phonemes.contains(QStringLiteral("(en)")); }

// gtest builds this fixture anew for each test, so readings given to the engine in one test cannot
// change another.
class VoicePhonemesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = EspeakSpeechEngine::create();
    // A fatal failure in SetUp keeps the test body from running, which is why the bodies use
    // engine_ without a null check.
    ASSERT_NE(engine_, nullptr) << "the dictionary or the espeak-ng voice is missing";
  }
  std::unique_ptr<EspeakSpeechEngine> engine_;
};

// Names where an o-sound meets 大, 多, 遠 or 通, and the words of the lines
// that broke the voice.
const char *const kHardWords[] = {
    "横大路", "港大橋", "港大通り", "この大通り", "車内での大きなお荷物は", "下大類", "高崎量子応用研究所",
    "宮古大橋", "吉野大通り", "十日町大通り", "小野大池", "根古大沢", "戸大橋", "小大塚", "本郷大通り",
    "大和大路", "青山大通り", "三条大橋", "高野大橋", "野大山", "鳥居大路", "西小大橋", "その多くの",
    "遠野大通り", "柳ヶ瀬通り", "この遠回り", "保大橋", "江戸大路", "霞ヶ丘", "苫小牧大通り"};

TEST_F(VoicePhonemesTest, hardWordsAreSaidWithoutTheVoiceGivingUp) {
  for (const char *word : kHardWords) {
    // Each word is set in a whole announcement, so it is read with neighbours as on a route and
    // not alone.
    const QString line = QStringLiteral("次は、%1です。お降りの方はお知らせください。").arg(QString::fromUtf8(word));
    const QString phonemes = engine_->phonemes(line);
    // An empty result would also pass the "(en)" check below, so it has to be ruled out
    // separately.
    EXPECT_FALSE(phonemes.isEmpty()) << word;
    EXPECT_FALSE(switchesLanguage(phonemes)) << word << ": " << engine_->reading(line).toStdString() << " -> "
                                              << phonemes.toStdString();
  }
}

TEST_F(VoicePhonemesTest, aReadingFromTheFileWithSymbolsInItIsSaid) {
  ReadingsTable readings;
  readings.add(QStringLiteral("三田羅水族館前"), QStringLiteral("みたら・すいぞくかんまえ"));
  // This row also carries a form with ー after お, the pattern that the Marks table expects to be
  // split as よこ おーじ.
  readings.add(QStringLiteral("横大路"), QStringLiteral("よこおおじ"), QStringLiteral("よこおーじ"));
  engine_->setReadings(readings);
  for (const char *line : {"次は、三田羅水族館前です", "次は、横大路です"}) {
    const QString phonemes = engine_->phonemes(QString::fromUtf8(line));
    EXPECT_FALSE(switchesLanguage(phonemes)) << line << ": " << phonemes.toStdString();
  }
}

TEST_F(VoicePhonemesTest, englishNamesWithSeparatorsAreSaidAsWords) {
  if (!engine_->hasEnglishVoice()) GTEST_SKIP() << "espeak-ng has no English voice";
  const QString withSeparator = engine_->englishPhonemes(QStringLiteral("City Hall・North Exit (Bus Terminal)"));
  // Comparing with the comma spelling avoids fixing the exact phonemes here, which belong to the
  // installed voice.
  EXPECT_EQ(withSeparator, engine_->englishPhonemes(QStringLiteral("City Hall, North Exit, Bus Terminal")));
  // Spelt, "City" would be its four letters' names.
  EXPECT_FALSE(withSeparator.contains(QStringLiteral("sImb@L"))) << withSeparator.toStdString();
}

// Every line of every sample route, with the samples' own readings file.
TEST_F(VoicePhonemesTest, everySampleAnnouncementIsSaidWithoutTheVoiceGivingUp) {
  const QDir samples(QStringLiteral(DEZ4_SAMPLES_DIR));
  // The readings must be set before the loop, as the phonemes of each line depend on them.
  engine_->setReadings(ReadingsTable::fromFile(samples.filePath(QStringLiteral("readings.csv"))));
  const QStringList files = samples.entryList({QStringLiteral("*tp.csv")}, QDir::Files);
  // With a wrong folder the list would be empty and the loop would pass without testing a line.
  // The line count at the end guards likewise against files that load but hold few entries.
  ASSERT_GE(files.size(), 3);
  int lines = 0;
  for (const QString &file : files) {
    const BroadcastFileRead read = readBroadcastFile(samples.filePath(file));
    ASSERT_EQ(read.outcome, BroadcastFileRead::Outcome::Loaded) << file.toStdString();
    for (const BroadcastEntry &entry : read.entries) {
      ++lines;
      const QString phonemes = engine_->phonemes(entry.Text);
      EXPECT_FALSE(switchesLanguage(phonemes)) << file.toStdString() << ": " << entry.Text.toStdString() << " -> "
                                                << phonemes.toStdString();
    }
  }
  EXPECT_GT(lines, 30);
}

// The reader is shared by the tests of a suite, not made for each one. gtest counts People,
// NotPeople and the plain TEST_F below as separate suites, so the set-up and tear-down pair runs
// for each of them.
class PersonKataTest : public ::testing::TestWithParam<TextCase> {
 protected:
  // release() hands ownership to the static pointer, so the tear-down must delete it. If create()
  // gives null, the null is kept and each test reports it by its own assertion.
  static void SetUpTestSuite() { reader_ = JapaneseReader::create().release(); }
  static void TearDownTestSuite() {
    delete reader_;
    reader_ = nullptr;
  }
  static JapaneseReader *reader_;
};
JapaneseReader *PersonKataTest::reader_ = nullptr;

TEST_P(PersonKataTest, readsKataOnlyForPeople) {
  ASSERT_NE(reader_, nullptr) << "the UTF-8 IPADIC dictionary is not installed";
  EXPECT_EQ(reader_->reading(QString::fromUtf8(GetParam().text)).toStdString(), GetParam().expected);
}

// The expected texts are written as spoken, so the particle は appears as わ here and へ as え in the
// next table.
INSTANTIATE_TEST_SUITE_P(
    People, PersonKataTest,
    ::testing::Values(TextCase{"oori", "お降りの方はお知らせください", "おおりのかたわおしらせください"},
                      TextCase{"goriyou", "ご利用の方", "ごりようのかた"},
                      TextCase{"okoshi", "お越しの方", "おこしのかた"},
                      TextCase{"hajimete", "初めての方", "はじめてのかた"},
                      TextCase{"oisogi", "お急ぎの方", "おいそぎのかた"},
                      TextCase{"kurumaisu", "車いすの方", "くるまいすのかた"},
                      TextCase{"fujiyuu", "お体の不自由な方", "おからだのふじゆうなかた"},
                      TextCase{"afterAParticle", "次でお降りの方は", "つぎでおおりのかたわ"}));

// あちらの方 ends in の方 just as ご利用の方 does, yet is read ほう, so の before 方 cannot decide the reading by
// itself. The compounds 方面, 方法 and 一方 must keep their own readings.
INSTANTIATE_TEST_SUITE_P(
    NotPeople, PersonKataTest,
    ::testing::Values(TextCase{"direction", "駅の方へ", "えきのほうえ"},
                      TextCase{"houmen", "前橋方面", "まえばしほうめん"},
                      TextCase{"houhou", "お支払い方法", "おしはらいほうほう"},
                      TextCase{"ippou", "一方", "いっぽう"},
                      TextCase{"aSide", "あちらの方", "あちらのほう"}));

// This test shares the fixture but has no parameter, so GetParam() must not be called in it. The
// second call passes no table and shows that 通り stays とおり after a word that is not a name.
TEST_F(PersonKataTest, aStreetAfterANameFromTheReadingsFileIsDoori) {
  ASSERT_NE(reader_, nullptr) << "the UTF-8 IPADIC dictionary is not installed";
  ReadingsTable readings;
  readings.add(QStringLiteral("立川町"), QStringLiteral("たちかわまち"));
  EXPECT_EQ(reader_->reading(QStringLiteral("立川町通り"), readings).toStdString(), "たちかわまちどおり");
  EXPECT_EQ(reader_->reading(QStringLiteral("この通り")).toStdString(), "このとおり");
}

// The longest stretch of quiet in samples, in milliseconds.
int longestQuietMs(const std::vector<qint16> &samples, int rate) {
  int longest = 0, run = 0;
  for (qint16 s : samples) {
    // A sample under 200 in size extends the run and a louder one starts it again from zero. Quiet
    // at the very start or end counts too.
    run = std::abs(int(s)) < 200 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  // Multiplying first keeps the milliseconds: 2205 samples at 22050 Hz give 100, where dividing
  // first would give 0.
  return longest * 1000 / rate;
}

TEST_F(VoicePhonemesTest, aSentenceEndPausesLongerThanACommaInTheSound) {
  std::vector<qint16> comma, sentence, lineBreak;
  // The three lines differ only in the mark after 駅前です. All share the comma after 次は, so a
  // difference in the longest quiet comes from that mark.
  ASSERT_TRUE(engine_->synthesise(QStringLiteral("次は、駅前です、お降りの方は"), &comma));
  ASSERT_TRUE(engine_->synthesise(QStringLiteral("次は、駅前です。お降りの方は"), &sentence));
  ASSERT_TRUE(engine_->synthesise(QStringLiteral("次は、駅前です\nお降りの方は"), &lineBreak));
  const int rate = engine_->synthesisRate();
  // The bounds below are one and a half times the comma: if it measures 200 ms, the other two must
  // reach 300.
  const int commaMs = longestQuietMs(comma, rate), sentenceMs = longestQuietMs(sentence, rate),
            lineBreakMs = longestQuietMs(lineBreak, rate);
  // espeak-ng's own pauses: a sentence's end is about twice a comma's.
  EXPECT_GE(sentenceMs, commaMs * 3 / 2) << "comma " << commaMs << " ms, sentence " << sentenceMs << " ms";
  EXPECT_GE(lineBreakMs, commaMs * 3 / 2) << "comma " << commaMs << " ms, line break " << lineBreakMs << " ms";
}

// Announcers say about six to seven morae a second; the voice's own normal
// pace is a brisk eight and a half.
TEST_F(VoicePhonemesTest, theDefaultPaceIsAboutSevenMoraeASecond) {
  // The pace measured below means the default only while the engine still has the default speed,
  // so that is checked first.
  EXPECT_EQ(engine_->adjustment().speed, VoiceAdjustment().speed);
  // 36 morae with no pause between them.
  const QString line = QStringLiteral("つぎわしやくしょまえですおおりのかたわおしらせくださいこのばすわえきまえゆきです");
  std::vector<qint16> samples;
  ASSERT_TRUE(engine_->synthesise(line, &samples));
  // Only the stretch between the first and the last loud sample is timed, so that silence around
  // the speech does not make the pace look slower.
  const auto loud = [](qint16 s) { return std::abs(int(s)) > 300; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
  // Once one loud sample is found, the backward search has found one as well, so the time below is
  // above zero.
  ASSERT_NE(first, samples.end());
  // base() of the reverse iterator points one past the last loud sample, so that sample is counted
  // too.
  const double seconds = double(std::distance(first, last.base())) / engine_->synthesisRate();
  const double moraePerSecond = 36 / seconds;
  // With 36 morae the two limits let the speech last from about 4.7 to 5.7 seconds.
  EXPECT_GT(moraePerSecond, 6.3);
  EXPECT_LT(moraePerSecond, 7.6);
}

}  // namespace
}  // namespace dez4
