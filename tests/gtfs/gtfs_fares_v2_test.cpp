// Feeds that price their rides with fare_leg_rules.txt and fare products in
// place of fare_rules.txt: the adult cash fares between areas make the same
// fare data as the same fares between zones.
#include <gtest/gtest.h>

#include <QFile>

#include "tests/gtfs/gtfs_fixture.h"
#include "tests/gtfs/gtfs_import_run.h"

namespace dez4 {
namespace {

using Feed = QMap<QString, QByteArray>;

// The fixture with only its fares between zones: 200 within one, 250 to the
// next, 300 from Z1 to Z3 and back.
Feed zoneFares() {
  Feed feed = gtfsFixtureFeed();
  feed[QStringLiteral("fare_attributes.txt")] = "fare_id,price\nF1,200\nF2,250\nF3,300\n";
  feed[QStringLiteral("fare_rules.txt")] =
      "fare_id,origin_id,destination_id\n"
      "F1,Z1,Z1\nF1,Z2,Z2\nF1,Z3,Z3\nF2,Z1,Z2\nF2,Z2,Z1\nF2,Z2,Z3\nF2,Z3,Z2\nF3,Z1,Z3\nF3,Z3,Z1\n";
  return feed;
}

// The same fares as areas, products for the adult paying cash among those for
// children and IC cards, and no zone_id left in stops.txt.
Feed areaFares() {
  Feed feed = gtfsFixtureFeed();
  feed.remove(QStringLiteral("fare_attributes.txt"));
  feed.remove(QStringLiteral("fare_rules.txt"));
  for (const char *zone : {",Z1,", ",Z2,", ",Z3,", ",Z9,"}) feed[QStringLiteral("stops.txt")].replace(zone, ",,");
  feed[QStringLiteral("areas.txt")] = "area_id,area_name\nA1,駅前地区\nA2,中央地区\nA3,緑町地区\n";
  feed[QStringLiteral("stop_areas.txt")] = "area_id,stop_id\nA1,S1\nA1,S2\nA2,S3\nA3,S4\nA3,S5\nA2,S1\n";
  feed[QStringLiteral("rider_categories.txt")] =
      "rider_category_id,rider_category_name,is_default_fare_category\nadult,大人,1\nchild,小児,0\n";
  feed[QStringLiteral("fare_media.txt")] = "fare_media_id,fare_media_name,fare_media_type\ncash,現金,0\nic,IC,2\n";
  feed[QStringLiteral("fare_products.txt")] =
      "fare_product_id,fare_product_name,rider_category_id,fare_media_id,amount,currency\n"
      "P1,,adult,cash,200,JPY\nP1,,child,cash,100,JPY\nP1,,adult,ic,195,JPY\n"
      "P2,,adult,cash,250.0,JPY\nP2,,child,cash,130,JPY\n"
      "P3,,,,300,JPY\n"
      "P4,,child,cash,50,JPY\n";
  feed[QStringLiteral("fare_leg_rules.txt")] =
      "leg_group_id,network_id,from_area_id,to_area_id,fare_product_id\n"
      "L,,A1,A1,P1\nL,,A2,A2,P1\nL,,A3,A3,P1\nL,,A1,A2,P2\nL,,A2,A1,P2\nL,,A2,A3,P2\nL,,A3,A2,P2\n"
      "L,,A1,A3,P3\nL,,A3,A1,P3\nL,,A1,A1,P4\n";
  return feed;
}

TEST_F(GtfsImportTest, fareLegRulesGiveTheSameFareDataAsFareRules) {
  ASSERT_EQ(importFixture(zoneFares()).code, 0);
  std::vector<QByteArray> zones;
  for (int route = 1; route <= 4; ++route) zones.push_back(read(QStringLiteral("%1.hy3").arg(route)));
  EXPECT_EQ(rows(3)[4].Fare(1), 300);  // the fares are there to compare

  QDir(path("out")).removeRecursively();
  QDir(path("feed")).removeRecursively();
  const ImportRun run = importFixture(areaFares());
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  for (int route = 1; route <= 4; ++route) {
    EXPECT_FALSE(zones[std::size_t(route - 1)].isEmpty());
    EXPECT_EQ(read(QStringLiteral("%1.hy3").arg(route)), zones[std::size_t(route - 1)]) << "route " << route;
  }
  EXPECT_TRUE(run.out.contains(QStringLiteral("not used, or used otherwise: 3\n"))) << run.out.toStdString();
  const QString listed = report();
  EXPECT_TRUE(listed.contains(QStringLiteral("\n  fares for the rider category \"child\", not used (3)\n")))
      << listed.toStdString();
  EXPECT_TRUE(listed.contains(QStringLiteral("\n  fares for the fare medium \"ic\", not used (1)\n")));
  EXPECT_TRUE(listed.contains(QStringLiteral("\n  stops in a second area, priced by their first (1)\n")));
}

TEST_F(GtfsImportTest, faultsOfFareLegRulesAreWarnedOfAndMissingFilesRefused) {
  Feed feed = areaFares();
  feed[QStringLiteral("fare_leg_rules.txt")] += "L,,A1,A2,P9\n";
  feed[QStringLiteral("fare_products.txt")].replace("P3,,,,300,", "P3,,,,3x0,");
  const ImportRun run = importFixture(feed);
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral(
      "fare_products.txt:7: amount is not a whole number of yen from 0 to 32767; the product is left out")))
      << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(
      QStringLiteral("fare_leg_rules.txt:12: fare_product_id \"P9\" is not in fare_products.txt; the row is left out")))
      << run.err.toStdString();
  EXPECT_EQ(rows(3)[4].Fare(1), 0);  // P3 priced S1 to S5

  feed = areaFares();
  feed.remove(QStringLiteral("stop_areas.txt"));
  QDir(path("feed")).removeRecursively();
  const ImportRun missing = importFixture(feed);
  EXPECT_EQ(missing.code, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("stop_areas.txt: the feed has no such file"))) << missing.err.toStdString();
}

}  // namespace
}  // namespace dez4
