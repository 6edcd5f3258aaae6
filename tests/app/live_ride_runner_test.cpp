// The live ride in the program: the sample feed imported, a GTFS-Realtime
// feed served on loopback, the ride started from the command line's options
// on the real control panel, and the 運行 window showing what goes wrong.
// The clock is the clock seam's (moved by the test): no test waits out the
// two minutes after which data counts as old.
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextStream>

#include "app/panel_ride_host.h"
#include "app/ride_from_option.h"
#include "app/ride_option.h"
#include "app/ride_window.h"
#include "platform/cp932.h"
#include "ride/live_settings.h"
#include "ride/realtime_poller.h"
#include "settings/own_setting_keys.h"
#include "sound/broadcast_data.h"
#include "tests/app/control_panel_fixture.h"
#include "tests/ride/loopback_http_server.h"
#include "tests/ride/realtime_feed_builder.h"
#include "tests/ride/wake_up_counter.h"
#include "tests/sound/tape_fakes.h"
#include "tools/dez4_data_commands.h"

namespace dez4::test {
namespace {

using V = realtime::VehiclePosition;

QStringList engineLog;

Answer protobuf(const QByteArray &body, const QByteArray &extra = {}) {
  return {"HTTP/1.1 200 OK\r\nContent-Type: application/x-protobuf\r\nContent-Length: " +
              QByteArray::number(body.size()) + extra,
          body};
}

class LiveRideRunnerTest : public ControlPanelTest {
 protected:
  LiveRideRunnerTest() : ControlPanelTest(loggingFakeEngines(&engineLog)) {
    engineLog.clear();
    settings.setText(QStringLiteral("BroadcastDataFolder"), dir.path());
    QElapsedTimer timer;
    timer.start();
    while (panel.grpM_Tape()->title() != QStringLiteral("音合使用可") && timer.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Monday 21 December 2026, 07:00.
    system.setNow(QDateTime(QDate(2026, 12, 21), QTime(7, 0)));
    QObject::connect(&runner, &RideRunner::stepped, [this](int row) { rows << row; });
    server.answer = [this](const QByteArray &) { return served; };
    qunsetenv(kFeedKeyVariable);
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

  QString url() const { return server.url().toString(); }

  // Starts the ride as `dez4 --ride 1 --live URL ARGS...` does.
  void startFromCommandLine(const QStringList &more) {
    QStringList args{QStringLiteral("--ride"), QStringLiteral("1"), QStringLiteral("--live"), url()};
    args << more;
    const RideOption option = takeRideOption(args);
    ASSERT_TRUE(option.usageError.isEmpty()) << option.usageError.toStdString();
    ASSERT_EQ(option.source, RideOption::Source::Live);
    ASSERT_TRUE(runner.loadRoute(option.route)) << runner.message().toStdString();
    ASSERT_TRUE(startRideFromOption(runner, option)) << runner.message().toStdString();
    ASSERT_NE(runner.livePoller(), nullptr);
  }

  // One poll: the clock moves on by a poll's time, the feed is fetched and
  // decoded (waited for at most 5 s), and the runner does what is due.
  void pollOnce(qint64 stepMs = 15'000) {
    system.setNow(currentDateTime().addMSecs(stepMs));
    runner.poll();
    RealtimePoller &poller = *runner.livePoller();
    int answers = 0;
    const auto count = [&answers] { ++answers; };
    const QMetaObject::Connection c[] = {QObject::connect(&poller, &RealtimePoller::feedDecoded, count),
                                         QObject::connect(&poller, &RealtimePoller::failed, count),
                                         QObject::connect(&poller, &RealtimePoller::unchanged, count)};
    QElapsedTimer t;
    t.start();
    while (poller.busy() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    poller.pollNow();
    while (answers == 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (const auto &connection : c) QObject::disconnect(connection);
    ASSERT_GT(answers, 0) << "no answer within 5 s";
  }

  // The feed now: vehicle 101 on the 07:00 trip at the given stop.
  QByteArray feedAt(int stop, V::VehicleStopStatus status, qint64 ageMs = 0) {
    FeedBuilder b(quint64((currentDateTime().toMSecsSinceEpoch() - ageMs) / 1000));
    b.vehicle("101", "M1-0700", "S" + std::to_string(stop + 1), stop + 1, status);
    b.vehicle("202", "M1-0900", "S1", 1, V::STOPPED_AT);
    b.vehicle("303", "M1-0730", "S6", 1, V::STOPPED_AT);  // the other way: another route
    return b.bytes();
  }
  void serve(int stop, V::VehicleStopStatus status) { served = protobuf(feedAt(stop, status)); }

  QStringList spoken() const {
    QStringList out;
    for (const QString &e : engineLog)
      if (e.startsWith(QStringLiteral("speak:"))) out.append(e.mid(6));
    return out;
  }
  // The texts as the program reads them (a line may carry an English field);
  // the approach lines (link flag 2) only when asked for.
  QStringList tapeLines(bool approachLines = false) const {
    QStringList lines;
    for (const BroadcastEntry &entry : readBroadcastFile(dir.filePath(QStringLiteral("1tp.csv"))).entries)
      if (approachLines || entry.LinkFlag != kApproachLinkFlag) lines << entry.Text;
    return lines;
  }

  // Every 15 s for the whole trip: standing, leaving, approaching, with the
  // same position seen again while nothing changes.
  void driveRecordedTrip() {
    for (int stop = 0; stop < 6; ++stop) {
      if (stop > 0) serve(stop, V::INCOMING_AT), pollOnce();
      serve(stop, V::STOPPED_AT);
      pollOnce();
      pollOnce();
      // Standing at a stop, the board shows that stop.
      ASSERT_EQ(route().CurrentStop, stop) << runner.message().toStdString();
      if (stop < 5) {
        serve(stop + 1, V::IN_TRANSIT_TO);
        pollOnce();
        pollOnce();
      }
    }
  }

  LoopbackServer server;
  Answer served;
  PanelRideHost rideHost{panel.commands(), panel.tapeGroup()};
  RideRunner runner{rideHost, settings};
  QList<int> rows;
};

TEST_F(LiveRideRunnerTest,
       ARecordedTripServedOnLoopbackStepsTheBoardThroughEveryStopOnceWithItsAnnouncements) {
  importSample();
  serve(0, V::STOPPED_AT);
  startFromCommandLine(
      {QStringLiteral("--vehicle"), QStringLiteral("101"), QStringLiteral("--poll"), QStringLiteral("15")});
  EXPECT_EQ(runner.livePoller()->pollSeconds(), 15);
  EXPECT_EQ(runner.mode(), RideRunner::Mode::Live);
  driveRecordedTrip();
  if (HasFatalFailure()) return;
  EXPECT_EQ(rows, QList<int>({2, 3, 4, 5, 6}));
  EXPECT_EQ(runner.driver().state(), RideState::Finished);
  // The opening line, one a stop, the closing line at the terminus; the
  // approach lines are off.
  const QStringList expected = tapeLines();
  EXPECT_EQ(tapeLines(true).size(), expected.size() + 5);
  EXPECT_GE(expected.size(), 6);
  EXPECT_EQ(spoken(), expected);
  EXPECT_EQ(runner.message(), QStringLiteral("終点に着きました。"));
  EXPECT_TRUE(messages.empty());
  // The bus has arrived: the feed is not asked any more.
  EXPECT_FALSE(runner.livePoller()->running());
}

// With approach lines on, INCOMING_AT for the stop ahead speaks its
// 「まもなく」 line: every line of the imported route is heard, in order.
TEST_F(LiveRideRunnerTest, WithApproachLinesOnIncomingAtSpeaksEachStopsApproachLine) {
  importSample();
  settings.own().setValue(own::kRideApproachOn, true);
  serve(0, V::STOPPED_AT);
  startFromCommandLine({QStringLiteral("--vehicle"), QStringLiteral("101")});
  driveRecordedTrip();
  if (HasFatalFailure()) return;
  EXPECT_EQ(runner.driver().state(), RideState::Finished);
  EXPECT_EQ(spoken(), tapeLines(true));
}

// Each hostile answer leaves the ride running with the reason in the 運行
// window; data two minutes old pauses it; a good snapshot resumes it.
TEST_F(LiveRideRunnerTest, HostileFeedsShowTheirReasonInTheWindowAndFreshDataResumes) {
  importSample();
  RideWindow window(runner);
  serve(0, V::STOPPED_AT);
  startFromCommandLine({QStringLiteral("--trip"), QStringLiteral("M1-0700")});
  pollOnce();
  ASSERT_EQ(runner.driver().state(), RideState::Running) << runner.message().toStdString();
  runner.livePoller()->setTimeoutMs(300);

  const QByteArray html = "<html><body>503 Service Unavailable</body></html>";
  struct Case {
    const char *name;
    std::function<Answer()> answer;
    bool pausesAtOnce;
    QString shown;  // in the window while the answer lasts
  } cases[] = {
      {"HTML body",
       [&] {
         return Answer{"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                           QByteArray::number(html.size()),
                       html};
       },
       false, QStringLiteral("GTFS-Realtime の形式ではありません")},
      {"20 MiB body", [] { return protobuf(QByteArray(20 * 1024 * 1024, '\x0a')); }, false,
       QStringLiteral("大きすぎます")},
      {"silent server",
       [] {
         return Answer{{}, {}, true};
       },
       false, QStringLiteral("終わりませんでした")},
      {"304",
       [] {
         return Answer{"HTTP/1.1 304 Not Modified", {}};
       },
       false, QStringLiteral("届いていません")},
      {"3 minutes old", [this] { return protobuf(feedAt(0, V::STOPPED_AT, 3 * 60'000)); }, true,
       QStringLiteral("更新されていません")},
      {"vehicle gone",
       [this] {
         FeedBuilder b(quint64(currentDateTime().toMSecsSinceEpoch() / 1000));
         b.vehicle("202", "M1-0730", "S6", 1, V::STOPPED_AT);
         return protobuf(b.bytes());
       },
       true, QStringLiteral("便 M1-0700 が運行情報にありません")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    served = c.answer();
    pollOnce();
    if (!c.pausesAtOnce) {
      EXPECT_EQ(runner.driver().state(), RideState::Running);
      // A failed fetch is shown at once, before it pauses the ride.
      if (c.shown != QStringLiteral("届いていません")) {
        EXPECT_TRUE(window.messageLabel()->text().contains(c.shown))
            << window.messageLabel()->text().toStdString();
      }
      // Two minutes of the same: the ride pauses with the reason.
      for (int i = 0; i < 8; ++i) pollOnce();
    }
    EXPECT_EQ(runner.driver().state(), RideState::Paused);
    EXPECT_TRUE(window.messageLabel()->text().contains(c.shown))
        << window.messageLabel()->text().toStdString();
    if (c.shown != QStringLiteral("届いていません") && !c.pausesAtOnce) {
      EXPECT_TRUE(window.messageLabel()->text().contains(QStringLiteral("127.0.0.1")))
          << window.messageLabel()->text().toStdString();
    }
    // The bus went on meanwhile: fresh data resumes and the board catches up.
    serve(1, V::IN_TRANSIT_TO);
    pollOnce();
    EXPECT_EQ(runner.driver().state(), RideState::Running) << window.messageLabel()->text().toStdString();
    EXPECT_TRUE(window.messageLabel()->text().isEmpty()) << window.messageLabel()->text().toStdString();
    EXPECT_EQ(route().CurrentStop, 1);
  }
  EXPECT_TRUE(messages.empty());
  // The panel still works by hand.
  runner.stop();
  click(panel.Command2(1));
  EXPECT_EQ(route().CurrentStop, 2);
}

// The runner's timer wakes the ride when something is due. Paused, for
// whatever reason, nothing is: the feed's poller brings fresh data on its
// own timer. A timer armed at once (a due time already past) is the mark
// of a ride that keeps waking with nothing to do.
TEST_F(LiveRideRunnerTest, APausedLiveRideLeavesTheEventLoopIdle) {
  importSample();
  serve(0, V::STOPPED_AT);
  startFromCommandLine({QStringLiteral("--trip"), QStringLiteral("M1-0700")});
  pollOnce();
  ASSERT_EQ(runner.driver().state(), RideState::Running) << runner.message().toStdString();
  WakeUpCounter counter;
  counter.counts = [](QObject *o) {
    const auto *t = qobject_cast<QTimer *>(o);
    return t && t->interval() == 0;
  };
  const struct {
    const char *why;
    std::function<void()> pause;
  } cases[] = {
      {"data three minutes old",
       [this] { served = protobuf(feedAt(0, V::STOPPED_AT, 3 * 60'000)), pollOnce(); }},
      {"the trip gone from the feed",
       [this] {
         FeedBuilder b(quint64(currentDateTime().toMSecsSinceEpoch() / 1000));
         b.vehicle("202", "M1-0730", "S6", 1, V::STOPPED_AT);
         served = protobuf(b.bytes());
         pollOnce();
       }},
      {"the operator's pause", [this] { runner.pause(); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.why);
    c.pause();
    ASSERT_EQ(runner.driver().state(), RideState::Paused);
    // Three minutes on, past the time data count as old.
    system.setNow(currentDateTime().addSecs(180));
    runner.poll();
    EXPECT_EQ(counter.over(300), 0);
    runner.resume();
    serve(1, V::IN_TRANSIT_TO);
    pollOnce();
    ASSERT_EQ(runner.driver().state(), RideState::Running) << runner.message().toStdString();
  }
}

TEST_F(LiveRideRunnerTest, TheWindowListsTheRoutesVehiclesAndRemembersTheUrlAndPoll) {
  importSample();
  settings.own().setValue(own::kRideLiveKey, QStringLiteral("sekret-key-0123456789"));
  RideWindow window(runner);
  window.showRoute(QStringLiteral("1"));
  EXPECT_TRUE(window.liveKeyLabel()->text().contains(QStringLiteral("se••••••••")))
      << window.liveKeyLabel()->text().toStdString();
  EXPECT_FALSE(window.liveKeyLabel()->text().contains(QStringLiteral("sekret-key")));
  window.liveUrlEdit()->setText(url());
  window.livePollBox()->setValue(7);
  served = protobuf(feedAt(0, V::STOPPED_AT));
  click(window.liveListButton());
  QElapsedTimer t;
  t.start();
  while (runner.liveChoices().empty() && t.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The first entry follows the first vehicle found; then the route's two.
  ASSERT_EQ(window.liveTargetBox()->count(), 3);
  EXPECT_TRUE(window.liveTargetBox()->itemText(2).contains(QStringLiteral("202")));
  EXPECT_EQ(window.liveTargetBox()->findText(QStringLiteral("303"), Qt::MatchContains), -1);
  window.liveTargetBox()->setCurrentIndex(1);
  EXPECT_TRUE(window.liveTargetBox()->currentText().contains(QStringLiteral("101")));
  click(window.startButton());
  EXPECT_EQ(runner.mode(), RideRunner::Mode::Live);
  EXPECT_EQ(runner.driver().state(), RideState::Running) << runner.message().toStdString();
  EXPECT_TRUE(window.liveChoice()->isChecked());
  EXPECT_TRUE(runner.tripText().contains(QStringLiteral("101"))) << runner.tripText().toStdString();
  EXPECT_EQ(runner.livePoller()->pollSeconds(), 7);
  EXPECT_EQ(settings.own().value(own::kRideLiveUrl), url());
  EXPECT_EQ(settings.own().value(own::kRideLivePoll), 7);
  // The choice stays while the list is refreshed at each poll.
  serve(1, V::IN_TRANSIT_TO);
  pollOnce();
  EXPECT_TRUE(window.liveTargetBox()->currentText().contains(QStringLiteral("101")));
  EXPECT_EQ(window.liveTargetBox()->count(), 3);
  EXPECT_EQ(route().CurrentStop, 1);
  // The key was sent to the feed's host, never shown.
  ASSERT_FALSE(server.requests.isEmpty());
  EXPECT_TRUE(server.requests.last().contains("sekret-key-0123456789"));
  EXPECT_FALSE(window.messageLabel()->text().contains(QStringLiteral("sekret")));
  EXPECT_FALSE(runner.tripText().contains(QStringLiteral("sekret")));
}

// Operators often hand out the feed's address with the key in it: the key is
// taken out, kept as the secret, sent back to that host only, never shown.
TEST_F(LiveRideRunnerTest, AKeyInATypedAddressIsKeptAsTheSecretAndNeverShown) {
  importSample();
  RideWindow window(runner);
  window.showRoute(QStringLiteral("1"));
  const QString key = QStringLiteral("sekret-key-0123456789");
  window.liveUrlEdit()->setText(url() + QStringLiteral("?acl:consumerKey=") + key);
  served = protobuf(feedAt(0, V::STOPPED_AT));
  click(window.liveListButton());
  EXPECT_EQ(window.liveUrlEdit()->text(), url());
  QElapsedTimer t;
  t.start();
  while (runner.liveChoices().empty() && t.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_FALSE(server.requests.isEmpty());
  EXPECT_TRUE(server.requests.last().contains(("acl:consumerKey=" + key).toLatin1()));
  window.liveTargetBox()->setCurrentIndex(1);
  click(window.startButton());
  EXPECT_EQ(runner.driver().state(), RideState::Running) << runner.message().toStdString();
  EXPECT_EQ(settings.own().value(own::kRideLiveUrl), url());
  EXPECT_EQ(settings.own().value(own::kRideLiveKey), key);
  EXPECT_EQ(settings.own().value(own::kRideLiveKeyName), QStringLiteral("acl:consumerKey"));
  EXPECT_TRUE(settings.own().value(own::kRideLiveKeyInQuery));
  EXPECT_TRUE(window.liveKeyLabel()->text().contains(QStringLiteral("se••••••••")));
  for (const QString &shown : {window.liveUrlEdit()->text(), window.liveKeyLabel()->text(),
                               window.messageLabel()->text(), runner.tripText(), runner.message()})
    EXPECT_FALSE(shown.contains(QStringLiteral("sekret"))) << shown.toStdString();
}

TEST_F(LiveRideRunnerTest, WithoutAVehicleTheFirstOneOnTheRouteIsFollowedAndABadUrlIsAMessage) {
  importSample();
  ASSERT_TRUE(runner.loadRoute(QStringLiteral("1")));
  EXPECT_FALSE(runner.followLive({QStringLiteral("ftp://example.invalid/feed"), {}, 0, false}));
  EXPECT_TRUE(runner.message().contains(QStringLiteral("URL が正しくありません")))
      << runner.message().toStdString();
  EXPECT_FALSE(runner.followLive({QString(), {}, 0, false}));
  EXPECT_TRUE(runner.message().contains(QStringLiteral("URL を入れてください")));
  EXPECT_EQ(runner.driver().state(), RideState::Idle);

  served = protobuf(feedAt(2, V::IN_TRANSIT_TO));
  startFromCommandLine({});
  EXPECT_EQ(runner.livePoller()->pollSeconds(), 15);
  pollOnce();
  EXPECT_EQ(runner.driver().state(), RideState::Running) << runner.message().toStdString();
  EXPECT_TRUE(runner.tripText().contains(QStringLiteral("101"))) << runner.tripText().toStdString();
  // On the way to the third stop: the second lies behind.
  EXPECT_EQ(route().CurrentStop, 2);
}

TEST(LiveRideOptionTest, TheLiveOptionsAndTheirUsageErrors) {
  struct Case {
    QStringList args;
    bool good;
  } cases[] = {
      {{"--ride", "1", "--live", "https://example.jp/vp.pb"}, true},
      {{"--ride", "1", "--live", "https://example.jp/vp.pb", "--vehicle", "101", "--poll", "5"}, true},
      {{"--ride", "1", "--live", "https://example.jp/vp.pb", "--trip", "M1-0700"}, true},
      {{"--ride", "1", "--live", "https://example.jp/vp.pb", "--trip", "T", "--vehicle", "1"}, false},
      {{"--ride", "1", "--live", "https://example.jp/vp.pb", "--poll", "0"}, false},
      {{"--ride", "1", "--live", "https://example.jp/vp.pb", "--poll", "121"}, false},
      {{"--ride", "1", "--live", "https://example.jp/vp.pb", "--poll", "x"}, false},
      {{"--ride", "1", "--live"}, false},
      {{"--ride", "1", "--live", "https://example.jp/vp.pb", "--gps"}, false},
      {{"--ride", "1", "--live", "https://example.jp/vp.pb", "--speed", "60"}, false},
      {{"--ride", "1", "--trip", "T", "--vehicle", "1"}, false},
      {{"--ride", "1", "--clock", "--poll", "5"}, false},
  };
  for (Case &c : cases) {
    QStringList args = c.args;
    const RideOption option = takeRideOption(args);
    EXPECT_EQ(option.usageError.isEmpty(), c.good) << c.args.join(' ').toStdString();
    if (c.good) {
      EXPECT_TRUE(args.isEmpty()) << c.args.join(' ').toStdString();
    }
  }
  QStringList args{"--ride", "1", "--live", "https://example.jp/vp.pb", "--trip", "M1-0700", "--poll", "30"};
  const RideOption option = takeRideOption(args);
  EXPECT_EQ(option.source, RideOption::Source::Live);
  const LiveRequest request = liveRequestOf(option);
  EXPECT_EQ(request.url, QStringLiteral("https://example.jp/vp.pb"));
  EXPECT_EQ(request.target.tripId, QStringLiteral("M1-0700"));
  EXPECT_TRUE(request.target.vehicleId.isEmpty());
  EXPECT_EQ(request.pollSeconds, 30);
  EXPECT_TRUE(
      rideUsage().contains(QStringLiteral("--live URL [--vehicle ID | --trip TRIP_ID] [--poll SECONDS]")));
  EXPECT_TRUE(
      rideUsage().contains(QStringLiteral("--live URL [--vehicle 車両ID | --trip 便ID] [--poll 秒]")));
}

// One real feed writes its vehicle ids, labels and plates in CP932.
QByteArray cp932FeedAt(qint64 now, int stop, V::VehicleStopStatus status) {
  FeedBuilder b(quint64(now / 1000));
  const std::string id = toCp932(QStringLiteral("市営1")).toStdString();
  b.vehicle(id, "M1-0700", "S" + std::to_string(stop + 1), stop + 1, status);
  auto *d = b.message().mutable_entity(0)->mutable_vehicle()->mutable_vehicle();
  d->set_label(toCp932(QStringLiteral("みどり号")).toStdString());
  d->set_license_plate(toCp932(QStringLiteral("品川 200 あ 12-34")).toStdString());
  b.vehicle("\xFF\xFE", "M1-0900", "S1", 1, V::STOPPED_AT);  // neither UTF-8 nor CP932
  return b.bytes();
}

TEST_F(LiveRideRunnerTest, TheWindowListsAndFollowsVehiclesWhoseIdsAreCp932) {
  importSample();
  RideWindow window(runner);
  window.showRoute(QStringLiteral("1"));
  window.liveUrlEdit()->setText(url());
  served = protobuf(cp932FeedAt(currentDateTime().toMSecsSinceEpoch(), 0, V::STOPPED_AT));
  click(window.liveListButton());
  QElapsedTimer t;
  t.start();
  while (runner.liveChoices().empty() && t.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(window.liveTargetBox()->count(), 3);
  EXPECT_EQ(window.liveTargetBox()->itemText(1),
            QStringLiteral("車両 市営1「みどり号」（品川 200 あ 12-34）  便 M1-0700"));
  EXPECT_EQ(window.liveTargetBox()->itemText(2),
            QStringLiteral("車両 %1「号車 %1」  便 M1-0900").arg(QString(2, QChar::ReplacementCharacter)));
  window.liveTargetBox()->setCurrentIndex(1);
  click(window.startButton());
  EXPECT_EQ(runner.driver().state(), RideState::Running) << runner.message().toStdString();
  served = protobuf(cp932FeedAt(currentDateTime().toMSecsSinceEpoch() + 15'000, 1, V::IN_TRANSIT_TO));
  pollOnce();
  EXPECT_EQ(route().CurrentStop, 1) << runner.message().toStdString();
  EXPECT_TRUE(window.liveTargetBox()->currentText().contains(QStringLiteral("市営1")));
  // The vehicle whose id is neither is followed by its bytes, which no text can name.
  window.liveTargetBox()->setCurrentIndex(2);
  click(window.startButton());
  ASSERT_NE(runner.livePoller(), nullptr);
  pollOnce();
  EXPECT_TRUE(runner.tripText().contains(QStringLiteral("に停車中"))) << runner.tripText().toStdString();
  EXPECT_FALSE(runner.message().contains(QStringLiteral("ありません"))) << runner.message().toStdString();
}

TEST_F(LiveRideRunnerTest, AVehicleTypedInUnicodeFollowsItsCp932Id) {
  importSample();
  served = protobuf(cp932FeedAt(currentDateTime().toMSecsSinceEpoch(), 0, V::STOPPED_AT));
  startFromCommandLine({QStringLiteral("--vehicle"), QStringLiteral("市営1")});
  pollOnce();
  EXPECT_EQ(runner.driver().state(), RideState::Running) << runner.message().toStdString();
  served = protobuf(cp932FeedAt(currentDateTime().toMSecsSinceEpoch() + 15'000, 1, V::IN_TRANSIT_TO));
  pollOnce();
  EXPECT_EQ(route().CurrentStop, 1) << runner.message().toStdString();
}

}  // namespace
}  // namespace dez4::test
