// Which fare the importer takes where the feed leaves a choice: a loop
// passing a stop twice, and fares given without any rule to place them.
#include <gtest/gtest.h>

#include "tests/gtfs/gtfs_import_run.h"

namespace dez4 {
namespace {

// 駅前 → 本町 → 市役所 → 北口 → 市役所 → 南口, every stop its own zone: a
// loop that passes 市役所 twice, 200 and 300 yen from 駅前. The ride to 本町
// costs `toHonmachi`.
QMap<QString, QByteArray> loopFeed(const QByteArray &toHonmachi) {
  QMap<QString, QByteArray> feed;
  feed[QStringLiteral("stops.txt")] =
      "stop_id,stop_name,zone_id\nS0,駅前,Z0\nS1,本町,Z1\nS2,市役所,Z2\nS3,北口,Z3\nS5,南口,Z5\n";
  feed[QStringLiteral("routes.txt")] = "route_id,route_short_name\nR1,1\n";
  feed[QStringLiteral("trips.txt")] = "route_id,trip_id\nR1,T1\n";
  QByteArray times = "trip_id,departure_time,stop_id,stop_sequence\n";
  const QByteArrayList visits{"S0", "S1", "S2", "S3", "S2", "S5"};
  for (int i = 0; i < visits.size(); ++i)
    times += "T1,07:" + QByteArray::number(10 + i) + ":00," + visits[i] + ',' + QByteArray::number(i + 1) + '\n';
  feed[QStringLiteral("stop_times.txt")] = times;
  feed[QStringLiteral("fare_attributes.txt")] =
      "fare_id,price\nFH," + toHonmachi + "\nF200,200\nF300,300\nF250,250\nF320,320\n";
  feed[QStringLiteral("fare_rules.txt")] =
      "fare_id,origin_id,destination_id\nFH,Z0,Z1\nF300,Z0,Z2\nF200,Z0,Z2\nF250,Z0,Z3\nF320,Z0,Z5\n";
  return feed;
}

// At each passing of 市役所 the cheapest of its fares not below the fare to
// the stop before is taken, a fare equal to that one included.
TEST_F(GtfsImportTest, aLoopFareEqualToTheFareToTheStopBeforeIsTaken) {
  const struct {
    const char *toHonmachi;
    int firstPassing, secondPassing;
  } cases[] = {
      {"180", 200, 300},  // below both
      {"200", 200, 300},  // equal to the cheaper: the first passing is still 200
      {"210", 300, 300},  // above the cheaper
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.toHonmachi);
    const ImportRun run = importFixture(loopFeed(c.toHonmachi));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const std::vector<FareRow> table = rows(1);
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[2].Fare(1), c.firstPassing);
    EXPECT_EQ(table[4].Fare(1), c.secondPassing);
  }
}

// Fares in fare_attributes.txt and no rule to say where they hold: one fare
// is the flat fare of every ride; of several none is, so every slot stays
// blank and every pair is listed as having no rule.
TEST_F(GtfsImportTest, severalFaresWithoutRulesLeaveTheSlotsBlankAndOneIsTheFlatFare) {
  const struct {
    const char *what;
    QByteArray attributes;
    bool emptyRulesFile;
    int yen;
    const char *listed;
  } cases[] = {
      {"one fare", "fare_id,price\nF1,200\n", false, 200, "0"},
      {"two fares", "fare_id,price\nF1,200\nF2,300\n", false, 0, "26"},
      {"two fares, rules file with a header only", "fare_id,price\nF1,200\nF2,300\n", true, 0, "26"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    QMap<QString, QByteArray> feed = gtfsFixtureFeed();
    feed[QStringLiteral("fare_attributes.txt")] = c.attributes;
    if (c.emptyRulesFile)
      feed[QStringLiteral("fare_rules.txt")] = "fare_id,route_id,origin_id,destination_id,contains_id\n";
    else
      feed.remove(QStringLiteral("fare_rules.txt"));
    QDir(path("feed")).removeRecursively();
    const ImportRun run = importFixture(feed, {QStringLiteral("--replace")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Route 3: S1 → S5, five stops; every ticket's slot at every later row.
    const std::vector<FareRow> table = rows(3);
    ASSERT_EQ(table.size(), 5u);
    for (int r = 2; r <= 5; ++r)
      for (int k = 1; k < r; ++k) EXPECT_EQ(table[std::size_t(r - 1)].Fare(k), c.yen) << "ticket " << k << " row " << r;
    const QString line = QStringLiteral("fare pairs without a rule (their slots are left blank on the board): ");
    EXPECT_TRUE(run.out.contains(line + QLatin1String(c.listed) + QLatin1Char('\n'))) << run.out.toStdString();
  }
}

}  // namespace
}  // namespace dez4
