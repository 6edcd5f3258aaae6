// The 運行 window following the clock on the real control panel (the clock
// seam's time, moved by the test): a timetable whose calendar has ended, and
// a ride started while a trip is under way.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTextStream>
#include <QTimeZone>

#include "app/panel_ride_host.h"
#include "app/ride_window.h"
#include "ride/ride_runner.h"
#include "tests/app/control_panel_fixture.h"
#include "tests/sound/tape_fakes.h"
#include "tools/dez4_data_commands.h"

namespace dez4::test {
namespace {

QStringList engineLog;

class RideWindowClockTest : public ControlPanelTest {
 protected:
  RideWindowClockTest() : ControlPanelTest(loggingFakeEngines(&engineLog)) {
    engineLog.clear();
    settings.setText(QStringLiteral("BroadcastDataFolder"), dir.path());
    QElapsedTimer timer;
    timer.start();
    while (panel.grpM_Tape()->title() != QStringLiteral("音合使用可") && timer.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  void importSample() {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = runDez4Data({QStringLiteral("import-gtfs"), QStringLiteral(DEZ4_SAMPLES "/gtfs"),
                                  QStringLiteral("--out"), dir.path()},
                                 o, e);
    e.flush();
    ASSERT_EQ(code, 0) << err.toStdString();
  }

  void setTokyoTime(const QDate &day, const QTime &time) {
    system.setNow(QDateTime(day, time, QTimeZone("Asia/Tokyo")));
  }

  void runClock(qint64 forMs, qint64 stepMs = 1000) {
    for (qint64 t = 0; t < forMs; t += stepMs) {
      system.setNow(currentDateTime().addMSecs(stepMs));
      runner.poll();
    }
  }

  QStringList spoken() const {
    QStringList out;
    for (const QString &e : engineLog)
      if (e.startsWith(QStringLiteral("speak:"))) out.append(e.mid(6));
    return out;
  }

  PanelRideHost rideHost{panel.commands(), panel.tapeGroup()};
  RideRunner runner{rideHost, settings};
  RideWindow window{runner};
};

TEST_F(RideWindowClockTest, ATimetableWhoseCalendarHasEndedSaysItHasExpiredWithItsLastDay) {
  importSample();
  // The sample's weekday calendar ends on Friday 31 December 2027.
  struct Case {
    QDate day;
    QTime time;
    bool loop;
    QString message;
  } cases[] = {
      {QDate(2028, 1, 4), QTime(6, 0), false,
       "時刻表の期限が切れています（最後の運行日 2027/12/31）。新しい運行データを取り込んでください。"},
      {QDate(2028, 1, 4), QTime(6, 0), true,
       "時刻表の期限が切れています（最後の運行日 2027/12/31）。新しい運行データを取り込んでください。"},
      // The last day itself, after its last trip: over for today, and no day follows.
      {QDate(2027, 12, 31), QTime(23, 0), false, "本日の運行は終わりました。"},
      {QDate(2027, 12, 31), QTime(23, 0), true,
       "時刻表の期限が切れています（最後の運行日 2027/12/31）。新しい運行データを取り込んでください。"},
      // A day within the calendar, after its last trip.
      {QDate(2026, 12, 21), QTime(23, 0), false, "本日の運行は終わりました。"},
  };
  for (const Case &c : cases) {
    setTokyoTime(c.day, c.time);
    window.showRoute(QStringLiteral("1"));
    window.clockChoice()->setChecked(true);
    EXPECT_FALSE(runner.followClock(c.loop));
    EXPECT_EQ(window.messageLabel()->text().toStdString(), c.message.toStdString())
        << c.day.toString(Qt::ISODate).toStdString() << " loop " << c.loop;
    EXPECT_EQ(runner.driver().state(), RideState::Idle);
  }
}

TEST_F(RideWindowClockTest, StartedDuringATripItJoinsTheTripAtTheStopItHasReached) {
  importSample();
  // Monday 21 December 2026, 07:13:30 in Japan: M1-0700 left its third stop
  // at 07:12 and leaves the fourth at 07:16.
  setTokyoTime(QDate(2026, 12, 21), QTime(7, 13, 30));
  window.showRoute(QStringLiteral("1"));
  ASSERT_TRUE(runner.followClock(false)) << runner.message().toStdString();
  runClock(1000);
  EXPECT_EQ(runner.driver().state(), RideState::Running) << runner.message().toStdString();
  EXPECT_TRUE(runner.tripText().contains(QStringLiteral("M1-0700"))) << runner.tripText().toStdString();
  EXPECT_EQ(route().CurrentStop, 3);
  // The opening line, then the stop the bus heads for: the stops it passed
  // before the ride began are not announced one by one.
  EXPECT_EQ(spoken(), (QStringList{QStringLiteral("ご乗車ありがとうございます。このバスは、山手台行きです。"),
                                   QStringLiteral("次は、鷺沼です。")}))
      << spoken().join(u'|').toStdString();
  // 07:16: on to the fifth stop, and at 07:24 the trip ends; M1-0900 is next.
  runClock(3 * 60'000);
  EXPECT_EQ(route().CurrentStop, 4);
  runClock(8 * 60'000);
  EXPECT_EQ(route().CurrentStop, 5);
  EXPECT_TRUE(window.messageLabel()->text().contains(QStringLiteral("次の発車 09:04")))
      << window.messageLabel()->text().toStdString();
}

}  // namespace
}  // namespace dez4::test
