// The board's server tied to the program's windows, seen from a WebSocket
// page in this process.

#include "app/remote_board.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "app/address_qr.h"
#include "app/application.h"
#include "app/command_line.h"
#include "app/form1.h"
#include "app/frm_ctl.h"
#include "app/program.h"
#include "app/remote_board_bridge.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "platform/dialogs/support_dialogs.h"
#include "platform/terminal.h"
#include "remote/remote_board_server.h"
#include "tests/remote/remote_test_page.h"
#include "tests/support/fake_system.h"
#include "tests/support/message_recorder.h"
#include "tests/support/route_fixture.h"

namespace dez4::test {
namespace {

// Each test gets its own program, started on a temporary fare folder, with a server on a loopback
// port attached to it. The pages a test opens run in the same thread, so nothing passes between
// page and server until the test lets the event loop run, with qWait or qWaitFor.
class RemoteBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program.settings().setText(QStringLiteral("FareDataFolder"), dir.path());
    // A fare tells where it came from: row 2, column 5 gives 100 * 2 + 5 = 205.
    std::vector<FareRow> rows = makeRoute(3, [](int r, int k) { return qint16(100 * r + k); });
    // The second row gets a name too wide for the stop-name line, so one step forward from the
    // first stop starts a scroll.
    rows[1].StopName = QStringLiteral("県立中央病院前東口バスターミナル北側乗場");
    writeFareFile(dir.path(), QStringLiteral("7.hy3"), rows);
    program.start();
    // Port 0 lets the system pick a free port, so tests can run side by side; the real number has
    // to be read from the server afterwards.
    ASSERT_TRUE(remote.listen(ServeAddress{QHostAddress(QHostAddress::LocalHost), 0}));
    remote.attach(program);
  }
  // The path goes in after the port, so a percent sign in it is not taken for a place marker.
  QUrl socket(const QString &path) {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(remote.server().port()).arg(path));
  }
  // Sends one press as an operator page would, over a connection of its own that ends when the
  // page goes out of scope. A failed ASSERT here leaves only this helper; the calling test goes
  // on.
  void press(PanelCommand command) {
    TestPage page;
    ASSERT_TRUE(page.open(
        socket(QStringLiteral("/ws/panel?key=") + QString::fromLatin1(remote.server().key().hex()))));
    page.socket.sendTextMessage(QStringLiteral(R"({"press":"%1"})").arg(panelCommandName(command)));
    // A fixed wait, because a press on a disabled button changes nothing that could be waited for.
    // It also keeps the page alive until the message has gone out.
    QTest::qWait(100);
  }
  frmCtl &panel() { return program.controlPanel(); }

  // Members are destroyed in reverse order: the remote board goes before the program whose windows
  // it is attached to, and the folder goes last.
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
  // The hook writes to the local `shown` by reference, so it must be taken out before the test
  // returns.
  setSupportDialogHooks({});
  const QString port = QString::number(remote.server().port());
  // Only the end of the text is compared, which leaves the version lines before it free to change.
  EXPECT_TRUE(shown.endsWith(QStringLiteral("  ServiceRelease 1\r\n\r\nboard: http://127.0.0.1:") + port +
                             QStringLiteral("/\r\npanel: http://127.0.0.1:") + port +
                             QStringLiteral("/panel?key=") +
                             QString::fromLatin1(remote.server().key().hex()) + QStringLiteral("\r\n")))
      << shown.toStdString();
}

TEST_F(RemoteBoardTest, aFloodOfBacklightPressesIsTakenAtMostOnceAFrameTheLatestWinning) {
  int clicks = 0;
  // Counting clicks on all three options catches a press that reaches the wrong button as well as
  // one too many.
  for (int i = 0; i < 3; ++i)
    QObject::connect(panel().Option4(i), &QAbstractButton::clicked, [&clicks] { ++clicks; });
  // As fast as a page could: in one turn of the program, on and off and on.
  constexpr int kPresses = 200;
  // Emitting the signal directly goes round the sockets, so all 200 presses fall between two
  // frames. Even numbers ask for ON1 and odd ones for ON2: press 0 is ON1 and press 199, the last,
  // is ON2.
  for (int i = 0; i < kPresses; ++i)
    emit remote.server().commandReceived(i % 2 ? PanelCommand::BacklightOn2 : PanelCommand::BacklightOn1);
  // The first is taken at once, the rest wait for the next frame.
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(panel().Option4(1)->isChecked());
  ASSERT_TRUE(QTest::qWaitFor([&] { return clicks == 2; }));
  EXPECT_TRUE(panel().Option4(2)->isChecked());
  // Three more frames with no further click show that the 198 presses in between were dropped, not
  // queued.
  QTest::qWait(3 * ChimeiCtl_C2::kFrameIntervalMs);
  EXPECT_EQ(clicks, 2);
  // Another press comes once a frame has gone: taken at once.
  emit remote.server().commandReceived(PanelCommand::BacklightOff);
  EXPECT_EQ(clicks, 3);
  EXPECT_TRUE(panel().Option4(0)->isChecked());
  // Other presses are never put off.
  const QString before = panel().Label2(0)->text();
  // Both keys are sent with no wait between them or before the check, so either one being held for
  // a frame would show in the label.
  emit remote.server().commandReceived(PanelCommand::KeyRoute);
  emit remote.server().commandReceived(PanelCommand(int(PanelCommand::Key0) + 4));
  EXPECT_NE(panel().Label2(0)->text(), before);
}

TEST_F(RemoteBoardTest, theOperatorKeyIsPrintedOnlyOnATerminalAndElseWhereItIsShownIsSaid) {
  const QString port = QString::number(remote.server().port());
  const QString key = QString::fromLatin1(remote.server().key().hex());
  remote.setKeyFile(QStringLiteral("/home/driver/dez4.operator-key"));
  struct Case {
    bool terminal;
    QString printed;
  };
  // The marker %1 stands twice in each text and both places take the port; only the terminal's
  // text has a %2 for the key.
  const Case cases[] = {
      {true, QStringLiteral("board: http://127.0.0.1:%1/\npanel: http://127.0.0.1:%1/panel?key=%2\n")
                 .arg(port, key)},
      {false, QStringLiteral("board: http://127.0.0.1:%1/\npanel: http://127.0.0.1:%1/panel\n").arg(port)},
  };
  for (const Case &c : cases) {
    // The hook refers to the loop's `c`, so it is set anew for each case and cleared once the loop
    // is over.
    setTerminalHook([&] { return c.terminal; });
    EXPECT_EQ(remote.printedLines(), c.printed) << c.terminal;
  }
  setTerminalHook({});
  const QString note = remote.keyNote();
  // The word is in half-width katakana, and the comparison is exact: the same word in full-width
  // letters would not match.
  EXPECT_TRUE(note.contains(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"))) << note.toStdString();
  EXPECT_TRUE(note.contains(QStringLiteral("/home/driver/dez4.operator-key"))) << note.toStdString();
  // The note may name the file that holds the key, but must not contain the key itself.
  EXPECT_FALSE(note.contains(key));
  // The version box still shows the key.
  EXPECT_TRUE(remote.addressLines().contains(QStringLiteral("/panel?key=") + key));
}

TEST_F(RemoteBoardTest, aScrollingNameSendsOnlyItsOffsetsNotTheBoard) {
  // Route, 7, reset selects route 7, the one fare file the fixture writes. The digit is reached by
  // counting on from Key0, which relies on the digit commands standing in order in the enum.
  for (PanelCommand c :
       {PanelCommand::KeyRoute, PanelCommand(int(PanelCommand::Key0) + 7), PanelCommand::KeypadReset})
    press(c);
  ASSERT_EQ(panel().routeState().RouteNo, QStringLiteral("7"));
  TestPage viewer;
  ASSERT_TRUE(viewer.open(socket(QStringLiteral("/ws/board"))));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.binariesOf('B').isEmpty(); }));
  press(PanelCommand::StopForward);
  ASSERT_TRUE(program.board().ChimeiCtl()->isScrolling());
  // Waiting for more than five offsets puts the counts below well after the stop change, so the
  // board and strip pictures it caused are not mistaken for ones sent by the scroll.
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
  // Both sides need the same pixel format, since QImage's equality also compares formats.
  EXPECT_EQ(strip.convertToFormat(QImage::Format_RGB32), program.board().ChimeiCtl()->strip());
  const QByteArray lastOffset = viewer.binariesOf('X').last();
  // The offset follows the message's first byte as a signed 32-bit little-endian number; it has to
  // be signed because a strip moving left goes below zero.
  EXPECT_EQ(qFromLittleEndian<qint32>(lastOffset.constData() + 1), program.board().ChimeiCtl()->stripLeft());
}

// The window's scroll driven frame by frame on the test's clock: a page that
// runs the scroll itself is sent the scroll's state when it starts, at the
// end of each pass, and when the window's scroll goes otherwise than the page
// computes (a late frame held it back, its speed changed), and at no other
// frame.
TEST_F(RemoteBoardTest, aPageRunningTheScrollIsSentItsStateOnlyWhenTheWindowsScrollGoesOtherwise) {
  ChimeiCtl_C2 &line = *program.board().ChimeiCtl();
  qint64 clock = 1000;
  // From here the scroll's time moves only when the test adds to `clock`, so the expected times
  // can be stated to the millisecond however slowly the test runs.
  line.setMonotonicClock([&clock] { return clock; });
  line.setSpeed(40);
  line.setScrollStartWait(300);
  TestPage runner, offsets;
  // The query string makes the difference between the two pages: this one gets scroll states
  // ('R'), the plain one gets an offset ('X') as the strip moves.
  ASSERT_TRUE(runner.open(socket(QStringLiteral("/ws/board?scroll=page"))));
  ASSERT_TRUE(offsets.open(socket(QStringLiteral("/ws/board"))));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !runner.binariesOf('S').isEmpty() && !offsets.binariesOf('S').isEmpty(); }));
  line.SetChimei(QStringLiteral("県立中央病院前東口バスターミナル北側乗場"));
  ASSERT_TRUE(line.isScrolling());
  // Lets the messages for the new name arrive first, so that the counts taken next already include
  // the state sent at the scroll's start.
  QTest::qWait(50);
  const qsizetype boards = runner.binariesOf('B').size(), runsBefore = runner.binariesOf('R').size();

  // A state the runner page should get. Phase 1 is a pause and phase 2 is movement.
  struct Sent {
    int phase;
    double atMs, position;
  };
  // The start state: pausing at position 0, at clock 1000 because no frame has run yet.
  QList<Sent> expected{{1, 1000, 0}};
  int framesMoved = 0;
  // Runs one frame `ms` after the last and returns whether a pass ended in it, which lets the
  // loops below stop exactly on the frame that owes a state.
  auto frame = [&](int ms) {
    const quint64 passes = line.scrollState().passesEnded();
    const int left = line.stripLeft();
    clock += ms;
    line.advanceScroll();
    if (line.stripLeft() != left) ++framesMoved;
    return line.scrollState().passesEnded() != passes;
  };
  // Notes that the frame just run must have sent a state, with the clock and position as they are
  // now. It has to be called before the next frame moves both.
  auto now = [&](int phase) { expected << Sent{phase, double(clock), line.scrollState().position()}; };
  // The first pause, then moving until the first pass ends.
  while (!frame(16)) {
  }
  now(1);
  // Into the second pass; one frame comes 250 ms late, then the speed changes.
  while (line.isScrollPausing()) frame(17);
  // Neither the pause running out nor these on-time frames add an expected state, since the page
  // can work them out from the last one.
  for (int i = 0; i < 5; ++i) frame(15);
  frame(250);
  now(2);
  for (int i = 0; i < 5; ++i) frame(16);
  // The change is expected with the next frame's time and position, not at the call itself, so
  // `now(2)` comes after a frame.
  line.setSpeed(25);
  frame(16);
  now(2);
  while (!frame(16)) {
  }
  now(1);
  // 480 ms of ordinary frames that must add no state.
  for (int i = 0; i < 30; ++i) frame(16);

  ASSERT_TRUE(
      QTest::qWaitFor([&] { return runner.binariesOf('R').size() >= runsBefore + expected.size() - 1; }));
  // Gives a surplus state time to arrive, so that the count below would catch it.
  QTest::qWait(100);
  // The start state was already counted in `runsBefore`, hence the -1. With 2 counted before and 5
  // expected, the wait is for 2 + 5 - 1 = 6 messages, and those from index 1 on are the 5 to
  // compare.
  const QList<QByteArray> runs = runner.binariesOf('R').mid(runsBefore - 1);
  ASSERT_EQ(runs.size(), expected.size());
  for (qsizetype i = 0; i < runs.size(); ++i) {
    const ScrollRunFields run = scrollRunIn(runs[i]);
    EXPECT_EQ(run.phase, expected[i].phase) << "state " << i;
    EXPECT_EQ(run.atMs, expected[i].atMs) << "state " << i;
    // Compared exactly, with no tolerance: the page computes on from this number, so a rounded one
    // would let the two scrolls drift apart.
    EXPECT_EQ(run.position, expected[i].position) << "state " << i;
    EXPECT_EQ(run.stripWidth, line.stripWidth()) << "state " << i;
  }
  // No time had passed at the start, so the whole start wait is still left.
  EXPECT_EQ(scrollRunIn(runs.first()).pauseLeftMs, 300);
  EXPECT_EQ(scrollRunIn(runs.last()).speed, 25);
  EXPECT_EQ(runner.binariesOf('B').size(), boards);
  EXPECT_TRUE(runner.binariesOf('X').isEmpty());
  // A page of offsets is still sent where the strip stands.
  ASSERT_GT(framesMoved, 30);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    // While no offset has come the index is -1, for which `value` gives an empty array; the size
    // check then fails and the wait goes on.
    const QByteArray last = offsets.binariesOf('X').value(offsets.binariesOf('X').size() - 1);
    return last.size() == 5 && qFromLittleEndian<qint32>(last.constData() + 1) == line.stripLeft();
  }));
  EXPECT_TRUE(offsets.binariesOf('R').isEmpty());
}

TEST_F(RemoteBoardTest, theStripOfAVeryLongNameIsSentOnlyUpToItsLimit) {
  TestPage viewer;
  ASSERT_TRUE(viewer.open(socket(QStringLiteral("/ws/board"))));
  // `last()` below needs a list that is not empty, so the first strip must be here before the name
  // changes.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.binariesOf('S').isEmpty(); }));
  ChimeiCtl_C2 &line = *program.board().ChimeiCtl();
  line.SetChimei(QString(2000, u'駅'));
  // Without a strip wider than the limit the test would prove nothing about the cut.
  ASSERT_GT(line.stripWidth(), RemoteBoardServer::kMaxStripWidth);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return pictureIn(viewer.binariesOf('S').last()).width() > ChimeiCtl_C2::kWidth; }));
  const QImage strip = pictureIn(viewer.binariesOf('S').last());
  EXPECT_EQ(strip.width(), RemoteBoardServer::kMaxStripWidth);
  // The cut takes from the right: what is sent equals the left part of the line's own strip.
  EXPECT_EQ(strip.convertToFormat(QImage::Format_RGB32),
            line.strip().copy(0, 0, strip.width(), strip.height()));
}

TEST(RemoteBoardWarning, isGivenForEveryAddressButLoopback) {
  // A bare port means loopback, and every 127.x.x.x address counts as loopback, not just
  // 127.0.0.1.
  for (const char *quiet : {"8080", "127.0.0.1:1", "127.5.6.7:1", "localhost:1", "[::1]:1"})
    EXPECT_EQ(RemoteBoard::networkWarning(*parseServeAddress(QString::fromLatin1(quiet))), QString())
        << quiet;
  for (const char *loud : {"0.0.0.0:1", "192.168.1.5:1", "[::]:1", "[fe80::1]:1"}) {
    const QString warning = RemoteBoard::networkWarning(*parseServeAddress(QString::fromLatin1(loud)));
    EXPECT_TRUE(warning.contains(QStringLiteral("warning: the board is reachable from the network"))) << loud;
    EXPECT_TRUE(warning.contains(QStringLiteral("警告: 盤面はネットワークから見えます"))) << loud;
  }
}

// The panel is looked at only while an operator page is connected: a board
// page alone, with nothing changing, wakes the bridge for nothing; an operator
// page that comes is told the panel as it is at once, not as it was before.
TEST_F(RemoteBoardTest, theBridgeSleepsWithOnlyABoardPage_andAnOperatorPageGetsThePanelAsItIs) {
  TestPage board;
  ASSERT_TRUE(board.open(socket(QStringLiteral("/ws/board"))));
  // Lets the wake-ups caused by the connection itself pass before the count is taken.
  QTest::qWait(50);
  const quint64 before = remote.bridge()->wakeUps();
  // Longer than the panel's look-again interval.
  QTest::qWait(300);
  EXPECT_EQ(remote.bridge()->wakeUps(), before);

  // Button 10 is the route key. The keys are clicked while no operator page is connected, so the
  // bridge has not been looking at the panel when they change it.
  panel().CommandButton1(10)->click();
  panel().CommandButton1(7)->click();
  const QString keyed = panel().Label2(0)->text();
  ASSERT_FALSE(keyed.isEmpty());
  TestPage operatorPage;
  ASSERT_TRUE(operatorPage.open(
      socket(QStringLiteral("/ws/panel?key=") + QString::fromLatin1(remote.server().key().hex()))));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !operatorPage.texts.isEmpty(); }, 5000));
  // The very first message is checked; a later one with the right number would not show that the
  // page started from the present panel.
  EXPECT_TRUE(operatorPage.texts.first().contains(QStringLiteral(R"("keypadRoute":"%1")").arg(keyed).toUtf8()))
      << operatorPage.texts.first().toStdString();
  // While it is connected the panel is looked at again and again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return remote.bridge()->wakeUps() > before + 1; }, 5000));
}

TEST_F(RemoteBoardTest, aPressOnADisabledButtonDoesNothing) {
  // No route has been chosen yet, which is what leaves the forward button disabled.
  ASSERT_FALSE(panel().Command2(1)->isEnabled());
  press(PanelCommand::StopForward);
  press(PanelCommand::DisplayClear);
  EXPECT_EQ(panel().routeState().CurrentStop, 0);
  EXPECT_FALSE(panel().Check1()->isChecked());
  // The same way of pressing works on an enabled button, so the silence above comes from the
  // disabled buttons and not from lost messages.
  press(PanelCommand::BacklightOn2);
  EXPECT_TRUE(panel().Option4(2)->isChecked());
  EXPECT_TRUE(messages.empty());
}

TEST_F(RemoteBoardTest, everyButtonOfTheOperatorPageClicksItsOwnButtonOfThePanel) {
  // The page's name of each button, the control panel's button it stands
  // for and that button's caption, which the page shows as well.
  struct Case {
    const char *press;
    const char *panelButton;
    const char *caption;
  };
  const Case cases[] = {
      {"back", "Command2_0", "データ戻し"},     {"forward", "Command2_1", "データ送り"},
      {"clear", "Check1", "表示消去"},          {"tapeBack", "cmdTapeBack", "戻し"},
      {"tapeNext", "cmdTapeNext", "送り"},      {"tapeStop", "cmdTapeStop", "■"},
      {"backlight0", "Option4_0", "OFF"},       {"backlight1", "Option4_1", "ON1"},
      {"backlight2", "Option4_2", "ON2"},       {"key0", "CommandButton1_0", "0"},
      {"key1", "CommandButton1_1", "1"},        {"key2", "CommandButton1_2", "2"},
      {"key3", "CommandButton1_3", "3"},        {"key4", "CommandButton1_4", "4"},
      {"key5", "CommandButton1_5", "5"},        {"key6", "CommandButton1_6", "6"},
      {"key7", "CommandButton1_7", "7"},        {"key8", "CommandButton1_8", "8"},
      {"key9", "CommandButton1_9", "9"},        {"route", "CommandButton1_10", "系統"},
      {"section", "CommandButton1_11", "区間"}, {"reset", "Command1_1", "リセット"},
  };
  QFile pageFile(QStringLiteral(":/remote/panel.html"));
  ASSERT_TRUE(pageFile.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(pageFile.readAll());
  QSet<QAbstractButton *> buttons;
  for (const Case &c : cases) {
    // The name goes through the same parser as a page's message and must come back unchanged from
    // `panelCommandName`, so the two tables cannot part unnoticed.
    const std::optional<PanelCommand> command =
        parsePanelMessage(QByteArray(R"({"press":")") + c.press + R"("})");
    ASSERT_TRUE(command) << c.press;
    EXPECT_EQ(panelCommandName(*command), QLatin1String(c.press));
    QAbstractButton *button = panel().buttonFor(panelActionFor(*command));
    ASSERT_NE(button, nullptr) << c.press;
    EXPECT_EQ(button->objectName(), QLatin1String(c.panelButton)) << c.press;
    EXPECT_EQ(button->text(), QString::fromUtf8(c.caption)) << c.press;
    buttons.insert(button);
    // Skips the rest of the tag and captures the text up to the next one. A button missing from
    // the page gives an empty capture, which matches no caption.
    const QRegularExpression onPage(
        QStringLiteral("data-press=\"%1\"[^>]*>([^<]*)<").arg(QLatin1String(c.press)));
    EXPECT_EQ(onPage.match(page).captured(1), QString::fromUtf8(c.caption)) << c.press;
  }
  // A set drops duplicates, so two commands leading to one button would leave fewer than the 22
  // cases.
  EXPECT_EQ(buttons.size(), qsizetype(std::size(cases)));
  // Together with the match for each case, this shows that the page has no press button missing
  // from the table.
  EXPECT_EQ(page.count(QStringLiteral("data-press=")), qsizetype(std::size(cases)));
}

TEST_F(RemoteBoardTest, theVersionBoxShowsTheOperatorPagesAddressAsAQrCode) {
  QImage shown;
  SupportDialogHooks hooks;
  // The text hook is set although its text is not needed, so that it stands in for the dialog here
  // too.
  hooks.dlg110 = [](QWidget *, int, const QString &) {};
  hooks.dlg110Picture = [&](const QImage &picture) { shown = picture; };
  setSupportDialogHooks(hooks);
  panel().Command8()->click();
  setSupportDialogHooks({});
  const AddressQr qr = addressQr(remote.server().panelUrl().toString());
  ASSERT_FALSE(qr.isNull());
  EXPECT_EQ(shown, addressQrImage(qr, 3));
  // The two addresses must give different codes, or the check above could not tell the operator
  // page's from the board's.
  EXPECT_NE(qr.dark, addressQr(remote.server().boardUrl().toString()).dark);
}

TEST(AddressQr, isAQrCodeWithItsQuietZoneInPicturesAndInTerminalLines) {
  const AddressQr qr =
      addressQr(QStringLiteral("http://192.168.1.5:8080/panel?key=00112233445566778899aabbccddeeff"));
  ASSERT_FALSE(qr.isNull());
  // A QR code of version v is 17 + 4v modules a side, then four light ones
  // around it.
  EXPECT_EQ((qr.size - 8 - 17) % 4, 0) << qr.size;
  for (int i = 0; i < qr.size; ++i) {
    for (int q = 0; q < 4; ++q) {
      EXPECT_FALSE(qr.isDark(i, q));
      EXPECT_FALSE(qr.isDark(q, i));
      EXPECT_FALSE(qr.isDark(i, qr.size - 1 - q));
    }
  }
  // The finder pattern at the top left: a dark ring, a light ring, a dark
  // square of three.
  for (int y = 0; y < 7; ++y) {
    // Adding 4 steps over the quiet zone. At x = 1, y = 3 the module is in the light ring; at x =
    // 3, y = 3 it is in the dark centre.
    for (int x = 0; x < 7; ++x) {
      const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
      const bool centre = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      EXPECT_EQ(qr.isDark(x + 4, y + 4), ring || centre) << x << ',' << y;
    }
  }
  const QImage image = addressQrImage(qr, 3);
  EXPECT_EQ(image.size(), QSize(qr.size * 3, qr.size * 3));
  // At three pixels a module, module 4 covers pixels 12 to 14, so pixel 13 is the middle of the
  // first dark module. Pixel 1 is the middle of a quiet-zone module.
  EXPECT_EQ(image.pixel(4 * 3 + 1, 4 * 3 + 1), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));

  const QStringList lines = addressQrText(qr).split(u'\n', Qt::SkipEmptyParts);
  // A text line holds two module rows. The size is odd, so the last line holds one row alone: 41
  // rows take 21 lines.
  ASSERT_EQ(lines.size(), (qr.size + 1) / 2);
  for (const QString &line : lines) {
    EXPECT_TRUE(line.startsWith(QStringLiteral("\x1b[30;107m")));
    EXPECT_TRUE(line.endsWith(QStringLiteral("\x1b[0m")));
    // The colour sequence at the start is 9 characters and the reset at the end is 4; what remains
    // is one character a module.
    EXPECT_EQ(line.size() - 9 - 4, qr.size);
  }
  // Line 2 holds module rows 4 and 5: the finder pattern's top edge over its ring.
  const QString row = lines[2].mid(9, qr.size);
  // A full block is dark in both rows, an upper half block only in the upper one. The edge is dark
  // all along, while the ring below it is dark only at its two ends.
  EXPECT_EQ(row.mid(4, 7), QStringLiteral("█▀▀▀▀▀█"));
}

TEST(ServingAtStart, aPortInUseIsToldInAMessageBoxAsWellAsOnStandardError) {
  // Holds the port for the whole test, so that the server's own attempt to listen on it must fail.
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  QTemporaryDir dir;
  MessageRecorder messages;
  CommandLine line = parseCommandLine({QStringLiteral("--serve"), QString::number(taken.serverPort())});
  ASSERT_TRUE(line.error.isEmpty());
  EXPECT_EQ(startServing(line, dir.filePath(QStringLiteral("dez4.operator-key"))), nullptr);
  ASSERT_EQ(messages.count(), 1);
  EXPECT_EQ(messages.last().icon, MessageIcon::Error);
  EXPECT_TRUE(messages.last().text.contains(
      QStringLiteral("cannot listen on 127.0.0.1 port %1").arg(taken.serverPort())))
      << messages.last().text.toStdString();
  EXPECT_TRUE(messages.last().text.contains(QStringLiteral("ほかのポート")));
}

TEST(ServingAtStart, theOperatorKeyIsKeptUntilANewOneIsAskedFor) {
  QTemporaryDir dir;
  MessageRecorder messages;
  const QString keyFile = dir.filePath(QStringLiteral("dez4.operator-key"));
  // Stands for one run of the program: the remote board is destroyed on return, so the key can
  // reach the next run only through the file. A failed start gives an empty key.
  auto serve = [&](const char *arguments) {
    std::unique_ptr<RemoteBoard> remote =
        startServing(parseCommandLine(QString::fromLatin1(arguments).split(u' ')), keyFile);
    return remote ? remote->server().key().hex() : QByteArray();
  };
  const QByteArray first = serve("--serve 0");
  // 32 hex digits, a key of 16 bytes. This also rules out the empty result of a failed start,
  // which would make the comparison below pass for nothing.
  ASSERT_EQ(first.size(), 32);
  EXPECT_EQ(serve("--serve 0"), first);
  const QByteArray renewed = serve("--serve 0 --new-key");
  EXPECT_NE(renewed, first);
  // The new key must have replaced the old one in the file, not just been used for the one run.
  EXPECT_EQ(serve("--serve 0"), renewed);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace dez4::test
