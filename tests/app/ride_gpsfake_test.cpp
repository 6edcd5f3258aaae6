// The GPS ride against the real gpsd: gpsfake replays an NMEA log that the
// test writes from the route's stops (a stop passed without coming close,
// two stops 30 m apart, a gap without a fix, a jump of kilometres) and the
// board steps through every stop once, in order. gpsd listens on loopback
// only; the replay is bounded in time. Skipped, saying why, where gpsfake
// cannot run.
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <cmath>

#include "app/panel_ride_host.h"
#include "gtfs/ride_file.h"
#include "ride/ride_runner.h"
#include "tests/app/control_panel_fixture.h"
#include "tests/support/sound_test_files.h"
#include "tests/sound/tape_fakes.h"

namespace dez4::test {
namespace {

constexpr double kMetresPerDegree = 6371008.8 * 3.14159265358979323846 / 180.0;
constexpr double kBaseLat = 35.0, kBaseLon = 139.0;
constexpr int kReplayLimitMs = 60'000;

struct Place {
  double lat;
  double lon;
};

Place at(double north, double east = 0) {
  return {kBaseLat + north / kMetresPerDegree,
          kBaseLon + east / (kMetresPerDegree * std::cos(kBaseLat * 3.14159265358979323846 / 180.0))};
}

QByteArray withChecksum(const QByteArray &body) {
  unsigned char sum = 0;
  for (const char c : body) sum ^= static_cast<unsigned char>(c);
  return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

QByteArray nmeaAngle(double degrees, int width) {
  const double a = std::fabs(degrees);
  const int whole = int(a);
  const double minutes = (a - whole) * 60;
  return QByteArray::number(whole).rightJustified(width, '0') +
         QByteArray::number(minutes, 'f', 5).rightJustified(8, '0');
}

// One second of the receiver: a GGA and an RMC sentence, with a fix or without.
QByteArray epoch(int second, const Place *p) {
  const QByteArray time = QStringLiteral("%1%2%3.00")
                              .arg(10 + second / 3600, 2, 10, QLatin1Char('0'))
                              .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(second % 60, 2, 10, QLatin1Char('0'))
                              .toLatin1();
  if (!p)
    return withChecksum("GPGGA," + time + ",,,,,0,00,99.9,,M,,M,,") +
           withChecksum("GPRMC," + time + ",V,,,,,,,211226,,,N");
  const QByteArray lat = nmeaAngle(p->lat, 2) + ",N", lon = nmeaAngle(p->lon, 3) + ",E";
  return withChecksum("GPGGA," + time + ',' + lat + ',' + lon + ",1,08,0.9,10.0,M,39.0,M,,") +
         withChecksum("GPRMC," + time + ",A," + lat + ',' + lon + ",020.0,000.0,211226,,,A");
}

QStringList engineLog;

class RideGpsfakeTest : public ControlPanelTest {
 protected:
  explicit RideGpsfakeTest(mdlM_Tape::EngineFactory speechEngine = {})
      : ControlPanelTest(std::move(speechEngine)) {}

  // Writes route 6 and a drive along it, replays the drive through gpsfake
  // and follows it; the rows the board came to, in order, and whether the
  // ride reached its end.
  void replayDrive(QList<int> &rows, RideState &end);
  // Steps the board made while a pre-announcement sound was sounding.
  int stepsWhileChiming = 0;

  static quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
  }
  // A terminated gpsfake ends the gpsd it started; a killed one would leave it.
  static void endReplay(QProcess &replay) {
    replay.terminate();
    if (!replay.waitForFinished(5000)) {
      replay.kill();
      replay.waitForFinished(2000);
    }
  }
  static bool portOpen(quint16 port) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    return s.waitForConnected(200);
  }
};

void RideGpsfakeTest::replayDrive(QList<int> &rows, RideState &end) {
  const QString gpsfake = QStandardPaths::findExecutable(QStringLiteral("gpsfake"));
  if (gpsfake.isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("gpsd"), {"/usr/sbin", "/sbin"}).isEmpty())
    GTEST_SKIP() << "gpsfake or gpsd is not installed (apt-get install gpsd gpsd-clients)";

  // Stop C lies 80 m off the road (passed without coming close); D and E are
  // 30 m apart, closer than twice the radius.
  const std::vector<Place> stops = {at(0), at(300), at(600, 80), at(900), at(930), at(1200)};
  writeNumberedRoute(QStringLiteral("6.hy3"), int(stops.size()));
  RideData ride;
  for (std::size_t i = 0; i < stops.size(); ++i)
    ride.stops.push_back({QStringLiteral("S%1").arg(i + 1), QStringLiteral("停留所%1").arg(i + 1), true,
                          stops[i].lat, stops[i].lon});
  QFile rideFile(dir.filePath(QStringLiteral("6ride.csv")));
  ASSERT_TRUE(rideFile.open(QIODevice::WriteOnly));
  rideFile.write(writeRideFile(ride));
  rideFile.close();

  // The drive north at 10 m a second, waiting at A and B, without a fix from
  // 450 m to 650 m, one wild fix 5 km away at 1050 m.
  QByteArray log;
  int second = 0;
  const auto fix = [&](const Place &p) { log += epoch(second++, &p); };
  for (int i = 0; i < 5; ++i) fix(at(0));
  for (double m = 10; m <= 1250; m += 10) {
    if (m == 300)
      for (int i = 0; i < 5; ++i) fix(at(300));
    if (m > 450 && m < 650) {
      log += epoch(second++, nullptr);
      continue;
    }
    if (m == 1050) fix(at(6050));
    fix(at(m));
  }
  // The bus stands at the terminus for a while, as a real one does: on a
  // heavily loaded machine the replay has been seen to stop short of the
  // end of the ride, so the end does not rest on the log's very last fix.
  for (int i = 0; i < 30; ++i) fix(at(1250));
  QFile logFile(dir.filePath(QStringLiteral("drive.nmea")));
  ASSERT_TRUE(logFile.open(QIODevice::WriteOnly));
  logFile.write(log);
  logFile.close();

  const quint16 port = freePort();
  QProcess replay;
  replay.setProcessChannelMode(QProcess::MergedChannels);
  replay.start(gpsfake,
               {QStringLiteral("-1"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("0.01"),
                QStringLiteral("-P"), QString::number(port), logFile.fileName()});
  if (!replay.waitForStarted(5000))
    GTEST_SKIP() << "gpsfake cannot be started: " << replay.errorString().toStdString();
  QElapsedTimer clock;
  clock.start();
  while (!portOpen(port) && replay.state() == QProcess::Running && clock.elapsed() < 10'000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!portOpen(port)) {
    endReplay(replay);
    GTEST_SKIP() << "gpsfake could not run gpsd here: " << replay.readAll().toStdString();
  }

  PanelRideHost rideHost(panel.commands(), panel.tapeGroup());
  RideRunner runner(rideHost, settings);
  ASSERT_TRUE(runner.loadRoute(QStringLiteral("6"))) << runner.message().toStdString();
  ASSERT_TRUE(runner.followGps(QStringLiteral("127.0.0.1:%1").arg(port))) << runner.message().toStdString();
  rows = {route().CurrentStop + 1};
  QObject::connect(&runner, &RideRunner::stepped, [this, &rows](int row) {
    rows << row;
    if (mdlSndAPI::isPlaying(QStringLiteral("S3"))) ++stepsWhileChiming;
  });
  // The replay runs in real time: so does the clock seam the ride reads.
  const QDateTime began = currentDateTime();
  const qint64 beganMs = clock.elapsed();
  const auto followRealTime = [&] { system.setNow(began.addMSecs(clock.elapsed() - beganMs)); };
  while (runner.driver().state() != RideState::Finished && clock.elapsed() < kReplayLimitMs &&
         replay.state() == QProcess::Running) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    followRealTime();
  }
  end = runner.driver().state();
  // The last line comes once its chime has ended and the ride has looked.
  QElapsedTimer chime, quiet;
  chime.start();
  quiet.start();
  while (quiet.elapsed() < 300 && chime.elapsed() < 5000) {
    if (mdlSndAPI::isPlaying(QStringLiteral("S3"))) quiet.restart();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    followRealTime();
  }
  runner.stop();
  endReplay(replay);
}

TEST_F(RideGpsfakeTest, AReplayStepsTheBoardThroughEveryStopOnceInOrder) {
  QList<int> rows;
  RideState end = RideState::Idle;
  replayDrive(rows, end);
  if (IsSkipped() || HasFatalFailure()) return;
  EXPECT_EQ(rows, QList<int>({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(end, RideState::Finished);
  EXPECT_TRUE(messages.empty());
}

// The same drive with announcements, each after a synchronous
// pre-announcement chime of 1.5 s: the program is never held by the chime, so
// the fixes that come while it sounds are followed as they come.
class RideGpsfakeVoiceTest : public RideGpsfakeTest {
 protected:
  RideGpsfakeVoiceTest() : RideGpsfakeTest(loggingFakeEngines(&engineLog)) { engineLog.clear(); }
};

TEST_F(RideGpsfakeVoiceTest, AReplayWithSynchronousChimesStepsEveryStopOnceInOrder) {
  settings.setText(QStringLiteral("BroadcastDataFolder"), dir.path());
  QFile tape(dir.filePath(QStringLiteral("6tp.csv")));
  ASSERT_TRUE(tape.open(QIODevice::WriteOnly));
  tape.write(QStringLiteral("このバスは停留所6行きです。,0,0\n"
                            "次は停留所2です。,1,0\n次は停留所3です。,1,0\n次は停留所4です。,1,0\n"
                            "次は停留所5です。,1,0\n次は終点、停留所6です。,1,0\n"
                            "ご乗車ありがとうございました。,0,0\n")
                 .toUtf8());
  tape.close();
  QFile chime(dir.filePath(QStringLiteral("chime.wav")));
  ASSERT_TRUE(chime.open(QIODevice::WriteOnly));
  chime.write(sineWav(660, 1.5));
  chime.close();
  settings.setText(QStringLiteral("PreBroadcastSound"), chime.fileName());
  settings.setSelected(QStringLiteral("PreBroadcastAlways"), true);
  settings.setSelected(QStringLiteral("PreBroadcastSync"), true);
  QElapsedTimer engine;
  engine.start();
  while (panel.grpM_Tape()->title() != QStringLiteral("音合使用可") && engine.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  QList<int> rows;
  RideState end = RideState::Idle;
  replayDrive(rows, end);
  if (IsSkipped() || HasFatalFailure()) return;
  EXPECT_EQ(rows, QList<int>({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(end, RideState::Finished);
  EXPECT_TRUE(messages.empty());
  QStringList spoken;
  for (const QString &e : engineLog)
    if (e.startsWith(QStringLiteral("speak:"))) spoken << e.mid(6);
  EXPECT_TRUE(spoken.contains(QStringLiteral("次は終点、停留所6です。")))
      << engineLog.join(QLatin1Char('|')).toStdString();
  // A held program would have stepped the board only once each chime had ended.
  EXPECT_GT(stepsWhileChiming, 0);
}

}  // namespace
}  // namespace dez4::test
