// names.csv from translations.txt, in both of its layouts.
#include "route/stop_names.h"
#include "sound/broadcast_data.h"
#include "tests/gtfs/gtfs_import_run.h"

namespace dez4 {
namespace {

// Replaces the whole file, so the fixture's own translations, readings included, are gone unless
// the caller supplies them.
QMap<QString, QByteArray> feedWithTranslations(const QByteArray &translations) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  feed[QStringLiteral("translations.txt")] = translations;
  return feed;
}

// Rows point at a stop either by its text (駅前) or by its id (S2, S3). Four of the eight belong in
// names.csv; the ja-Hrkt, ja, stop_desc and routes rows are there to be left out.
const QByteArray kCurrentLayout =
    "table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
    "stops,stop_name,ja-Hrkt,えきまえ,,,駅前\n"
    "stops,stop_name,en,Station,,,駅前\n"
    "stops,stop_name,ja,駅前,,,駅前\n"
    "stops,stop_name,en,City Hall,S2,,\n"
    "stops,stop_name,zh-Hans,市政府,S2,,\n"
    "stops,stop_name,en,\"Central Park, East\",S3,,\n"
    "stops,stop_desc,en,Hospital of the prefecture,S4,,\n"
    "routes,route_long_name,en,Station Line,R10,,\n";

// Here the key is the Japanese text itself, with no table or field named, so this layout has no
// counterpart to the stop_desc and routes rows. The quoted key holds a comma that must not split
// it.
const QByteArray kOldLayout =
    "trans_id,lang,translation\n"
    "駅前,ja-Hrkt,えきまえ\n"
    "駅前,en,Station\n"
    "駅前,ja,駅前\n"
    "市役所前,en,City Hall\n"
    "市役所前,zh-Hans,市政府\n"
    "\"中央公園,東口\",en,\"Central Park, East\"\n";

TEST_F(GtfsImportTest, namesFileComesFromEitherLayoutOfTranslations) {
  for (const QByteArray &translations : {kCurrentLayout, kOldLayout}) {
    // Without this the second pass could read the names.csv left by the first and pass on it.
    QDir(path("out")).removeRecursively();
    ASSERT_EQ(importFixture(feedWithTranslations(translations)).code, 0);
    const QByteArray file = read(QStringLiteral("names.csv"));
    ASSERT_TRUE(file.startsWith('#')) << file.toStdString();
    const StopNames names = StopNames::fromBytes(file);
    EXPECT_EQ(names.name(QStringLiteral("駅前"), QStringLiteral("en")), QStringLiteral("Station"));
    // The current layout gives this name only under the id S2, so finding it by 市役所前 shows that
    // the id was resolved to the stop's name.
    EXPECT_EQ(names.name(QStringLiteral("市役所前"), QStringLiteral("en")), QStringLiteral("City Hall"));
    EXPECT_EQ(names.name(QStringLiteral("市役所前"), QStringLiteral("zh-Hans")), QStringLiteral("市政府"));
    EXPECT_EQ(names.name(QStringLiteral("中央公園,東口"), QStringLiteral("en")),
              QStringLiteral("Central Park, East"));
    EXPECT_EQ(names.name(QStringLiteral("駅前"), QStringLiteral("ja")), QString()) << "ja is the name itself";
    EXPECT_EQ(names.name(QStringLiteral("駅前"), QStringLiteral("ja-Hrkt")), QString())
        << "readings go elsewhere";
    // S4's only row translates stop_desc, so a match here would mean that the field name was
    // ignored.
    EXPECT_EQ(names.name(QStringLiteral("県立病院"), QStringLiteral("en")), QString()) << "only stop_name";
    EXPECT_FALSE(file.contains("Station Line"));
    EXPECT_EQ(names.size(), 4) << file.toStdString();  // three names, one of them in two languages
    // The manifest lists it, so a later import replaces it without asking.
    EXPECT_TRUE(read(QStringLiteral("import-gtfs-files.txt")).contains("names.csv"));
  }
}

TEST_F(GtfsImportTest, namesFileOfAFeedWithoutTranslationsHoldsOnlyComments) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  feed.remove(QStringLiteral("translations.txt"));
  ASSERT_EQ(importFixture(feed).code, 0);
  EXPECT_TRUE(StopNames::fromBytes(read(QStringLiteral("names.csv"))).isEmpty());
  // An import again over it replaces it without --replace.
  EXPECT_EQ(importFixture(feedWithTranslations(kCurrentLayout)).code, 0);
  // The output folder is not emptied between the two imports, so names being found now shows that
  // the comment-only file was really overwritten.
  EXPECT_FALSE(StopNames::fromBytes(read(QStringLiteral("names.csv"))).isEmpty());
}

TEST_F(GtfsImportTest, broadcastLinesOfNamedPlacesCarryTheirEnglishForm) {
  QByteArray translations = kCurrentLayout;
  // The depot has no row in kCurrentLayout; without this one the opening, its two stop lines and
  // the closing would have no English.
  translations += "stops,stop_name,en,Midoricho Depot,,,緑町車庫\n";
  ASSERT_EQ(importFixture(feedWithTranslations(translations)).code, 0);
  const BroadcastFileRead tape = parseBroadcastData(read(QStringLiteral("3tp.csv")));
  ASSERT_EQ(tape.outcome, BroadcastFileRead::Outcome::Loaded);
  QStringList english;
  for (const BroadcastEntry &entry : tape.entries)
    english << entry.Text + QStringLiteral(" | ") + entry.English;
  // The whole list is compared, so a missing, extra or misplaced entry fails too: one opening, two
  // lines for each of the four stops after the first, one closing, ten in all. 駅前, where the ride
  // starts, gets no line although it has an English name. The commas in 中央公園,東口 and its English
  // must survive the comma-separated file.
  EXPECT_EQ(english,
            QStringList({
                "ご乗車ありがとうございます。このバスは、緑町車庫行きです。 | This bus is bound for "
                "Midoricho Depot.",
                "次は、市役所前です。 | The next stop is City Hall.",
                "まもなく、市役所前です。 | We will soon arrive at City Hall.",
                "次は、中央公園,東口です。 | The next stop is Central Park, East.",
                "まもなく、中央公園,東口です。 | We will soon arrive at Central Park, East.",
                "次は、県立病院です。 | ",  // no English name: Japanese only
                "まもなく、県立病院です。 | ",
                "次は、緑町車庫です。 | The next stop is Midoricho Depot.",
                "まもなく、緑町車庫です。 | We will soon arrive at Midoricho Depot.",
                "終点、緑町車庫です。ご乗車ありがとうございました。 | This is the last stop, Midoricho "
                "Depot. Thank you for riding.",
            }));
  // Without English names the file keeps the three fields of the original form.
  ASSERT_EQ(importFixture(feedWithTranslations("trans_id,lang,translation\n")).code, 0);
  // A line with English reads "...,1,1,The next stop is ...", one without ends after the second 1.
  // The raw bytes can be searched because the second byte of a CP932 character is never a comma or
  // a digit.
  EXPECT_FALSE(read(QStringLiteral("3tp.csv")).contains(",1,1,"));
}

}  // namespace
}  // namespace dez4
