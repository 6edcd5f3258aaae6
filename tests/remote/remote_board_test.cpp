// The board's server tied to the program's windows, seen from a WebSocket
// page in this process.

#include "app/remote_board.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "app/form1.h"
#include "app/frm_ctl.h"
#include "app/program.h"
#include "app/remote_board_bridge.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "platform/dialogs/support_dialogs.h"
#include "remote/remote_board_server.h"
#include "tests/app/route_fixture.h"
#include "tests/remote/remote_test_page.h"
#include "tests/support/fake_system.h"
#include "tests/support/message_recorder.h"

namespace dez4::test {
namespace {

class RemoteBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program.settings().setText(QStringLiteral("FareDataFolder"), dir.path());
    std::vector<FareRow> rows = makeRoute(3, [](int r, int k) { return qint16(100 * r + k); });
    rows[1].StopName = QStringLiteral("県立中央病院前東口バスターミナル北側乗場");
    writeFareFile(dir.path(), QStringLiteral("7.hy3"), rows);
    program.start();
    ASSERT_TRUE(remote.listen(ServeAddress{QHostAddress(QHostAddress::LocalHost), 0}));
    remote.attach(program);
  }
  QUrl socket(const QString &path) {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(remote.server().port()).arg(path));
  }
  void press(PanelCommand command) {
    TestPage page;
    ASSERT_TRUE(page.open(
        socket(QStringLiteral("/ws/panel?key=") + QString::fromLatin1(remote.server().key().hex()))));
    page.socket.sendTextMessage(QStringLiteral(R"({"press":"%1"})").arg(panelCommandName(command)));
    QTest::qWait(100);
  }
  frmCtl &panel() { return program.controlPanel(); }

  QTemporaryDir dir;
  FakeSystem system;
  MessageRecorder messages;
  Program program;
  RemoteBoard remote;
};

TEST_F(RemoteBoardTest, theVersionTextEndsWithBothAddresses) {
  QString shown;
  SupportDialogHooks hooks;
  hooks.dlg110 = [&](QWidget *, int, const QString &text) { shown = text; };
  setSupportDialogHooks(hooks);
  panel().Command8()->click();
  setSupportDialogHooks({});
  const QString port = QString::number(remote.server().port());
  EXPECT_TRUE(shown.endsWith(QStringLiteral("  ServiceRelease 1\r\n\r\nboard: http://127.0.0.1:") + port +
                             QStringLiteral("/\r\npanel: http://127.0.0.1:") + port +
                             QStringLiteral("/panel?key=") +
                             QString::fromLatin1(remote.server().key().hex()) + QStringLiteral("\r\n")))
      << shown.toStdString();
}

TEST_F(RemoteBoardTest, aScrollingNameSendsOnlyItsOffsetsNotTheBoard) {
  for (PanelCommand c :
       {PanelCommand::KeyRoute, PanelCommand(int(PanelCommand::Key0) + 7), PanelCommand::KeypadReset})
    press(c);
  ASSERT_EQ(panel().routeState().RouteNo, QStringLiteral("7"));
  TestPage viewer;
  ASSERT_TRUE(viewer.open(socket(QStringLiteral("/ws/board"))));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.binariesOf('B').isEmpty(); }));
  press(PanelCommand::StopForward);
  ASSERT_TRUE(program.board().ChimeiCtl()->isScrolling());
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.binariesOf('X').size() > 5; }, 5000));
  const qsizetype boards = viewer.binariesOf('B').size(), strips = viewer.binariesOf('S').size();
  const qsizetype offsets = viewer.binariesOf('X').size();
  QTest::qWait(500);
  EXPECT_EQ(viewer.binariesOf('B').size(), boards);
  EXPECT_EQ(viewer.binariesOf('S').size(), strips);
  EXPECT_GT(viewer.binariesOf('X').size(), offsets + 10);
  // The strip went out whole, as the line holds it.
  const QImage strip = pictureIn(viewer.binariesOf('S').last());
  EXPECT_GT(strip.width(), ChimeiCtl_C2::kWidth);
  EXPECT_EQ(strip.convertToFormat(QImage::Format_RGB32), program.board().ChimeiCtl()->strip());
  const QByteArray lastOffset = viewer.binariesOf('X').last();
  EXPECT_EQ(qFromLittleEndian<qint32>(lastOffset.constData() + 1), program.board().ChimeiCtl()->stripLeft());
}

TEST_F(RemoteBoardTest, theStripOfAVeryLongNameIsSentOnlyUpToItsLimit) {
  TestPage viewer;
  ASSERT_TRUE(viewer.open(socket(QStringLiteral("/ws/board"))));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.binariesOf('S').isEmpty(); }));
  ChimeiCtl_C2 &line = *program.board().ChimeiCtl();
  line.SetChimei(QString(2000, u'駅'));
  ASSERT_GT(line.stripWidth(), RemoteBoardServer::kMaxStripWidth);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return pictureIn(viewer.binariesOf('S').last()).width() > ChimeiCtl_C2::kWidth; }));
  const QImage strip = pictureIn(viewer.binariesOf('S').last());
  EXPECT_EQ(strip.width(), RemoteBoardServer::kMaxStripWidth);
  EXPECT_EQ(strip.convertToFormat(QImage::Format_RGB32),
            line.strip().copy(0, 0, strip.width(), strip.height()));
}

TEST(RemoteBoardWarning, isGivenForEveryAddressButLoopback) {
  for (const char *quiet : {"8080", "127.0.0.1:1", "127.5.6.7:1", "localhost:1", "[::1]:1"})
    EXPECT_EQ(RemoteBoard::networkWarning(*parseServeAddress(QString::fromLatin1(quiet))), QString())
        << quiet;
  for (const char *loud : {"0.0.0.0:1", "192.168.1.5:1", "[::]:1", "[fe80::1]:1"}) {
    const QString warning = RemoteBoard::networkWarning(*parseServeAddress(QString::fromLatin1(loud)));
    EXPECT_TRUE(warning.contains(QStringLiteral("warning: the board is reachable from the network"))) << loud;
    EXPECT_TRUE(warning.contains(QStringLiteral("警告: 盤面はネットワークから見えます"))) << loud;
  }
}

TEST_F(RemoteBoardTest, aPressOnADisabledButtonDoesNothing) {
  ASSERT_FALSE(panel().Command2(1)->isEnabled());
  press(PanelCommand::StopForward);
  press(PanelCommand::DisplayClear);
  EXPECT_EQ(panel().routeState().CurrentStop, 0);
  EXPECT_FALSE(panel().Check1()->isChecked());
  press(PanelCommand::BacklightOn2);
  EXPECT_TRUE(panel().Option4(2)->isChecked());
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace dez4::test
