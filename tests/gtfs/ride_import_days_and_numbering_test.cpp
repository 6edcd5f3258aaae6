// What the ride file keeps of a trip's days and of its own stop numbering.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextStream>

#include "gtfs/ride_file.h"
#include "tests/gtfs/gtfs_fixture.h"
#include "tools/dez4_data_commands.h"

namespace dez4 {
namespace {

class RideImportDaysTest : public testing::Test {
 protected:
  QTemporaryDir dir;

  RideFileResult importAndRead(const QMap<QString, QByteArray> &feed, int route) {
    EXPECT_TRUE(writeGtfsFolder(dir.filePath(QStringLiteral("feed")), feed));
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = runDez4Data({QStringLiteral("import-gtfs"), dir.filePath(QStringLiteral("feed")),
                                  QStringLiteral("--out"), dir.filePath(QStringLiteral("out"))},
                                 o, e);
    e.flush();
    EXPECT_EQ(code, 0) << err.toStdString();
    return readRideFile(dir.filePath(QStringLiteral("out/") + rideFileName(route)));
  }
};

// A calendar.txt period runs from its first day to its last, both included.
TEST_F(RideImportDaysTest, ThePeriodOfCalendarTxtRunsOnItsFirstAndLastDays) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  feed[QStringLiteral("calendar.txt")] =
      "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
      "WD,1,1,1,1,1,0,0,20261201,20261225\n";
  const RideFileResult r = importAndRead(feed, 3);
  ASSERT_TRUE(r.ok()) << r.line << ": " << r.problem.toStdString();
  const RideService *wd = r.data.service(QStringLiteral("WD"));
  ASSERT_TRUE(wd);
  const struct {
    QDate day;
    bool runs;
  } days[] = {
      {QDate(2026, 11, 30), false},  // the Monday before
      {QDate(2026, 12, 1), true},    // the first day, a Tuesday
      {QDate(2026, 12, 24), true},
      {QDate(2026, 12, 25), true},   // the last day, a Friday
      {QDate(2026, 12, 28), false},  // the Monday after
  };
  for (const auto &d : days) EXPECT_EQ(wd->runsOn(d.day), d.runs) << d.day.toString(Qt::ISODate).toStdString();
}

// T2 numbers its stops as the route does (10, 20, ...) except the middle
// one: its own numbers are kept, all of them.
TEST_F(RideImportDaysTest, ATripsOwnNumberingIsKeptWhenItDiffersOnlyAtAMiddleStop) {
  QMap<QString, QByteArray> feed = gtfsFixtureFeed();
  QByteArray &times = feed[QStringLiteral("stop_times.txt")];
  ASSERT_TRUE(times.contains("T2,08:15:00,08:15:00,S3,30\n"));
  times.replace("T2,08:15:00,08:15:00,S3,30\n", "T2,08:15:00,08:15:00,S3,31\n");
  const RideFileResult r = importAndRead(feed, 3);
  ASSERT_TRUE(r.ok()) << r.line << ": " << r.problem.toStdString();
  const RideTrip *t1 = r.data.trip(QStringLiteral("T1")), *t2 = r.data.trip(QStringLiteral("T2"));
  ASSERT_TRUE(t1 && t2);
  const int route[] = {10, 20, 30, 40, 50}, own[] = {10, 20, 31, 40, 50};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(r.data.stopSequence(*t1, i), route[i]) << i;
    EXPECT_EQ(r.data.stopSequence(*t2, i), own[i]) << i;
  }
}

}  // namespace
}  // namespace dez4
