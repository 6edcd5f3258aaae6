// The GPS ride's announcements against the real gpsd: gpsfake replays a
// drive at 10 m a fix (1 Hz in the log) along four stops 500 m apart, and
// the place of the bus is written down at every step of the board and every
// line spoken. 「次は」 comes 30 m past the stop left, the approach line
// 200 m before the stop ahead when it is turned on (±15 m), and every stop
// is stepped once, in order, within 2 s of leaving its radius. gpsd listens
// on loopback only; the replay is bounded in time. Skipped, saying why,
// where gpsfake cannot run.
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <cmath>
#include <iostream>

#include "app/panel_ride_host.h"
#include "ride/gps_ride.h"
#include "ride/ride_runner.h"
#include "gtfs/ride_file.h"
#include "settings/own_setting_keys.h"
#include "tests/app/control_panel_fixture.h"
#include "tests/app/nmea_log.h"
#include "tests/sound/tape_fakes.h"

namespace dez4::test {
namespace {

constexpr int kReplayLimitMs = 60'000;
// gpsfake sends a sentence every kCycle seconds, two a fix: the drive's
// seconds pass kPace times as fast, and so does the clock seam the ride
// reads (the shortest stop, the gap without a fix are the drive's times).
constexpr double kCycle = 0.025;
constexpr double kPace = 1 / (2 * kCycle);
constexpr double kStopSpacing = 500;
constexpr int kStops = 4;

// What was heard, and where the bus was when it was.
struct Heard {
  QString text;
  double north;
};
std::function<void(const QString &)> onSpeak;
QStringList engineLog;

class PlacedEngine : public FakeSpeechEngine {
 public:
  bool speak(const QString &text) override {
    if (onSpeak) onSpeak(text);
    return FakeSpeechEngine::speak(text);
  }
};

class RideGpsfakeAnnounceTest : public ControlPanelTest, public ::testing::WithParamInterface<bool> {
 protected:
  RideGpsfakeAnnounceTest()
      : ControlPanelTest([] {
          auto engine = std::make_unique<PlacedEngine>();
          engine->log = &engineLog;
          return std::unique_ptr<SpeechEngine>(std::move(engine));
        }) {
    engineLog.clear();
  }
  ~RideGpsfakeAnnounceTest() override { onSpeak = {}; }

  static quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
  }
  static bool portOpen(quint16 port) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    return s.waitForConnected(200);
  }
  static void endReplay(QProcess &replay) {
    replay.terminate();
    if (!replay.waitForFinished(5000)) {
      replay.kill();
      replay.waitForFinished(2000);
    }
  }

  std::vector<Heard> heard;
  std::vector<std::pair<int, double>> steps;  // row, metres north
  RideState end = RideState::Idle;

  void replay();
  double heardAt(const QString &text) const {
    for (const Heard &h : heard)
      if (h.text == text) return h.north;
    return -1e9;
  }
};

void RideGpsfakeAnnounceTest::replay() {
  const QString gpsfake = QStandardPaths::findExecutable(QStringLiteral("gpsfake"));
  if (gpsfake.isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("gpsd"), {"/usr/sbin", "/sbin"}).isEmpty())
    GTEST_SKIP() << "gpsfake or gpsd is not installed (apt-get install gpsd gpsd-clients)";

  writeNumberedRoute(QStringLiteral("7.hy3"), kStops);
  RideData ride;
  for (int i = 0; i < kStops; ++i) {
    const nmea::Place p = nmea::at(i * kStopSpacing);
    ride.stops.push_back(
        {QStringLiteral("S%1").arg(i + 1), QStringLiteral("停留所%1").arg(i + 1), true, p.lat, p.lon});
  }
  QFile rideFile(dir.filePath(QStringLiteral("7ride.csv")));
  ASSERT_TRUE(rideFile.open(QIODevice::WriteOnly));
  rideFile.write(writeRideFile(ride));
  rideFile.close();

  settings.setText(QStringLiteral("BroadcastDataFolder"), dir.path());
  QString tapeText = QStringLiteral("このバスは停留所4行きです。,0,0\n");
  for (int n = 2; n <= kStops; ++n)
    tapeText += QStringLiteral("次は停留所%1です。,1,0\nまもなく停留所%1です。,2,0\n").arg(n);
  tapeText += QStringLiteral("ご乗車ありがとうございました。,0,0\n");
  QFile tape(dir.filePath(QStringLiteral("7tp.csv")));
  ASSERT_TRUE(tape.open(QIODevice::WriteOnly));
  tape.write(tapeText.toUtf8());
  tape.close();
  settings.own().setValue(own::kRideApproachOn, GetParam());
  QElapsedTimer engine;
  engine.start();
  while (panel.grpM_Tape()->title() != QStringLiteral("音合使用可") && engine.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  // North at 10 m a fix, 5 m off the round figures so that no fix lies on a
  // point; standing a while at every stop.
  QByteArray log;
  int second = 0;
  const auto fix = [&](double north) { log += nmea::epoch(second++, nmea::at(north)); };
  // The bus stands at the first stop while the route is set and the opening heard.
  for (int i = 0; i < 60; ++i) fix(0);
  for (double m = 5; m <= (kStops - 1) * kStopSpacing; m += 10) {
    fix(m);
    if (std::fmod(m + 5, kStopSpacing) == 0)
      for (int i = 0; i < 5; ++i) fix(m + 5);
  }
  for (int i = 0; i < 20; ++i) fix((kStops - 1) * kStopSpacing);
  QFile logFile(dir.filePath(QStringLiteral("drive.nmea")));
  ASSERT_TRUE(logFile.open(QIODevice::WriteOnly));
  logFile.write(log);
  logFile.close();

  const quint16 port = freePort();
  QProcess gps;
  gps.setProcessChannelMode(QProcess::MergedChannels);
  gps.start(gpsfake,
            {QStringLiteral("-1"), QStringLiteral("-q"), QStringLiteral("-c"), QString::number(kCycle),
             QStringLiteral("-P"), QString::number(port), logFile.fileName()});
  if (!gps.waitForStarted(5000))
    GTEST_SKIP() << "gpsfake cannot be started: " << gps.errorString().toStdString();
  QElapsedTimer clock;
  clock.start();
  while (!portOpen(port) && gps.state() == QProcess::Running && clock.elapsed() < 10'000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!portOpen(port)) {
    endReplay(gps);
    GTEST_SKIP() << "gpsfake could not run gpsd here: " << gps.readAll().toStdString();
  }

  PanelRideHost host(panel.commands(), panel.tapeGroup());
  RideRunner runner(host, settings);
  ASSERT_TRUE(runner.loadRoute(QStringLiteral("7"))) << runner.message().toStdString();
  ASSERT_TRUE(runner.followGps(QStringLiteral("127.0.0.1:%1").arg(port))) << runner.message().toStdString();
  const auto where = [&runner] {
    const GpsRide *ride = runner.gpsRide();
    return ride && ride->lastPosition() ? nmea::northOf(ride->lastPosition()->latitude) : -1e9;
  };
  onSpeak = [&](const QString &text) { heard.push_back({text, where()}); };
  QObject::connect(&runner, &RideRunner::stepped, [&](int row) { steps.emplace_back(row, where()); });
  const QDateTime began = currentDateTime();
  const qint64 beganMs = clock.elapsed();
  while (runner.driver().state() != RideState::Finished && clock.elapsed() < kReplayLimitMs &&
         gps.state() == QProcess::Running) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    system.setNow(began.addMSecs(qint64((clock.elapsed() - beganMs) * kPace)));
  }
  end = runner.driver().state();
  runner.stop();
  onSpeak = {};
  endReplay(gps);
}

TEST_P(RideGpsfakeAnnounceTest, NextStopLinesComePastTheStopAndApproachLinesBeforeTheNext) {
  replay();
  if (IsSkipped() || HasFatalFailure()) return;
  const bool approach = GetParam();
  EXPECT_EQ(end, RideState::Finished);
  std::vector<int> rows;
  for (const auto &[row, north] : steps) rows.push_back(row);
  EXPECT_EQ(rows, std::vector<int>({2, 3, 4}));
  QString what;
  for (const Heard &h : heard) what += QStringLiteral("%1 at %2 m; ").arg(h.text).arg(h.north);
  for (int stop = 0; stop + 1 < kStops && stop < int(steps.size()); ++stop) {
    const double left = stop * kStopSpacing;
    // The fixes lie 5 m off the round figures: the radius of 40 m is left at the fix 45 m past.
    const double radiusLeft = left + 45;
    EXPECT_LE(std::fabs(steps[size_t(stop)].second - radiusLeft), 20.0)
        << "row " << stop + 2 << " stepped more than 2 s (20 m) from leaving the radius";
    const QString next = QStringLiteral("次は停留所%1です。").arg(stop + 2);
    EXPECT_NEAR(heardAt(next), left + 30, 15.0) << what.toStdString();
    // At the radius of 40 m, 30 m past comes before the radius is left.
    EXPECT_LT(heardAt(next), radiusLeft) << what.toStdString();
    const QString near = QStringLiteral("まもなく停留所%1です。").arg(stop + 2);
    if (approach)
      EXPECT_NEAR(heardAt(near), left + kStopSpacing - 200, 15.0) << what.toStdString();
    else
      EXPECT_EQ(heardAt(near), -1e9) << what.toStdString();
  }
  EXPECT_NE(heardAt(QStringLiteral("ご乗車ありがとうございました。")), -1e9) << what.toStdString();
  EXPECT_TRUE(messages.empty());
  if (qEnvironmentVariableIsSet("DEZ4_SHOW_PLACES")) std::cout << what.toStdString() << '\n';
}

INSTANTIATE_TEST_SUITE_P(ApproachLine, RideGpsfakeAnnounceTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? std::string("On") : std::string("Off");
                         });

}  // namespace
}  // namespace dez4::test
