// The passengers' page (/stop) tied to the program's stop request: its own
// key, the operator page's bounds, a press that lights the board's lamp, a
// flood of presses that makes one request, and its address in the version box.

#include "remote/passenger_stop.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/address_qr.h"
#include "app/frm_ctl.h"
#include "app/passenger_stop_entry.h"
#include "app/program.h"
#include "app/remote_board.h"
#include "app/stop_lamp_view.h"
#include "app/stop_request_feature.h"
#include "platform/dialogs/support_dialogs.h"
#include "remote/key_file.h"
#include "remote/remote_board_server.h"
#include "settings/own_setting_keys.h"
#include "sound/mdl_snd_api.h"
#include "tests/remote/raw_http_client.h"
#include "tests/remote/remote_test_page.h"
#include "tests/support/fake_system.h"
#include "tests/support/message_recorder.h"
#include "tests/support/route_fixture.h"
#include "tests/support/sound_test_files.h"

namespace dez4::test {
namespace {

// Runs a whole program with its remote board on the local machine, with fare data and chime in a
// temporary folder. Tests act as phones over HTTP and WebSocket and then look at the program's own
// stop request, so the path from page to lamp is covered.
class PassengerStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fare folder and the sounds are set before start(), so the program has them from the
    // beginning.
    program.settings().setText(QStringLiteral("FareDataFolder"), dir.path());
    writeFareFile(dir.path(), QStringLiteral("7.hy3"),
                  makeRoute(4, [](int r, int k) { return qint16(100 * r + k); }));
    // A real, very short sound file: the flood test counts the sounds that are opened.
    chime = dir.filePath(QStringLiteral("stop.wav"));
    ASSERT_TRUE(writeFile(chime, sineWav(880, 0.05)));
    program.settings().own().setValue(own::kStopRequestChime, chime);
    program.settings().own().setValue(own::kStopRequestVoice, QString());
    program.start();
    ASSERT_TRUE(remote.listen(ServeAddress{QHostAddress(QHostAddress::LocalHost), 0}));
    remote.attach(program);
  }
  // Runs before the members are destroyed, so sounds are closed while the folder with the chime
  // still exists.
  void TearDown() override { mdlSndAPI::CloseAll(); }

  // SetUp() leaves the stop request off, so a test that expects a press to work must call this
  // first.
  void turnOn() { program.settings().own().setValue(own::kStopRequestOn, true); }
  QByteArray stopKey() { return remote.server().passengers().key().hex(); }
  QUrl socket(const QString &path) {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(remote.server().port()).arg(path));
  }
  QUrl stopSocket() { return socket(QStringLiteral("/ws/stop?key=") + QString::fromLatin1(stopKey())); }
  // Gives -1 when no connection is made, which cannot be mistaken for an HTTP status. The blank
  // line waited for ends the response head, so the status has arrived by then.
  int pageStatus(const QByteArray &path) {
    RawHttpClient client(remote.server().port());
    if (!client.connected()) return -1;
    client.send(getRequest(path, remote.server().port()));
    client.waitFor("\r\n\r\n");
    return client.status();
  }
  StopRequest &request() { return stopRequestOf(program.controlPanel())->request(); }
  // Looks at the newest message alone, since older ones hold states that have passed. Before the
  // first message it is false for either value of lit.
  static bool lastSaysLit(const TestPage &page, bool lit) {
    return !page.texts.isEmpty() && page.texts.last().contains(lit ? "\"lit\":true" : "\"lit\":false");
  }

  // Members are destroyed in reverse order, so the folder outlives the program that uses its
  // files, and the remote board goes before the program it is attached to.
  QTemporaryDir dir;
  FakeSystem system;
  MessageRecorder messages;
  Program program;
  RemoteBoard remote;
  QString chime;
};

TEST_F(PassengerStopTest, thePageTakesOnlyItsOwnKey_neverTheOperators) {
  EXPECT_NE(stopKey(), remote.server().key().hex());
  EXPECT_EQ(pageStatus("/stop?key=" + stopKey()), 200);
  EXPECT_EQ(pageStatus("/stop"), 403);
  EXPECT_EQ(pageStatus("/stop?key=" + remote.server().key().hex()), 403);
  // A key cut to its first 31 characters is refused: the beginning of the right key is not enough.
  EXPECT_EQ(pageStatus("/stop?key=" + stopKey().left(31)), 403);

  TestPage withOperatorKey;
  withOperatorKey.open(
      socket(QStringLiteral("/ws/stop?key=") + QString::fromLatin1(remote.server().key().hex())));
  ASSERT_TRUE(withOperatorKey.waitClosed());
  // The socket refuses with a close code where the page refuses with status 403.
  EXPECT_EQ(withOperatorKey.closeCode, QWebSocketProtocol::CloseCodePolicyViolated);
  // The passengers' key drives nothing on the operator's socket.
  TestPage onThePanel;
  onThePanel.open(socket(QStringLiteral("/ws/panel?key=") + QString::fromLatin1(stopKey())));
  ASSERT_TRUE(onThePanel.waitClosed());
  EXPECT_EQ(onThePanel.closeCode, QWebSocketProtocol::CloseCodePolicyViolated);
}

TEST_F(PassengerStopTest, thePageAndItsRefusalAreHtmlPages) {
  for (const QByteArray &path : {"/stop?key=" + stopKey(), QByteArray("/stop")}) {
    RawHttpClient client(remote.server().port());
    ASSERT_TRUE(client.connected());
    client.send(getRequest(path, remote.server().port()));
    // The closing tag shows that the whole body has come, so the checks below do not look at half
    // a page. The second path has no key and so gives the refusal.
    ASSERT_TRUE(client.waitFor("</html>")) << path.constData();
    EXPECT_EQ(client.fields().value("content-type"), "text/html; charset=utf-8") << path.constData();
    EXPECT_TRUE(client.body().contains("<html")) << path.constData();
  }
}

TEST_F(PassengerStopTest, aPressLightsTheBoardsLamp_andTheNextStopPutsItOutOnThePageToo) {
  TestPage page;
  ASSERT_TRUE(page.open(stopSocket()));
  // The page is told the state on opening, without asking for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.texts.isEmpty(); }));
  EXPECT_TRUE(page.texts.last().contains("\"on\":false"));
  // Off: a press does nothing.
  page.socket.sendTextMessage(QStringLiteral(R"({"press":"stop"})"));
  // Nothing is sent back that could be waited for, so the press gets a fixed time to show an
  // effect.
  QTest::qWait(100);
  EXPECT_FALSE(request().lit());

  turnOn();
  // A page that is already open learns of the setting without a reload, and the press below relies
  // on it being on.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.texts.last().contains("\"on\":true"); }));
  // Set up after the press that was ignored, so it counts only the lamp going on and off.
  QSignalSpy lit(&request(), &StopRequest::litChanged);
  page.socket.sendTextMessage(QStringLiteral(R"({"press":"stop"})"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return request().lit(); }));
  EXPECT_TRUE(stopRequestOf(program.controlPanel())->lamp()->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return lastSaysLit(page, true); }));

  // Route 7 set and a stop advance.
  for (int key : {10, 7, 11, 1}) program.controlPanel().CommandButton1(key)->click();
  program.controlPanel().Command1(1)->click();
  program.controlPanel().Command2(1)->click();
  // Checked without a wait, because the lamp goes out while the click is being handled. The page
  // hears of it over its socket and does need one.
  EXPECT_FALSE(request().lit());
  ASSERT_TRUE(QTest::qWaitFor([&] { return lastSaysLit(page, false); }));
  // One change to lit and one back; a repeated signal for the same state would make it more.
  EXPECT_EQ(lit.count(), 2);
}

TEST_F(PassengerStopTest, aFloodOfPressesFromManyPhones_isOneRequestAndOneChime) {
  turnOn();
  std::vector<std::unique_ptr<TestPage>> phones;
  for (int i = 0; i < 4; ++i) {
    phones.push_back(std::make_unique<TestPage>());
    ASSERT_TRUE(phones.back()->open(stopSocket()));
  }
  QSignalSpy requested(&remote.server().passengers(), &PassengerStop::stopRequested);
  QSignalSpy lit(&request(), &StopRequest::litChanged);
  // Taken before the first press, so that sounds opened earlier do not count.
  const int opened = mdlSndAPI::openedCount();
  // 250 rounds from 4 phones are 1000 presses, sent without waiting for any answer.
  for (int round = 0; round < 250; ++round)
    for (auto &phone : phones) phone->socket.sendTextMessage(QStringLiteral(R"({"press":"stop"})"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return request().lit(); }));
  // Leaves time for the remaining presses, so that a second request or chime would show up in the
  // counts.
  QTest::qWait(300);
  EXPECT_EQ(lit.count(), 1);
  EXPECT_EQ(mdlSndAPI::openedCount(), opened + 1);
  // Gathered: far fewer requests than presses reach the program.
  EXPECT_LT(requested.count(), 100);
  // Pressing often is no reason to close a page; the next test shows what is.
  for (auto &phone : phones) EXPECT_FALSE(phone->closed);
}

TEST_F(PassengerStopTest, theOperatorPagesBoundsHold_anOversizedOrStrangeMessageClosesThePage) {
  // Turned on first, so that a lamp still dark at the end is due to the refusals and not to the
  // setting.
  turnOn();
  // Each message breaks one rule of the page. The filler alone is as long as the limit, so the
  // JSON around it takes the first one over.
  const std::vector<std::pair<const char *, QString>> bad = {
      {"oversized", QStringLiteral(R"({"press":"stop","x":"%1"})")
                        .arg(QString(RemoteBoardServer::kMaxMessageBytes, u'a'))},
      {"another press", QStringLiteral(R"({"press":"forward"})")},
      {"extra member", QStringLiteral(R"({"press":"stop","n":1})")},
      {"not JSON", QStringLiteral("stop")},
  };
  // A refused message closes its page, so each one needs a page of its own.
  for (const auto &[name, message] : bad) {
    TestPage page;
    ASSERT_TRUE(page.open(stopSocket())) << name;
    page.socket.sendTextMessage(message);
    EXPECT_TRUE(page.waitClosed()) << name;
  }
  TestPage binary;
  ASSERT_TRUE(binary.open(stopSocket()));
  // The same text is a good press when sent as text, so here the kind of message alone is refused.
  binary.socket.sendBinaryMessage(QByteArrayLiteral(R"({"press":"stop"})"));
  EXPECT_TRUE(binary.waitClosed());
  QTest::qWait(50);
  EXPECT_FALSE(request().lit());
  // The forward press is an operator's command; the stop has not moved, so it was not passed on
  // from this page.
  EXPECT_EQ(program.controlPanel().routeState().CurrentStop, 0);
}

TEST_F(PassengerStopTest, onTheVersionBoxShowsThePagesAddressAndItsCodeBesideTheOperators) {
  QString text;
  QImage picture;
  SupportDialogHooks hooks;
  // The hooks take the place of the dialog and catch its text and picture, so the click needs
  // nobody to close a box.
  hooks.dlg110 = [&](QWidget *, int, const QString &shown) { text = shown; };
  hooks.dlg110Picture = [&](const QImage &shown) { picture = shown; };
  setSupportDialogHooks(hooks);
  turnOn();
  program.controlPanel().Command8()->click();
  // The hooks refer to local variables of this test, so they are taken out before those go.
  setSupportDialogHooks({});
  const QString address = remote.server().passengers().pageUrl(remote.server().boardUrl()).toString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nstop: ") + address + QStringLiteral("\r\n")))
      << text.toStdString();
  const QImage operatorQr = addressQrImage(addressQr(remote.server().panelUrl().toString()), 3);
  const QImage stopQr = addressQrImage(addressQr(address), 3);
  // Strictly wider than both codes together, so there is a gap and the two cannot overlap.
  ASSERT_GT(picture.width(), operatorQr.width() + stopQr.width());
  // The operator's code sits in the top left corner. Both sides are brought to one pixel format so
  // that only the picture decides.
  EXPECT_EQ(picture.copy(QRect(QPoint(), operatorQr.size())).convertToFormat(QImage::Format_RGB32),
            operatorQr.convertToFormat(QImage::Format_RGB32));
  // The passengers' code ends at the right edge: its left side is the picture's width less its
  // own.
  const QRect stopPart(QPoint(picture.width() - stopQr.width(), 0), stopQr.size());
  EXPECT_EQ(picture.copy(stopPart).convertToFormat(QImage::Format_RGB32),
            stopQr.convertToFormat(QImage::Format_RGB32));
}

TEST(PassengerKeyTest, keptBesideTheSettingsInAFileOfItsOwn_readableByTheUserOnly) {
  QTemporaryDir dir;
  const QString settings = dir.filePath(QStringLiteral("dez4.in4"));
  // Each object stands for one start of the program, with the settings path as all they share.
  PassengerStop first(ServerLimits{}), again(ServerLimits{}), renewed(ServerLimits{});
  keepPassengerKey(first, settings, false);
  // No key file exists at the first call, so that one makes it; this one finds it and takes the
  // same key, so an address already handed out still works.
  keepPassengerKey(again, settings, false);
  EXPECT_EQ(again.key().hex(), first.key().hex());
  const QString file = keyFilePath(settings, passengerKeyName());
  EXPECT_NE(file, keyFilePath(settings, RemoteBoard::operatorKeyName()));
  EXPECT_TRUE(QFileInfo(file).isFile());
  // Only the bits of the group and of others are looked at, and none may be set; the owner's own
  // are left out of the comparison.
  EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  // With true a new key is made although one is already kept, so addresses with the earlier key no
  // longer match.
  keepPassengerKey(renewed, settings, true);
  EXPECT_NE(renewed.key().hex(), first.key().hex());
}

}  // namespace
}  // namespace dez4::test
