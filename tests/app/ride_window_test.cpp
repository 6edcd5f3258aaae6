// The 運行 window in the program as it starts: where it stands on a screen
// without a window manager while its texts change during a ride, what it
// shows of a ride the command line started, and its messages in Japanese.
#include "app/ride_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimeZone>
#include <QTreeWidget>

#include "app/program.h"
#include "app/ride_feature.h"
#include "app/ride_option.h"
#include "app/ride_window_messages.h"
#include "platform/screen_area.h"
#include "ride/ride_runner.h"
#include "settings/own_setting_keys.h"
#include "settings/settings.h"
#include "tests/support/fake_system.h"
#include "tests/support/message_recorder.h"
#include "tools/dez4_data_commands.h"

namespace dez4::test {
namespace {

// A full-HD screen with nothing to frame or place the windows.
const QRect kScreen(0, 0, 1920, 1080);

// Holds one running program and its ride feature for each test, with a temporary folder that
// serves as both settings folder and fare data folder. The ride file 1ride.csv that the import
// writes there is the one the tests load as route 1 and may extend. The clock stands still unless
// a test moves it, so texts with times in them can be compared exactly.
class RideWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setScreenAreaHook([] { return kScreen; });
    // A Monday, an hour before the first trip leaves at 07:04. The zone is given outright, so the
    // result does not depend on the zone of the machine that runs the test.
    system.setNow(QDateTime(QDate(2026, 12, 21), QTime(6, 0), QTimeZone("Asia/Tokyo")));
    program = std::make_unique<Program>();
    // The path is set between construction and start(), so the program already has its settings
    // path in the test's own folder when it starts.
    program->settingsFile().setPath(dir.filePath(QStringLiteral("dez4.in4")));
    program->start();
    program->settings().setText(QStringLiteral("FareDataFolder"), dir.path());
    QString out, err;
    QTextStream o(&out), e(&err);
    // A failure here leaves SetUp at once with feature still null. The test body is then skipped,
    // but TearDown runs all the same and its reset() calls accept null pointers.
    ASSERT_EQ(runDez4Data({QStringLiteral("import-gtfs"), QStringLiteral(DEZ4_SAMPLES "/gtfs"),
                           QStringLiteral("--out"), dir.path()},
                          o, e),
              0)
        << err.toStdString();
    feature = std::make_unique<RideFeature>(*program);
  }
  void TearDown() override {
    // The feature was built on a reference to the program, so it has to go first. The screen hook
    // outlives both of them and is cleared last, or it would carry over into the next test.
    feature.reset();
    program.reset();
    setScreenAreaHook({});
  }

  // Where a widget lies on the screen.
  static QRect onScreen(const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

  // Pending events are run first because a changed text alters the layout through posted events;
  // without that the old geometry would be measured. Besides the frame, two buttons are checked by
  // themselves: a window of the right size could still have its contents pushed past the edge.
  void expectWithinScreen(const char *when) {
    QCoreApplication::processEvents();
    const RideWindow &w = feature->window();
    EXPECT_TRUE(kScreen.contains(w.frameGeometry())) << when << ": " << w.frameGeometry().x() << ","
                                                     << w.frameGeometry().y() << " "
                                                     << w.frameGeometry().width() << "x"
                                                     << w.frameGeometry().height();
    for (const QWidget *button : {static_cast<const QWidget *>(w.stopButton()),
                                  static_cast<const QWidget *>(w.liveListButton())})
      EXPECT_TRUE(kScreen.contains(onScreen(button))) << when << ": " << button->metaObject()->className();
  }

  // The assertion leaves this helper and not the test that called it, so after a usage error the
  // caller's own checks still run and fail too.
  void startFromCommandLine(const QStringList &arguments) {
    QStringList args = arguments;
    const RideOption option = takeRideOption(args);
    ASSERT_TRUE(option.usageError.isEmpty()) << option.usageError.toStdString();
    feature->startFromCommandLine(option);
    QCoreApplication::processEvents();
  }

  // Members are destroyed from the last to the first. The fake clock and the message recorder
  // therefore exist before SetUp makes the program and outlast it, and the folder is removed after
  // the program that uses it.
  FakeSystem system;
  MessageRecorder messages;
  QTemporaryDir dir;
  std::unique_ptr<Program> program;
  std::unique_ptr<RideFeature> feature;
};

TEST_F(RideWindowTest, StaysWithinTheScreenDuringARideWithLongTexts) {
  // A trip with a long id and headsign, as a feed may give them.
  const QString longId = QStringLiteral("平日-みどり町駅発-山手台行-急行-0704-") + QString(40, u'X');
  const QString longHeadsign = QStringLiteral("山手台・みどり町総合体育館・温水プール前・市役所・中央病院経由 ").repeated(3);
  {
    // Append keeps the trips the import wrote. The braces matter: the file is closed at their end,
    // so the new line is on disk before showRoute reads the route. The line gives six pairs of
    // times, four minutes apart, one pair for each of the route's six stops.
    QFile ride(dir.filePath(QStringLiteral("1ride.csv")));
    ASSERT_TRUE(ride.open(QIODevice::Append));
    ride.write(QStringLiteral("trip,%1,WD,%2,07:04:00,07:04:00,07:08:00,07:08:00,07:12:00,07:12:00,"
                              "07:16:00,07:16:00,07:20:00,07:20:00,07:24:00,07:24:00\n")
                   .arg(longId, longHeadsign)
                   .toUtf8());
  }
  feature->showWindow();
  RideWindow &w = feature->window();
  expectWithinScreen("opened");
  EXPECT_EQ(w.frameGeometry().topRight(), kScreen.topRight());

  w.showRoute(QStringLiteral("1"));
  expectWithinScreen("route loaded");
  ASSERT_TRUE(feature->runner().playTrip(longId, 60)) << feature->runner().message().toStdString();
  // The label must hold the whole headsign, so the window may not meet the size check by cutting
  // the text. The headsign ends in a space, hence trimmed().
  EXPECT_TRUE(w.tripLabel()->text().contains(longHeadsign.trimmed())) << w.tripLabel()->text().toStdString();
  expectWithinScreen("riding the long trip");

  // A long message with no place to break a line.
  feature->runner().playTrip(QString(300, u'Z'), 60);
  // No trip has this id, so playTrip fails and its result is not looked at; what counts is that
  // the id comes back in the message.
  EXPECT_TRUE(w.messageLabel()->text().contains(QString(300, u'Z')));
  expectWithinScreen("a long message");

  w.liveUrlEdit()->setText(QStringLiteral("http://127.0.0.1:9/") + QString(400, u'a'));
  w.showLive({QStringLiteral("http://127.0.0.1:9/vp.pb"), {QString(200, u'V'), QString()}, 30, false});
  expectWithinScreen("a long vehicle id");
}

TEST_F(RideWindowTest, ARideFromTheCommandLineIsShownAsTheOneThatRuns) {
  // The setting's port 2950 differs from the 2948 of the command line below, so the address typed
  // and the placeholder cannot be mistaken for each other.
  program->settings().own().setValue(own::kRideGpsAddress, QStringLiteral("127.0.0.1:2950"));
  struct Case {
    QStringList arguments;
    // A pointer to the getter of the radio button expected to be on, which lets one loop check
    // four different buttons.
    QRadioButton *(RideWindow::*choice)() const;
    int speed;
    bool loop;
    QString gpsAddress;
    QString trip;
  } cases[] = {
      {{"--ride", "1", "--trip", "M1-0900", "--speed", "30"}, &RideWindow::tripChoice, 30, false, {}, "M1-0900"},
      {{"--ride", "1", "--clock", "--loop"}, &RideWindow::clockChoice, -1, true, {}, {}},
      {{"--ride", "1", "--gps", "127.0.0.1:2948"}, &RideWindow::gpsChoice, -1, false, "127.0.0.1:2948", {}},
      {{"--ride", "1", "--live", "http://127.0.0.1:9/vp.pb", "--poll", "30"}, &RideWindow::liveChoice, -1, false,
       {}, {}},
  };
  // The cases run one after another in the same window, so each must also undo what the last one
  // left. The third, for example, expects the loop box off after the second turned it on. A speed
  // of -1 or an empty text means that the case does not check that field.
  for (const Case &c : cases) {
    const std::string what = c.arguments.join(u' ').toStdString();
    startFromCommandLine(c.arguments);
    RideWindow &w = feature->window();
    EXPECT_TRUE((w.*c.choice)()->isChecked()) << what;
    if (c.speed > 0) {
      EXPECT_EQ(w.speedBox()->currentData().toInt(), c.speed) << what;
      EXPECT_TRUE(w.tripLabel()->text().contains(QStringLiteral("%1×").arg(c.speed))) << what;
    }
    EXPECT_EQ(w.loopBox()->isChecked(), c.loop) << what;
    if (!c.gpsAddress.isEmpty()) {
      EXPECT_EQ(w.gpsAddressEdit()->text(), c.gpsAddress) << what;
    }
    if (!c.trip.isEmpty()) {
      ASSERT_NE(w.tripList()->currentItem(), nullptr) << what;
      EXPECT_EQ(w.tripList()->currentItem()->text(2), c.trip) << what;
    }
    // Ends this ride so that the next case starts with none under way.
    feature->runner().stop();
  }
  // Without an address typed, the setting's is the one shown.
  EXPECT_EQ(feature->window().gpsAddressEdit()->placeholderText(), QStringLiteral("127.0.0.1:2950"));
}

TEST_F(RideWindowTest, MarksTodaysTripsAndShowsTheStopsOfTheTripUnderWayWithTheCountdown) {
  // Sunday: the weekday trips do not run today.
  system.setNow(QDateTime(QDate(2026, 12, 20), QTime(6, 0), QTimeZone("Asia/Tokyo")));
  feature->showWindow();
  RideWindow &w = feature->window();
  w.showRoute(QStringLiteral("1"));
  // Both trips are listed even on a day they do not run; the mark in column 5 is what differs. The
  // count is asserted because the items are used below without a null check.
  ASSERT_EQ(w.tripList()->topLevelItemCount(), 2);
  EXPECT_EQ(w.tripList()->topLevelItem(0)->text(5), QString());
  // Monday: they do; the list shows the headsign and the trip chosen's stops.
  system.setNow(QDateTime(QDate(2026, 12, 21), QTime(6, 0), QTimeZone("Asia/Tokyo")));
  // The route is shown again because the clock alone has moved, and the marks are worked out for
  // the day on which the list is filled.
  w.showRoute(QStringLiteral("1"));
  EXPECT_EQ(w.tripList()->topLevelItem(0)->text(5), QStringLiteral("○"));
  EXPECT_EQ(w.tripList()->topLevelItem(0)->text(3), QStringLiteral("山手台"));
  w.tripList()->setCurrentItem(w.tripList()->topLevelItem(1));
  ASSERT_EQ(w.stopList()->topLevelItemCount(), 6);
  EXPECT_EQ(w.stopList()->topLevelItem(0)->text(1), QStringLiteral("みどり町駅"));
  EXPECT_EQ(w.stopList()->topLevelItem(0)->text(2), QStringLiteral("09:04"));
  EXPECT_EQ(w.stopList()->topLevelItem(5)->text(2), QStringLiteral("09:24"));
  EXPECT_EQ(w.progressLabel()->text(), QString());

  // M1-0700 at 60x: four minutes between stops are four seconds.
  w.tripList()->setCurrentItem(w.tripList()->topLevelItem(0));
  w.speedBox()->setCurrentIndex(w.speedBox()->findData(60));
  QTest::mouseClick(w.startButton(), Qt::LeftButton);
  // Moves the clock in steps of 50 ms and polls the runner at each, so that no stop is jumped
  // over. The window is refreshed by a single tick() at the end, which is enough because the texts
  // are read only after run returns.
  const auto run = [this](qint64 ms) {
    for (qint64 t = 0; t < ms; t += 50) {
      system.setNow(currentDateTime().addMSecs(50));
      feature->runner().poll();
    }
    feature->window().tick();
  };
  run(50);
  EXPECT_EQ(w.stopList()->topLevelItem(0)->text(2), QStringLiteral("07:04"));
  EXPECT_EQ(w.stopList()->topLevelItem(1)->text(0), QStringLiteral("▶"));
  // 50 ms at 60x are 3 seconds of the trip, so 4:00 to the next departure has become 3:57. Two
  // more real seconds take off 2:00 and leave 1:57.
  EXPECT_EQ(w.progressLabel()->text(), QStringLiteral("停留所 2 / 6  次の発車まで 3:57"));
  run(2'000);
  EXPECT_EQ(w.progressLabel()->text(), QStringLiteral("停留所 2 / 6  次の発車まで 1:57"));
  // Now 10.05 s in all, or 10:03 of the trip: 07:14:03, between the third stop at 07:12 and the
  // fourth at 07:16. The mark has left row 1 and stands on row 3, counted from zero.
  run(8'000);
  EXPECT_EQ(w.stopList()->topLevelItem(1)->text(0), QString());
  EXPECT_EQ(w.stopList()->topLevelItem(3)->text(0), QStringLiteral("▶"));
  EXPECT_TRUE(w.stopList()->topLevelItem(3)->font(1).bold());
  EXPECT_TRUE(w.progressLabel()->text().startsWith(QStringLiteral("停留所 4 / 6  次の発車まで "))) 
      << w.progressLabel()->text().toStdString();
  // 20.05 s in all are 1203 seconds of a trip that lasts 1200, so it has ended. The last stop
  // stays marked and the countdown is gone.
  run(10'000);
  EXPECT_EQ(feature->runner().driver().state(), RideState::Finished);
  EXPECT_EQ(w.progressLabel()->text(), QStringLiteral("停留所 6 / 6"));
  EXPECT_EQ(w.stopList()->topLevelItem(5)->text(0), QStringLiteral("▶"));
}

TEST_F(RideWindowTest, AGpsdThatCannotBeReachedIsToldInJapanese) {
  // A loopback port nobody listens on: taken, then let go.
  QTcpServer taken;
  // Port 0 lets the system choose a free port. It is read before close(), after which a connection
  // to it is refused.
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  const quint16 port = taken.serverPort();
  taken.close();
  feature->showWindow();
  RideWindow &w = feature->window();
  w.showRoute(QStringLiteral("1"));
  // followGps succeeds even though nothing answers: the failed connection is told through the
  // message, not through the result.
  ASSERT_TRUE(feature->runner().followGps(QStringLiteral("127.0.0.1:%1").arg(port)))
      << feature->runner().message().toStdString();
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.messageLabel()->text().contains(
      QStringLiteral("gpsd が動いていないか、ホストかポートが違います（can't connect to host/port pair）")))
      << w.messageLabel()->text().toStdString();
  feature->runner().stop();
}

// Needs no program or window, since the function turns one text into another. The rows cover a
// phrase inside a longer text, two phrases in one text, a host name carried over into the
// Japanese, and texts that must come back unchanged.
TEST(RideWindowMessages, LibraryEnglishIsSaidInJapaneseWithTheLibrarysWordsKept) {
  const struct {
    const char *message;
    const char *shown;
  } cases[] = {
      {"gpsd (localhost:2947) に接続できません: can't connect to host/port pair。一時停止しています。",
       "gpsd (localhost:2947) に接続できません: gpsd が動いていないか、ホストかポートが違います（can't connect to "
       "host/port pair）。一時停止しています。"},
      {"gpsd (gps.example:2947) に接続できません: can't get host entry。一時停止しています。",
       "gpsd (gps.example:2947) に接続できません: ホストが見つかりません（can't get host entry）。一時停止しています。"},
      {"運行情報を取得できませんでした (https://example.jp/vp.pb): Connection refused",
       "運行情報を取得できませんでした (https://example.jp/vp.pb): 接続を断られました（Connection refused）"},
      {"運行情報を取得できませんでした (https://feed.example/vp.pb): Host feed.example not found",
       "運行情報を取得できませんでした (https://feed.example/vp.pb): ホスト feed.example が見つかりません（Host "
       "feed.example not found）"},
      {"運行情報のサーバーが 404 を返しました (Error transferring https://example.jp/vp.pb - server replied: Not "
       "Found)。",
       "運行情報のサーバーが 404 を返しました (サーバーがエラーを返しました（Error transferring "
       "https://example.jp/vp.pb - server replied: Not Found）)。"},
      {"x: SSL handshake failed: The certificate has expired",
       "x: 安全な接続（TLS）を始められませんでした（SSL handshake failed）: "
       "サーバーの証明書の期限が切れています（The certificate has expired）"},
      {"gpsd: unknown error while parsing JSON", "gpsd: gpsd の返事が読めません（unknown error while parsing JSON）"},
      {"Socket operation timed out\nConnection closed",
       "時間内に応答がありませんでした（Socket operation timed out）\n接続が切れました（Connection closed）"},
      // Our own texts, and English of no library, are left as they are.
      {"GPS の測位ができていません。一時停止しています。", "GPS の測位ができていません。一時停止しています。"},
      {"便「Connection-7」", "便「Connection-7」"},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(rideMessageInJapanese(QString::fromUtf8(c.message)).toStdString(), std::string(c.shown));
}

}  // namespace
}  // namespace dez4::test
