// The ride's runner without a window: the ride file read from the fare data
// folder, and each mode's source ridden on a recording control panel with
// the clock seam's time fixed by the test.
#include "ride/ride_runner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "platform/system_services.h"
#include "route/fare_file_path.h"
#include "settings/settings.h"
#include "tests/ride/recording_ride_host.h"
#include "tests/support/fake_system.h"

namespace dez4::test {
namespace {

// Three stops with their places, and one trip on every day: 07:00 from the
// first, 07:10 at the second, 07:20 at the last.
RideData threeStops() {
  RideData d;
  d.timeZone = QStringLiteral("Asia/Tokyo");
  d.stops = {{QStringLiteral("A"), QStringLiteral("駅前"), true, 35.000, 139.000},
             {QStringLiteral("B"), QStringLiteral("中町"), true, 35.010, 139.000},
             {QStringLiteral("C"), QStringLiteral("車庫"), true, 35.020, 139.000}};
  RideService every;
  every.id = QStringLiteral("ALL");
  every.weekdays = {true, true, true, true, true, true, true};
  every.start = QDate(2026, 1, 1);
  every.end = QDate(2027, 12, 31);
  d.services = {every};
  d.trips = {{QStringLiteral("便1"),
              QStringLiteral("ALL"),
              {},
              {{-1, 7 * 3600}, {7 * 3600 + 600, 7 * 3600 + 600}, {7 * 3600 + 1200, -1}},
              0,
              {}}};
  return d;
}

class RideRunnerNoWindowTest : public ::testing::Test {
 protected:
  RideRunnerNoWindowTest() {
    host.rows = 3;
    settings.setText(QStringLiteral("FareDataFolder"), dir.path());
    QFile file(withFinalSeparator(dir.path()) + routeNumberText(QStringLiteral("1")) +
               QStringLiteral("ride.csv"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeRideFile(threeStops()));
    file.close();
    EXPECT_TRUE(runner.loadRoute(QStringLiteral("1"))) << runner.message().toStdString();
  }

  qint64 now() const { return rideNowMs(); }

  QTemporaryDir dir;
  FakeSystem system{QDateTime(QDate(2026, 12, 21), QTime(6, 59), QTimeZone("Asia/Tokyo"))};
  Settings settings;
  RecordingRideHost host;
  RideRunner runner{host, settings};
};

// A speed chosen during a trip takes the trip's next departure nearer at
// once: the runner's timer is set again for it.
TEST_F(RideRunnerNoWindowTest, ASpeedChosenDuringATripBringsTheNextDepartureNearer) {
  ASSERT_TRUE(runner.playTrip(QStringLiteral("便1"), 1)) << runner.message().toStdString();
  ASSERT_EQ(runner.mode(), RideRunner::Mode::Trip);
  // The first departure is due at once; the second, ten minutes on, is
  // further than the timer's longest sleep.
  runner.poll();
  ASSERT_EQ(host.stop, 1) << host.calls.join(QLatin1Char('\n')).toStdString();
  system.setNow(currentDateTime().addMSecs(RideDriver::kShortestStopMs));
  runner.poll();
  ASSERT_EQ(runner.wakeAtMs(), now() + 60'000);
  runner.setSpeed(60);
  EXPECT_EQ(runner.wakeAtMs(), now() + 10'000 - RideDriver::kShortestStopMs / 60);
  EXPECT_EQ(runner.tripText(), QStringLiteral("便「便1」 07:00 発  60×"));
}

// A GPS ride that the operator pauses looks at its receiver again every
// second, whatever else is due.
TEST_F(RideRunnerNoWindowTest, APausedGpsRideLooksAgainEverySecond) {
  // Nothing listens on port 1 of the loopback; no fix ever comes.
  ASSERT_TRUE(runner.followGps(QStringLiteral("127.0.0.1:1"))) << runner.message().toStdString();
  ASSERT_EQ(runner.mode(), RideRunner::Mode::Gps);
  runner.pause();
  ASSERT_EQ(runner.driver().state(), RideState::Paused);
  EXPECT_EQ(runner.wakeAtMs(), now() + 1000);
  EXPECT_EQ(runner.tripText(), QStringLiteral("GPS 追従（半径 40 m）"));
  runner.stop();
  EXPECT_EQ(runner.mode(), RideRunner::Mode::None);
  EXPECT_EQ(runner.wakeAtMs(), -1);
  EXPECT_EQ(runner.clockText(), QStringLiteral("--:--:--"));
}

}  // namespace
}  // namespace dez4::test
