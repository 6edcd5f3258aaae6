// Blanks at either end of a stop name or a headsign are the feed's typing,
// not part of the name: "駅前 " is the stop 駅前.
#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "tests/gtfs/gtfs_fixture.h"
#include "tests/gtfs/gtfs_import_run.h"

namespace dez4 {
namespace {

struct Blank {
  const char *name;
  QString text;
};

class GtfsNameBlankTest : public GtfsImportTest, public testing::WithParamInterface<Blank> {};

TEST_P(GtfsNameBlankTest, isRemovedFromStopNamesAndHeadsignsBeforeAnyComparison) {
  const QByteArray blank = GetParam().text.toUtf8();
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  // 駅前 has its reading by name in translations.txt; S1 trails a blank, ST1 leads with one.
  feed[QStringLiteral("stops.txt")].replace("S1,駅前,", "S1,駅前" + blank + ',');
  feed[QStringLiteral("stops.txt")].replace("ST1,駅前,", "ST1," + blank + "駅前,");
  feed[QStringLiteral("stops.txt")].replace("S4,県立病院,", "S4," + blank + "県立病院" + blank + ',');
  feed[QStringLiteral("trips.txt")].replace("T1,緑町車庫,", "T1,緑町車庫" + blank + ',');
  const ImportRun run = importFixture(feed);
  ASSERT_EQ(run.code, 0) << run.err.toStdString();

  const std::vector<FareRow> table = rows(3);
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[0].StopName, QStringLiteral("駅前"));
  EXPECT_EQ(table[3].StopName, QStringLiteral("県立病院"));
  // A trailing ASCII blank would otherwise have gone full-width on the board.
  // Only the fixture's own "中央公園,東口" needs full-width forms.
  EXPECT_TRUE(run.out.contains(QStringLiteral("full-width characters whole): 1\n"))) << run.out.toStdString();
  const QString routes = QString::fromUtf8(read(QStringLiteral("routes.csv")));
  EXPECT_TRUE(routes.contains(QStringLiteral("\n3,R10,0,緑町車庫,5,駅前,緑町車庫,2\n"))) << routes.toStdString();
  const QString readings = QString::fromUtf8(read(QStringLiteral("readings.csv")));
  EXPECT_TRUE(readings.contains(QStringLiteral("\n駅前,えきまえ\n"))) << readings.toStdString();
  EXPECT_EQ(readings.count(QStringLiteral("えきまえ")), 1);
  EXPECT_TRUE(fromCp932(read(QStringLiteral("3tp.csv")))
                  .contains(QStringLiteral("次は、県立病院です。,1,1")));
}

INSTANTIATE_TEST_SUITE_P(Blanks, GtfsNameBlankTest,
                         testing::Values(Blank{"asciiSpace", QStringLiteral(" ")},
                                         Blank{"twoSpacesAndATab", QStringLiteral(" \t ")},
                                         Blank{"ideographicSpace", QString(QChar(0x3000))},
                                         Blank{"noBreakSpace", QString(QChar(0x00A0))}),
                         [](const testing::TestParamInfo<Blank> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dez4
