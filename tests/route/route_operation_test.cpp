// Route setting, the board update and stop advance without any window: a
// recording host shows every call route operation makes, in its order and
// with its arguments, and the pauses and event passes among them.
#include "route/route_operation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <utility>

#include "platform/failure.h"
#include "platform/system_services.h"
#include "settings/settings.h"
#include "sound/mdl_snd_api.h"
#include "tests/support/fake_system.h"
#include "tests/support/recording_route_host.h"
#include "tests/support/route_fixture.h"
#include "tests/support/sound_test_files.h"

namespace dez4::test {
namespace {

class RouteOperationTest : public ::testing::Test {
 protected:
  RouteOperationTest() {
    settings.setText(QStringLiteral("FareDataFolder"), dir.path());
    settings.setText(QStringLiteral("BroadcastDataFolder"), dir.path());
    host.mode = 2;
    // Pauses and event passes go into the same record as the host's calls.
    SystemHooks hooks = systemHooks();
    hooks.sleep = [this, sleep = hooks.sleep](int ms) {
      host.calls << QStringLiteral("sleep %1").arg(ms);
      sleep(ms);
    };
    hooks.processEvents = [this] {
      host.calls << QStringLiteral("events");
      if (duringNextEventPass) std::exchange(duringNextEventPass, {})();
    };
    setSystemHooks(hooks);
    // Row r of the routes here: "停留所r", ticket number r, Fare(k) = 100 r + k.
    writeFareFile(dir.path(), QStringLiteral("12.hy3"),
                  makeRoute(41, [](int r, int k) { return qint16(100 * r + k); }));
  }
  ~RouteOperationTest() override { mdlSndAPI::CloseAll(); }

  QStringList names() const { return host.calls.filter(QRegularExpression(QStringLiteral("^name "))); }
  QStringList slotWrites() const { return host.calls.filter(QRegularExpression(QStringLiteral("^slot "))); }

  QTemporaryDir dir;
  FakeSystem system;
  Settings settings;
  RouteState state;
  RecordingRouteHost host;
  RouteOperation operation{state, settings, host};
  std::function<void()> duringNextEventPass;
};

QStringList numbered(const QString &pattern, int first, int last) {
  QStringList lines;
  for (int i = first; i <= last; ++i) lines << pattern.arg(i);
  return lines;
}

TEST_F(RouteOperationTest, routeSetting_loadsBroadcastDataThenRunsTheLampTestThenShowsTheStop) {
  const RouteSettingResult result = operation.RouteSetting(QStringLiteral("00012"), QStringLiteral("39"));
  ASSERT_TRUE(result.routeSet) << result.message.toStdString();
  QStringList expected;
  expected << QStringLiteral("broadcast %1/ 12").arg(dir.path());
  expected << QStringLiteral("prefix 0") << QStringLiteral("name 系統設定") << QStringLiteral("prefix 2");
  expected << numbered(QStringLiteral("lamp %1 lit"), 1, 40);
  // The lit board is painted before the pause.
  expected << QStringLiteral("events") << QStringLiteral("sleep 3000");
  expected << numbered(QStringLiteral("slot %1 = 0"), 1, 40);
  expected << QStringLiteral("enable stop controls") << QStringLiteral("prefix 2");
  expected << QStringLiteral("slot 39 = 3939") << QStringLiteral("slot 40 = 3940")
           << QStringLiteral("clear preview");
  expected << QStringLiteral("events") << QStringLiteral("prefix -1") << QStringLiteral("name 停留所39");
  EXPECT_EQ(host.calls, expected);
  EXPECT_EQ(state.RowCount, 41);
  EXPECT_EQ(state.CurrentStop, 38);
}

// The operator sees the system's own message; the file and where it ends come with it.
TEST_F(RouteOperationTest, routeSettingOverACutFile_givesTheMessageAndNamesTheFile) {
  QFile cut(dir.filePath(QStringLiteral("13.hy3")));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  cut.write(QByteArray("\x05\x00", 2));
  cut.close();
  const RouteSettingResult result = operation.RouteSetting(QStringLiteral("13"), QStringLiteral("1"));
  EXPECT_FALSE(result.routeSet);
  EXPECT_EQ(result.message, QStringLiteral("ファイルにこれ以上データがありません。"));
  EXPECT_TRUE(result.detail.startsWith(
      QDir::toNativeSeparators(dir.filePath(QStringLiteral("13.hy3"))) +
      QStringLiteral(": ファイルが 2 バイトで終わっています（5 行のうち 1 行目の途中）")))
      << result.detail.toStdString();
}

TEST_F(RouteOperationTest, ticketDrawGetsEveryArgumentInCodePage932) {
  settings.setChecked(QStringLiteral("UseTicketPreview"), true);
  settings.setText(QStringLiteral("TicketPluginFile"), QStringLiteral("/plugins/券.4SP"));
  host.companyPosition = 3;
  ASSERT_TRUE(operation.RouteSetting(QStringLiteral("00012"), QStringLiteral("39")).routeSet);
  const qsizetype clear = host.calls.lastIndexOf(QStringLiteral("clear preview"));
  ASSERT_GE(clear, 0);
  // 停留所39 in code page 932; the clock stood at 09:41:05 and the lamp test took 3 s.
  EXPECT_EQ(
      host.calls.value(clear + 1),
      QStringLiteral(
          "ticket /plugins/券.4SP | 92 e2 97 af 8f 8a 33 39 | 03-25-2009 | 09:41:08 | 12 | 39 | 39 | 3"));
  EXPECT_EQ(host.calls.value(clear + 2), QStringLiteral("events"));
}

// A click handled in the board update's event pass that moves the bus on
// (or blanks the board) is newer: the outer update must not show its older
// name over it.
TEST_F(RouteOperationTest, newestUpdateWins_anOuterUpdateSkipsItsOlderName) {
  ASSERT_TRUE(operation.RouteSetting(QStringLiteral("12"), QStringLiteral("1")).routeSet);

  host.calls.clear();
  duringNextEventPass = [this] { operation.StepStop(1); };
  ASSERT_TRUE(operation.StepStop(1));
  EXPECT_EQ(state.CurrentStop, 2);
  EXPECT_EQ(names(), QStringList{QStringLiteral("name 停留所3")});
  EXPECT_EQ(host.calls.last(), QStringLiteral("name 停留所3"));

  host.calls.clear();
  duringNextEventPass = [this] {
    operation.noteBoardChanged();
    host.setChimei(QString());
  };
  ASSERT_TRUE(operation.StepStop(1));
  EXPECT_EQ(names(), QStringList{QStringLiteral("name ")});

  // Without anything in between, the update shows its own name.
  host.calls.clear();
  ASSERT_TRUE(operation.StepStop(0));
  EXPECT_EQ(names(), QStringList{QStringLiteral("name 停留所3")});
}

// The stop's values are worked out before any slot is written, so a failure
// leaves the board at one stop.
TEST_F(RouteOperationTest, failingUpdateWritesNoSlot) {
  writeFareFile(dir.path(), QStringLiteral("7.hy3"),
                makeRoute(3, [](int r, int k) { return qint16(r == 2 && k == 40 ? 16384 : 100 + k); }));
  ASSERT_TRUE(operation.RouteSetting(QStringLiteral("7"), QStringLiteral("1")).routeSet);
  const struct {
    const char *what;
    std::function<void()> arrange;
    int failure;
  } cases[] = {
      {"doubled fare above 32767", [this] { host.lateNight = true; }, FailureCode::Overflow},
      {"data column with nothing selected",
       [this] {
         host.lateNight = false;
         settings.setChecked(QStringLiteral("InfoColumnOn"), true);
         settings.setListIndex(QStringLiteral("InfoColumnIndex"), -1);
       },
       FailureCode::SubscriptOutOfRange},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    host.calls.clear();
    try {
      operation.DispData(2);
      ADD_FAILURE() << "no failure";
    } catch (const FailureError &e) {
      EXPECT_EQ(e.number(), c.failure);
    }
    EXPECT_EQ(slotWrites(), QStringList{});
    EXPECT_EQ(names(), QStringList{});
  }
}

// The factory step sound plays at every stop on S2 without holding the
// program; with StepSoundSync it has ended before the board is updated.
TEST_F(RouteOperationTest, stepSoundPlaysAlwaysByDefaultAndWaitsOnlyWhenSynchronous) {
  const QString sound = dir.filePath(QStringLiteral("step.wav"));
  ASSERT_TRUE(writeFile(sound, sineWav(880, 0.15)));
  settings.setText(QStringLiteral("StepSound"), sound);
  ASSERT_TRUE(operation.RouteSetting(QStringLiteral("12"), QStringLiteral("1")).routeSet);

  bool playingAtUpdate = false;
  host.onChimei = [&](const QString &) { playingAtUpdate = mdlSndAPI::isPlaying(QStringLiteral("S2")); };
  ASSERT_TRUE(operation.StepStop(1));
  EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S2")), sound);
  EXPECT_TRUE(playingAtUpdate) << "the asynchronous sound still plays while the board changes";

  settings.setSelected(QStringLiteral("StepSoundSync"), true);
  ASSERT_TRUE(operation.StepStop(1));
  EXPECT_EQ(mdlSndAPI::channelFile(QStringLiteral("S2")), sound);
  EXPECT_FALSE(playingAtUpdate) << "the synchronous sound had ended before the board changed";
}

}  // namespace
}  // namespace dez4::test
