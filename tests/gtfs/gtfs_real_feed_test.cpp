// The shapes of real operators' feeds that the importer must get right: a
// loop route passing a stop twice, fare rules that name the other platform
// of a station, half-width characters and line breaks in names, 行き in a
// headsign, and dear fares the late-night double pushes past the board's
// three digits. Each feed is small and written by the test.
#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "sound/readings_table.h"
#include "tests/gtfs/gtfs_import_run.h"

namespace dez4 {
namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

// A feed of one route, each file with a BOM and CRLF line ends. stops:
// "id,name[,zone[,parent]]" lines; the trip visits `visits` in order.
QMap<QString, QByteArray> oneRouteFeed(const QByteArrayList &stops, const QByteArrayList &visits,
                                       const QByteArray &attributes, const QByteArray &rules) {
  const auto file = [](QByteArray text) { return kBom + text.replace("\n", "\r\n"); };
  QMap<QString, QByteArray> feed;
  feed[QStringLiteral("stops.txt")] =
      file("stop_id,stop_name,zone_id,parent_station\n" + stops.join('\n') + '\n');
  feed[QStringLiteral("routes.txt")] = file("route_id,route_short_name\nR1,1\n");
  feed[QStringLiteral("trips.txt")] = file("route_id,trip_id,trip_headsign\nR1,T1,駅前\n");
  QByteArray times = "trip_id,departure_time,stop_id,stop_sequence\n";
  for (int i = 0; i < visits.size(); ++i)
    times +=
        "T1,07:" + QByteArray::number(10 + i) + ":00," + visits[i] + ',' + QByteArray::number(i + 1) + '\n';
  feed[QStringLiteral("stop_times.txt")] = file(times);
  feed[QStringLiteral("fare_attributes.txt")] = file("fare_id,price\n" + attributes);
  feed[QStringLiteral("fare_rules.txt")] = file("fare_id,origin_id,destination_id\n" + rules);
  return feed;
}

// 駅前 → 本町 → 市役所 → 北口 → 東町 → 市役所 → 南口: round a loop that
// passes 市役所 twice. The feed gives 駅前→市役所 200 and 300 yen and
// 本町→市役所 170 and 260 yen, for the two ways to it.
QMap<QString, QByteArray> loopFeed() {
  return oneRouteFeed({"S0,駅前,Z0", "S1,本町,Z1", "S2,市役所,Z2", "S3,北口,Z3", "S4,東町,Z4", "S5,南口,Z5"},
                      {"S0", "S1", "S2", "S3", "S4", "S2", "S5"},
                      "F180,180\nF200,200\nF300,300\nF250,250\nF280,280\nF320,320\n"
                      "F170,170\nF260,260\nF210,210\nF230,230\nF240,240\n",
                      "F180,Z0,Z1\nF300,Z0,Z2\nF200,Z0,Z2\nF250,Z0,Z3\nF280,Z0,Z4\nF320,Z0,Z5\n"
                      "F170,Z1,Z2\nF260,Z1,Z2\nF210,Z1,Z3\nF230,Z1,Z4\nF240,Z1,Z5\n");
}

TEST_F(GtfsImportTest, aLoopRoutePassingAStopTwiceChargesTheDearerFareAtTheSecondPassing) {
  const ImportRun run = importFixture(loopFeed());
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  const std::vector<FareRow> table = rows(1);
  ASSERT_EQ(table.size(), 7u);
  const struct {
    int row, ticket, yen;  // 1-based row, ticket number
  } expected[] = {
      {2, 1, 180}, {3, 1, 200}, {4, 1, 250}, {5, 1, 280}, {6, 1, 300}, {7, 1, 320},
      {3, 2, 170}, {4, 2, 210}, {5, 2, 230}, {6, 2, 260}, {7, 2, 240},
  };
  for (const auto &slot : expected)
    EXPECT_EQ(table[std::size_t(slot.row - 1)].Fare(slot.ticket), slot.yen)
        << "ticket " << slot.ticket << " at row " << slot.row;
  // The rides so chosen are listed, each passing with its fare and the rows of both ends.
  for (const char *line : {"  route 1: 駅前 (row 1) → 市役所 (row 3): 200 yen of 200/300\n",
                           "  route 1: 駅前 (row 1) → 市役所 (row 6): 300 yen of 200/300\n",
                           "  route 1: 本町 (row 2) → 市役所 (row 6): 260 yen of 170/260\n"})
    EXPECT_TRUE(report().contains(QString::fromUtf8(line))) << line << report().toStdString();
  EXPECT_TRUE(
      run.out.contains(QStringLiteral("with two fares: the fare chosen never falls along the ride: 4")))
      << run.out.toStdString();
}

// The rules name platform B of 駅前 (its zone ZB); the trips stop at platform A.
TEST_F(GtfsImportTest, aStopWithoutRulesTakesThoseOfAnotherPlatformOfItsStation) {
  const QMap<QString, QByteArray> feed = oneRouteFeed(
      {"ST,駅前,,", "ST_A,駅前,ZA,ST", "ST_B,駅前,ZB,ST", "M,本町,ZM,", "N,北口,ZN,"}, {"ST_A", "M", "N"},
      "F210,210\nF260,260\nF170,170\n", "F210,ZB,ZM\nF260,ZB,ZN\nF170,ZM,ZN\n");
  QMap<QString, QByteArray> withStation = feed;
  withStation[QStringLiteral("stops.txt")] = QByteArray(kBom) +
                                             "stop_id,stop_name,zone_id,parent_station,location_type\r\n"
                                             "ST,駅前,,,1\r\nST_A,駅前,ZA,ST,0\r\nST_B,駅前,ZB,ST,0\r\n"
                                             "M,本町,ZM,,0\r\nN,北口,ZN,,0\r\n";
  const ImportRun run = importFixture(withStation);
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  const std::vector<FareRow> table = rows(1);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[1].Fare(1), 210);
  EXPECT_EQ(table[2].Fare(1), 260);
  EXPECT_EQ(table[2].Fare(2), 170);
  EXPECT_TRUE(run.out.contains(
      QStringLiteral("fare pairs without a rule (their slots are left blank on the board): 0")))
      << run.out.toStdString();
  EXPECT_TRUE(
      run.out.contains(QStringLiteral("given those of another stop of the same station: 1\n  routes 1\n")))
      << run.out.toStdString();
  EXPECT_TRUE(report().contains(
      QStringLiteral("given those of another stop of the same station: 1\n"
                     "  駅前 (stop_id ST_A) by the rules of stop_id ST_B (parent_station ST)\n")))
      << report().toStdString();
}

// Names as real feeds write them: ASCII letters and digits, half-width katakana.
QMap<QString, QByteArray> halfWidthFeed() {
  QMap<QString, QByteArray> feed = oneRouteFeed({"A,NHK前,Z", "B,高砂5丁目,Z", "C,ｶﾞｰﾃﾞﾝ前,Z", "D,緑町,Z"},
                                                {"A", "B", "C", "D"}, "F,200\n", "F,Z,Z\n");
  feed[QStringLiteral("translations.txt")] =
      "trans_id,lang,translation\nNHK前,ja-Hrkt,えぬえいちけいまえ\n高砂5丁目,ja-Hrkt,たかさごごちょうめ\n";
  return feed;
}

TEST_F(GtfsImportTest, halfWidthCharactersOfNamesAreWrittenFullWidthForTheBoardOnly) {
  const ImportRun run = importFixture(halfWidthFeed());
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  const std::vector<FareRow> table = rows(1);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0].StopName, QStringLiteral("ＮＨＫ前"));
  EXPECT_EQ(table[1].StopName, QStringLiteral("高砂５丁目"));
  EXPECT_EQ(table[2].StopName, QStringLiteral("ガーデン前"));
  EXPECT_EQ(table[3].StopName, QStringLiteral("緑町"));
  EXPECT_EQ(report().count(QStringLiteral("NHK前 → ＮＨＫ前")), 1) << report().toStdString();
  EXPECT_TRUE(
      run.out.contains(QStringLiteral("stop names written full-width (the board shows only full-width "
                                      "characters whole): 3")));
  // The announcements keep the feed's name.
  EXPECT_TRUE(fromCp932(read(QStringLiteral("1tp.csv"))).contains(QStringLiteral("次は、高砂5丁目です。")));
  // One line of the readings file reads the name in either form.
  const ReadingsTable readings = ReadingsTable::fromBytes(read(QStringLiteral("readings.csv")));
  for (const QString &name :
       {QStringLiteral("NHK前"), QStringLiteral("ＮＨＫ前"), QStringLiteral("高砂５丁目")}) {
    const QString key = ReadingsTable::normalise(name);
    QString reading;
    EXPECT_EQ(readings.match(key, 0, &reading), key.size()) << name.toStdString();
    EXPECT_FALSE(reading.isEmpty()) << name.toStdString();
  }
}

TEST_F(GtfsImportTest, keepHalfWidthWritesTheNamesAsTheyAreWithAWarningEach) {
  const ImportRun run = importFixture(halfWidthFeed(), {QStringLiteral("--keep-half-width")});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_EQ(rows(1)[0].StopName, QStringLiteral("NHK前"));
  EXPECT_EQ(run.err.count(QStringLiteral("(--keep-half-width): the board will garble it")), 3)
      << run.err.toStdString();
  EXPECT_EQ(run.err.count(QStringLiteral("\"NHK前\"")), 1);
  EXPECT_FALSE(run.out.contains(QStringLiteral("written full-width")));
}

TEST_F(GtfsImportTest, lineBreaksAndControlCharactersInNamesBecomeSpaces) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  feed[QStringLiteral("stops.txt")].replace("市役所前", "\"市役所\r\n前\"");
  feed[QStringLiteral("trips.txt")].replace("R10,WD,T1,緑町車庫,0", "R10,WD,T1,\"緑町\x1B車庫\",0");
  const ImportRun run = importFixture(feed);
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_EQ(rows(3)[1].StopName, QStringLiteral("市役所　　前"));
  const QString broadcast = fromCp932(read(QStringLiteral("3tp.csv")));
  EXPECT_EQ(broadcast.count(QLatin1Char('\n')), 10) << broadcast.toStdString();
  EXPECT_TRUE(
      broadcast.contains(QStringLiteral("次は、市役所  前です。,1,1,The next stop is City Hall.\r\n")));
  EXPECT_TRUE(broadcast.contains(QStringLiteral("このバスは、緑町 車庫行きです。")));
  const QString routes = QString::fromUtf8(read(QStringLiteral("routes.csv")));
  EXPECT_EQ(routes.count(QLatin1Char('\n')), 5) << routes.toStdString();
  EXPECT_FALSE(routes.contains(QChar(0x1B)));
  const QString readings = QString::fromUtf8(read(QStringLiteral("readings.csv")));
  EXPECT_TRUE(readings.contains(QStringLiteral("\n市役所  前,しやくしょまえ\n"))) << readings.toStdString();
}

TEST_F(GtfsImportTest, theFirstAnnouncementNamesTheDestinationOfTheHeadsignOnce) {
  const struct {
    const char *headsign;
    const char *spoken;
  } cases[] = {{"緑町車庫", "緑町車庫行き"},
               {"緑町車庫行", "緑町車庫行き"},
               {"緑町車庫行き", "緑町車庫行き"},
               {"", "緑町車庫行き"}};
  for (const auto &c : cases) {
    QMap<QString, QByteArray> feed = gtfsFixtureFeed();
    feed[QStringLiteral("trips.txt")].replace("R10,WD,T1,緑町車庫,0",
                                              QByteArray("R10,WD,T1,") + c.headsign + ",0");
    QDir(path("out")).removeRecursively();
    ASSERT_EQ(importFixture(feed).code, 0) << c.headsign;
    const QString first = fromCp932(read(QStringLiteral("3tp.csv"))).section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_EQ(first, QStringLiteral("ご乗車ありがとうございます。このバスは、%1です。,0,1")
                         .arg(QString::fromUtf8(c.spoken)))
        << c.headsign;
  }
}

TEST_F(GtfsImportTest, everyFareWhoseLateNightDoubleTheBoardCutsIsWarnedOf) {
  const struct {
    const char *price;
    const char *warning;  // empty: none
  } cases[] = {{"499", ""},
               {"500", "500 yen: 深夜料金では 1000 円となり、表示は 000 (routes 2, 3, 4)"},
               {"660", "660 yen: 深夜料金では 1320 円となり、表示は 320 (routes 2, 3, 4)"}};
  for (const auto &c : cases) {
    QMap<QString, QByteArray> feed = gtfsFixtureFeed();
    // F1, within a zone, is the cheapest there; F6 (320) stays below.
    feed[QStringLiteral("fare_attributes.txt")].replace("F1,200,", QByteArray("F1,") + c.price + ',');
    feed[QStringLiteral("fare_attributes.txt")].replace("F6,320,", "F6,900,");
    QDir(path("out")).removeRecursively();
    const ImportRun run = importFixture(feed);
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.out.contains(QStringLiteral("late-night (深夜料金) double passes 999")), *c.warning != 0)
        << c.price << run.out.toStdString();
    if (*c.warning) {
      EXPECT_TRUE(report().contains(QString::fromUtf8(c.warning))) << report().toStdString();
      EXPECT_TRUE(run.out.contains(QStringLiteral("double passes 999: 1\n  %1 yen: 3 routes (2-4)\n")
                                       .arg(QString::fromUtf8(c.price))))
          << run.out.toStdString();
    }
  }
}

// Hundreds of fares over hundreds of routes still make one screen: one line
// per set of routes, with the fares they share and how many routes.
TEST_F(GtfsImportTest, lateNightFaresAreSummedUpByTheRoutesTheyTouch) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  feed[QStringLiteral("fare_attributes.txt")].replace("F1,200,", "F1,500,");
  feed[QStringLiteral("fare_attributes.txt")].replace("F2,250,", "F2,600,");
  feed[QStringLiteral("fare_attributes.txt")].replace("F5,150,", "F5,550,");
  feed[QStringLiteral("fare_attributes.txt")].replace("F6,320,", "F6,900,");
  const ImportRun run = importFixture(feed);
  ASSERT_EQ(run.code, 0);
  EXPECT_TRUE(run.out.contains(QStringLiteral("double passes 999: 3\n"
                                              "  550 yen: 1 route (1)\n"
                                              "  500/600 yen: 3 routes (2-4)\n")))
      << run.out.toStdString();
  // The report still names every fare with its routes.
  EXPECT_TRUE(report().contains(QStringLiteral("600 yen: 深夜料金では 1200 円となり、表示は 200 (routes 2, 3, 4)")))
      << report().toStdString();
}

// Route 10 outbound: the short pattern runs at 06:05 and 09:05, the long one
// at 07:05 and 08:05. The earliest departure orders them, and names the headsign.
TEST_F(GtfsImportTest, patternsAreOrderedByTheirEarliestDepartureNotTheirLatest) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  feed[QStringLiteral("trips.txt")] += "R10,WD,T7,臨時,0\n";
  feed[QStringLiteral("stop_times.txt")] +=
      "T7,09:05:00,09:05:00,S1,10\nT7,09:10:00,09:10:00,S2,20\nT7,09:15:00,09:15:00,S3,30\n";
  ASSERT_EQ(importFixture(feed).code, 0);
  const QStringList lines = QString::fromUtf8(read(QStringLiteral("routes.csv"))).split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[2], QStringLiteral("2,R10,0,中央公園,3,駅前,\"中央公園,東口\",2"));
  EXPECT_EQ(lines[3], QStringLiteral("3,R10,0,緑町車庫,5,駅前,緑町車庫,2"));
}

}  // namespace
}  // namespace dez4
