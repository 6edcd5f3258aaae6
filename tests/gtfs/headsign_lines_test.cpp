// The opening and closing announcements of an imported route: a headsign's
// via list said after its destination, in Japanese and in English.
#include "gtfs/headsign_lines.h"

#include "sound/broadcast_data.h"
#include "sound/espeak_speech_engine.h"
#include "sound/readings_table.h"
#include "tests/gtfs/gtfs_import_run.h"

namespace dez4 {
namespace {

// One row of the table below: `headsign` is the raw UTF-8 text handed to parseHeadsign,
// `destination` and `via` are the parts it must come apart into. An empty `via` is itself a check:
// no place may be reported as passed.
struct HeadsignCase {
  const char *name;
  const char *headsign;
  const char *destination;
  QStringList via;
};
// GoogleTest finds this by argument-dependent lookup and shows the row's name for its parameter.
// Without it a failing row would be shown as a dump of the struct's bytes.
void PrintTo(const HeadsignCase &c, std::ostream *os) { *os << c.name; }

class HeadsignTest : public testing::TestWithParam<HeadsignCase> {};

TEST_P(HeadsignTest, splitsTheDestinationFromThePlacesPassed) {
  const Headsign headsign = parseHeadsign(QString::fromUtf8(GetParam().headsign));
  EXPECT_EQ(headsign.destination.toStdString(), GetParam().destination);
  EXPECT_EQ(headsign.via, GetParam().via);
}

// Brackets hold a via list only when 経由 or "via" goes with them. 駅前（北口） has neither, so the
// brackets are dropped and their text stays in the name: 駅前北口. Places are parted at ・, at " / "
// and at " and "; both 行 and 行き come off the destination.
INSTANTIATE_TEST_SUITE_P(
    Forms, HeadsignTest,
    testing::Values(
        HeadsignCase{"plain", "緑町車庫", "緑町車庫", {}},
        HeadsignCase{"boundFor", "緑町車庫行き", "緑町車庫", {}},
        HeadsignCase{"viaInBrackets", "前橋駅前（総社神社・元総社・立川町通り 経由）行き", "前橋駅前",
                     {"総社神社", "元総社", "立川町通り"}},
        HeadsignCase{"viaInHalfWidthBrackets", "前橋駅前(総社経由)行", "前橋駅前", {"総社"}},
        HeadsignCase{"viaFirst", "総社・元総社経由 前橋駅前行き", "前橋駅前", {"総社", "元総社"}},
        HeadsignCase{"viaAfterASpace", "前橋駅前行 総社経由", "前橋駅前", {"総社"}},
        HeadsignCase{"bracketsOfTheName", "駅前（北口）", "駅前北口", {}},
        HeadsignCase{"spacesAround", "　緑町車庫 ", "緑町車庫", {}},
        HeadsignCase{"english", "Maebashi Sta. (via Soja Shrine / Motosoja)", "Maebashi Sta.",
                     {"Soja Shrine", "Motosoja"}},
        HeadsignCase{"englishWithoutBrackets", "Maebashi Station via City Hall and Tachikawa", "Maebashi Station",
                     {"City Hall", "Tachikawa"}}));

// UTF-8 text compares by content with the plain literals here, and a failed check prints it
// readably.
std::string said(const QString &text) { return text.toStdString(); }

TEST(HeadsignLinesTest, theDestinationIsSaidBeforeThePlacesPassed) {
  EXPECT_EQ(said(japaneseOpening(parseHeadsign(QStringLiteral("前橋駅前（総社神社・元総社 経由）行き")))),
            "ご乗車ありがとうございます。このバスは、前橋駅前行きです。総社神社、元総社経由です。");
  EXPECT_EQ(said(japaneseOpening(parseHeadsign(QStringLiteral("緑町車庫")))),
            "ご乗車ありがとうございます。このバスは、緑町車庫行きです。");
  // The full stop of "Sta." gives way to the comma before "via". Three places are joined as "A, B
  // and C".
  EXPECT_EQ(said(englishOpening(parseHeadsign(QStringLiteral("Maebashi Sta. (via Soja Shrine・Motosoja・Tachikawa)")))),
            "This bus is bound for Maebashi Sta, via Soja Shrine, Motosoja and Tachikawa.");
  EXPECT_EQ(said(englishOpening(Headsign{QStringLiteral("City Hall"), {}})), "This bus is bound for City Hall.");
  // With no destination the result is empty, not a sentence with a hole in it; the closing line
  // below keeps the same rule.
  EXPECT_EQ(said(englishOpening(Headsign{})), "");
  EXPECT_EQ(said(englishLastStop(QStringLiteral("Midoricho Depot"))),
            "This is the last stop, Midoricho Depot. Thank you for riding.");
  EXPECT_EQ(said(englishLastStop(QString())), "");
}

// Parses a broadcast file and joins each entry as "Japanese | English"; an entry without English
// ends in " | ". The outcome is checked with EXPECT because ASSERT cannot be used in a function
// that returns a value, so callers that index the list check its size themselves.
QStringList tapeLines(const QByteArray &bytes) {
  const BroadcastFileRead tape = parseBroadcastData(bytes);
  EXPECT_EQ(tape.outcome, BroadcastFileRead::Outcome::Loaded);
  QStringList lines;
  for (const BroadcastEntry &entry : tape.entries) lines << entry.Text + QStringLiteral(" | ") + entry.English;
  return lines;
}

// Gives trip T1 a headsign with a via list and replaces the fixture's translations. 市役所前 gets its
// English by record id (S2), 緑町車庫 by its text. 県立病院 (S4) gets none, which leaves that to the
// caller. `translations` is appended as it is, so it must be whole rows of seven fields, each with
// its line end.
QMap<QString, QByteArray> feedWithViaHeadsign(const QByteArray &translations) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  feed[QStringLiteral("trips.txt")].replace("R10,WD,T1,緑町車庫,0", "R10,WD,T1,緑町車庫（市役所前・県立病院 経由）行き,0");
  feed[QStringLiteral("translations.txt")] =
      "table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
      "stops,stop_name,en,City Hall,S2,,\n"
      "stops,stop_name,en,Midoricho Depot,,,緑町車庫\n" +
      translations;
  return feed;
}

TEST_F(GtfsImportTest, theOpeningSaysTheViaListAfterTheDestinationInBothLanguages) {
  // 県立病院 has no English name: the English opening leaves the via list out.
  ASSERT_EQ(importFixture(feedWithViaHeadsign("")).code, 0);
  // Route 3 is the one whose headsign comes from T1, so its file carries the changed opening.
  QStringList lines = tapeLines(read(QStringLiteral("3tp.csv")));
  ASSERT_GE(lines.size(), 2);
  // City Hall is known here, yet the English names no place at all: one unnamed place drops the
  // whole list, not just itself. The Japanese half still says both.
  EXPECT_EQ(said(lines.front()), said(QStringLiteral("ご乗車ありがとうございます。このバスは、緑町車庫行きです。市役所前、県立病院経由です。"
                                          " | This bus is bound for Midoricho Depot.")));
  EXPECT_EQ(said(lines.back()), said(QStringLiteral("終点、緑町車庫です。ご乗車ありがとうございました。 | This is the last stop, "
                                         "Midoricho Depot. Thank you for riding.")));

  // With every place named in English, the English opening lists them too.
  QDir(path("out")).removeRecursively();
  ASSERT_EQ(importFixture(feedWithViaHeadsign("stops,stop_name,en,Prefectural Hospital,S4,,\n")).code, 0);
  lines = tapeLines(read(QStringLiteral("3tp.csv")));
  EXPECT_TRUE(lines.front().endsWith(
      QStringLiteral(" | This bus is bound for Midoricho Depot, via City Hall and Prefectural Hospital.")))
      << said(lines.front());

  // The headsign's own translation wins.
  QDir(path("out")).removeRecursively();
  // The key in field_value is the headsign exactly as trips.txt has it, brackets and 行き included.
  // S4 has no English name in this feed, so "Hospital" can only have come from this row, which is
  // itself split into destination and places.
  ASSERT_EQ(importFixture(feedWithViaHeadsign("trips,trip_headsign,en,Midoricho Depot (via City Hall / Hospital),,,"
                                              "緑町車庫（市役所前・県立病院 経由）行き\n"))
                .code,
            0);
  lines = tapeLines(read(QStringLiteral("3tp.csv")));
  EXPECT_TRUE(lines.front().endsWith(QStringLiteral(" | This bus is bound for Midoricho Depot, via City Hall and Hospital.")))
      << said(lines.front());
}

// Every line an import writes, from the sample feed and from the fixture
// with a via headsign, is said by the voice without it giving up and
// spelling in English (espeak-ng's phonemes then carry "(en)").
TEST_F(GtfsImportTest, everyImportedAnnouncementIsSaidWithoutTheVoiceGivingUp) {
  std::unique_ptr<EspeakSpeechEngine> engine = EspeakSpeechEngine::create();
  ASSERT_NE(engine, nullptr) << "the dictionary or the espeak-ng voice is missing";
  int lines = 0;
  // Checks whatever the latest import left in the output folder. The readings are loaded anew on
  // each call, since every import writes its own readings.csv and the phonemes depend on it.
  const auto check = [&] {
    const QDir out(path("out"));
    engine->setReadings(ReadingsTable::fromFile(out.filePath(QStringLiteral("readings.csv"))));
    for (const QString &file : out.entryList({QStringLiteral("*tp.csv")}, QDir::Files)) {
      const BroadcastFileRead tape = readBroadcastFile(out.filePath(file));
      for (const BroadcastEntry &entry : tape.entries) {
        ++lines;
        const QString phonemes = engine->phonemes(entry.Text);
        EXPECT_FALSE(phonemes.contains(QStringLiteral("(en)")))
            << said(file) << ": " << said(entry.Text) << " -> " << said(phonemes);
        // English is checked only where an entry has some and the engine has a voice for it; the
        // Japanese check above runs for every entry.
        if (!entry.English.isEmpty() && engine->hasEnglishVoice()) {
          EXPECT_FALSE(engine->englishPhonemes(entry.English).contains(QStringLiteral("sImb@L")))
              << said(entry.English);
        }
      }
    }
  };
  ASSERT_EQ(import(QStringLiteral(DEZ4_SAMPLES_DIR "/gtfs")).code, 0);
  check();
  QDir(path("out")).removeRecursively();
  // The folder was emptied first, so the sample's files are not checked a second time against the
  // fixture's readings. The ・ inside this English name puts a Japanese mark before the English
  // check.
  ASSERT_EQ(importFixture(feedWithViaHeadsign("stops,stop_name,en,Prefectural Hospital・East,S4,,\n")).code, 0);
  check();
  // Without this the test would pass on finding no files or no entries, as the loops would then
  // check nothing. The count runs over both imports.
  EXPECT_GT(lines, 20);
}

}  // namespace
}  // namespace dez4
