// The live ride's key settings as the settings file brings them: a key name
// or key that would write a header of its own stops the ride with the
// setting named, and nothing is sent.
#include <QElapsedTimer>

#include "app/panel_ride_host.h"
#include "ride/live_settings.h"
#include "ride/realtime_poller.h"
#include "ride/ride_runner.h"
#include "tests/app/control_panel_fixture.h"
#include "tests/ride/loopback_http_server.h"

namespace dez4::test {
namespace {

class LiveKeySettingsTest : public ControlPanelTest {
 protected:
  LiveKeySettingsTest() {
    qunsetenv(kFeedKeyVariable);
    server.answer = [](const QByteArray &) { return Answer{"HTTP/1.1 200 OK\r\nContent-Length: 0", {}}; };
  }
  // The entries as a settings file's block holding them is read.
  void storeKey(const QByteArray &name, const QByteArray &key) {
    OwnEntries entries = settings.own().entries();
    entries.insert("ride.liveKeyName", {name, false});
    entries.insert("ride.liveKey", {key, true});
    settings.own().setEntries(entries);
  }
  // Lets the event loop run until the server has a request or 1 s passed.
  void settle() {
    QElapsedTimer t;
    t.start();
    while (server.requests.isEmpty() && t.elapsed() < 1000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  LoopbackServer server;
  PanelRideHost rideHost{panel.commands(), panel.tapeGroup()};
  RideRunner runner{rideHost, settings};
};

TEST_F(LiveKeySettingsTest, AStoredKeyNameWithALineBreakStopsTheRideWithTheSettingNamed) {
  storeKey("X-Key\r\nX-Injected: yes", "key-0123456789");
  EXPECT_FALSE(runner.watchLive(server.url().toString(), 15));
  EXPECT_TRUE(runner.message().contains(QStringLiteral("ride.liveKeyName")))
      << runner.message().toStdString();
  storeKey("X-Key", "key\r\nX-Injected: yes");
  EXPECT_FALSE(runner.watchLive(server.url().toString(), 15));
  EXPECT_TRUE(runner.message().contains(QStringLiteral("ride.liveKey"))) << runner.message().toStdString();
  EXPECT_FALSE(runner.message().contains(QStringLiteral("Injected")));
  settle();
  EXPECT_TRUE(server.requests.isEmpty()) << server.requests.join("\n---\n").toStdString();
  // Mended, the key goes as the one header it is.
  storeKey("X-Key", "key-0123456789");
  ASSERT_TRUE(runner.watchLive(server.url().toString(), 15)) << runner.message().toStdString();
  settle();
  ASSERT_EQ(server.requests.size(), 1);
  EXPECT_TRUE(server.requests[0].contains("\r\nX-Key: key-0123456789")) << server.requests[0].toStdString();
  EXPECT_FALSE(server.requests[0].contains("Injected"));
}

}  // namespace
}  // namespace dez4::test
