// pickup_type and drop_off_type: a stop where nobody boards issues no ticket,
// a stop where nobody alights is shown with its fares left blank.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/gtfs/gtfs_fixture.h"
#include "tests/gtfs/gtfs_import_run.h"

namespace dez4 {
namespace {

// Route 3 of the fixture runs S1 to S5 (trips T1 and T2). Each rule is given
// as "TRIP,STOP,pickup_type,drop_off_type".
QMap<QString, QByteArray> withRules(std::initializer_list<const char *> rules) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  QByteArrayList lines = feed[QStringLiteral("stop_times.txt")].split('\n');
  lines[0] += ",pickup_type,drop_off_type";
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (lines[i].isEmpty()) continue;
    QByteArray added = ",0,0";
    const QByteArrayList fields = lines[i].split(',');
    for (const char *rule : rules) {
      const QByteArrayList r = QByteArray(rule).split(',');
      if (fields[0] == r[0] && fields[3] == r[1]) added = ',' + r[2] + ',' + r[3];
    }
    lines[i] += added;
  }
  feed[QStringLiteral("stop_times.txt")] = lines.join('\n');
  return feed;
}

TEST_F(GtfsImportTest, aStopWithoutBoardingIssuesNoTicketAndOneWithoutAlightingShowsNoFares) {
  ASSERT_EQ(importFixture(withRules({})).code, 0);
  const std::vector<FareRow> plain = rows(3);
  ASSERT_EQ(plain.size(), 5u);
  ASSERT_NE(plain[3].Fare(1), 0);

  // Nobody boards at S3 and nobody alights at S4, on both trips.
  const ImportRun run = importFixture(withRules({"T1,S3,1,0", "T2,S3,1,0", "T1,S4,0,1", "T2,S4,0,1"}));
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  const std::vector<FareRow> table = rows(3);
  ASSERT_EQ(table.size(), 5u);
  std::vector<int> tickets;
  for (const FareRow &row : table) tickets.push_back(row.TicketNo);
  EXPECT_EQ(tickets, (std::vector<int>{1, 2, 0, 3, 4}));
  // At S3 the tickets of S1 and S2 pay as before.
  EXPECT_EQ(table[2].Fare(1), plain[2].Fare(1));
  EXPECT_EQ(table[2].Fare(2), plain[2].Fare(2));
  EXPECT_EQ(table[2].Fare(3), 0);
  // S4 is shown with no fare; at S5 ticket 3 is the one issued at S4.
  EXPECT_EQ(table[3].StopName, plain[3].StopName);
  for (int t = 1; t <= 5; ++t) EXPECT_EQ(table[3].Fare(t), 0) << t;
  EXPECT_EQ(table[4].Fare(1), plain[4].Fare(1));
  EXPECT_EQ(table[4].Fare(2), plain[4].Fare(2));
  EXPECT_EQ(table[4].Fare(3), plain[4].Fare(4));
  EXPECT_EQ(table[4].Fare(4), 0);
  // The rides to S4 are not "without a rule": nobody takes them.
  EXPECT_TRUE(run.out.contains(QStringLiteral("left blank on the board): 2\n  routes 1\n"))) << run.out.toStdString();
  EXPECT_TRUE(report().contains(QStringLiteral("\n  3: 駅前 → 緑町車庫, 5 stops, 4 ticket numbers")))
      << report().toStdString();
}

TEST_F(GtfsImportTest, aRuleKeptByOnlySomeTripsOfAPatternDoesNotHold) {
  ASSERT_EQ(importFixture(withRules({"T1,S3,1,0", "T1,S4,0,1"})).code, 0);
  const std::vector<FareRow> table = rows(3);
  ASSERT_EQ(table.size(), 5u);
  std::vector<int> tickets;
  for (const FareRow &row : table) tickets.push_back(row.TicketNo);
  EXPECT_EQ(tickets, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_NE(table[3].Fare(1), 0);
}

}  // namespace
}  // namespace dez4
