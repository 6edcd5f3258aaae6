// The program itself, started with "--serve", as a browser or an attacker
// on this machine would meet it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <memory>

#include "tests/remote/remote_test_page.h"

namespace dez4::test {
namespace {

// The program reads and writes the settings file beside itself: a copy in a
// folder of its own keeps a user's file in the build folder (./scripts/run
// makes one) out of these tests, and these tests out of it.
QString programCopy() {
  // One folder serves every test of the run and goes away at exit. The key file written beside the
  // copy therefore outlives a single test, which the restart test relies on.
  static QTemporaryDir folder;
  static const QString copy = [] {
    const QString path = folder.filePath(QStringLiteral("dez4"));
    // QFile::copy carries the permissions over, so the copy can be executed. If copying fails, the
    // built program itself is used, and its own folder then receives the files.
    return QFile::copy(QStringLiteral(DEZ4_EXECUTABLE), path) ? path : QStringLiteral(DEZ4_EXECUTABLE);
  }();
  return copy;
}

// Each test gets a process of its own. SetUp starts it and turns what it prints into the two
// addresses, TearDown ends it, and one test calls both by hand to restart the program.
class ServedProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program.setProcessChannelMode(QProcess::SeparateChannels);
    // Port 0 lets the system pick a free port, so the real one has to be read from the output
    // below.
    program.start(programCopy(), {QStringLiteral("--serve"), QStringLiteral("127.0.0.1:0")});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
          // Output may arrive in pieces. It is gathered until the panel line has its line end, so
          // that a half-written address is not parsed.
          output += program.readAllStandardOutput();
          return output.contains("panel: ") && output.endsWith('\n');
        },
        20000))
        << output.toStdString();
    // Standard output is a pipe here: the panel's address comes without its
    // key, which is read from the key file as its user would.
    const QRegularExpression lines(
        QStringLiteral("^board: (http://127\\.0\\.0\\.1:\\d+/)\\npanel: (\\1panel)\\n$"));
    const QRegularExpressionMatch match = lines.match(QString::fromUtf8(output));
    ASSERT_TRUE(match.hasMatch()) << output.toStdString();
    QFile kept(keyFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray key = kept.readAll().trimmed();
    ASSERT_EQ(key.size(), 32);
    board = QUrl(match.captured(1));
    panel = QUrl(match.captured(2) + QStringLiteral("?key=") + QString::fromLatin1(key));
  }
  void TearDown() override {
    // Killing gives the program no chance to tidy up. The wait matters for the restart test, since
    // a QProcess cannot be started again while it is still running.
    program.kill();
    program.waitForFinished(5000);
  }

  // Built from programCopy(), so it follows the program that really runs, even when the copy
  // failed.
  static QString keyFile() {
    return QFileInfo(programCopy()).dir().filePath(QStringLiteral("dez4.operator-key"));
  }
  // Usable after SetUp only, because the port comes from the parsed board address.
  QUrl socketUrl(const QString &pathAndQuery) {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(board.port()).arg(pathAndQuery));
  }
  // The query of the panel page, "key=...", is handed on unchanged, so page and socket use the
  // same key.
  QUrl panelSocket() { return socketUrl(QStringLiteral("/ws/panel?") + panel.query()); }

  // Gives 0 when no HTTP answer comes at all, so a dead server fails a comparison with 200 or 403.
  int statusOf(const QUrl &url) { return httpStatus(url); }

  QProcess program;
  QByteArray output, errors;
  QUrl board, panel;
};

TEST_F(ServedProgramTest, printsBothAddressesAndKeepsThePanelBehindItsKey) {
  // Where the key is shown is said on standard error.
  ASSERT_TRUE(QTest::qWaitFor([this] {
    // The message may come after the addresses on standard output, so it is gathered here until
    // the path of the key file appears in it.
    errors += program.readAllStandardError();
    return errors.contains(keyFile().toLocal8Bit());
  })) << errors.toStdString();
  // The path is told, the key itself is not.
  EXPECT_FALSE(errors.contains(QUrlQuery(panel).queryItemValue(QStringLiteral("key")).toLatin1()));
  EXPECT_EQ(statusOf(board), 200);
  EXPECT_EQ(statusOf(panel), 200);
  QUrl withoutKey = panel;
  // A null string removes the query altogether, so plain "/panel" is asked for.
  withoutKey.setQuery(QString());
  EXPECT_EQ(statusOf(withoutKey), 403);
}

TEST_F(ServedProgramTest, keepsTheOperatorKeyForTheUserAloneAcrossARestart) {
  QFile kept(keyFile());
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  // SetUp read the key from this same file, so equality means that the content has not changed
  // since.
  EXPECT_EQ(kept.readAll().trimmed(), QUrlQuery(panel).queryItemValue(QStringLiteral("key")).toLatin1());
  // Masking out the owner's read and write bits must leave nothing. A file of mode 0644 would keep
  // the read bits of group and others, and fail.
  EXPECT_EQ(kept.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                   QFileDevice::WriteUser),
            QFileDevice::Permissions());
  // A copy, because SetUp overwrites panel.
  const QUrl before = panel;
  TearDown();
  // Old text would end the wait in SetUp at once and yield the port of the process just killed.
  output.clear();
  SetUp();
  // The keys are compared and not the whole addresses, since port 0 may give another port after
  // the restart.
  EXPECT_EQ(QUrlQuery(panel).queryItemValue(QStringLiteral("key")),
            QUrlQuery(before).queryItemValue(QStringLiteral("key")));
}

TEST_F(ServedProgramTest, aFloodOfBadAndOversizedMessagesLeavesTheProgramRunning) {
  // The fixed seed gives the same sizes and bytes on each run, so a failing round can be repeated.
  QRandomGenerator random(16);
  std::vector<std::unique_ptr<TestPage>> pages;
  for (int round = 0; round < 40; ++round) {
    auto page = std::make_unique<TestPage>();
    // Parity picks the page and the remainder by three picks the frame type, so both pages meet
    // both: round 0 is panel text, 1 board binary, 2 panel binary, 3 board text.
    const bool toPanel = round % 2 == 0;
    ASSERT_TRUE(page->open(toPanel ? panelSocket() : socketUrl(QStringLiteral("/ws/board")))) << round;
    // The upper bound is excluded: 1 to 99999 bytes in rounds 0, 5, 10 and so on, otherwise 1 to
    // 5999.
    QByteArray junk(int(random.bounded(1, round % 5 == 0 ? 100000 : 6000)), '\0');
    for (char &c : junk) c = char(random.bounded(256));
    if (round % 3 == 0)
      page->socket.sendTextMessage(QString::fromLatin1(junk));
    else
      page->socket.sendBinaryMessage(junk);
    page->socket.sendTextMessage(QStringLiteral("{\"press\":"));
    // Keeping the page alive makes sure that a close seen below came from the program and not from
    // the page's own destructor.
    pages.push_back(std::move(page));
  }
  for (const auto &page : pages) EXPECT_TRUE(page->waitClosed());
  // Bare sockets that write half a request and never finish it.
  std::vector<std::unique_ptr<QTcpSocket>> stalled;
  for (int i = 0; i < 100; ++i) {
    stalled.push_back(std::make_unique<QTcpSocket>());
    stalled.back()->connectToHost(QHostAddress::LocalHost, board.port());
    // The connection is not made yet. The socket buffers these bytes and sends them once the event
    // loop runs in the wait below.
    stalled.back()->write("GET /panel?key=");
  }
  QTest::qWait(500);
  // Destroying the sockets drops the connections in one go, with their requests still unfinished.
  stalled.clear();
  QTest::qWait(200);

  EXPECT_EQ(program.state(), QProcess::Running);
  EXPECT_EQ(statusOf(board), 200);
  TestPage good;
  ASSERT_TRUE(good.open(panelSocket()));
  // A running process is not enough: a new panel page must still be let in and sent its first
  // message.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !good.texts.isEmpty(); }, 5000));
}

}  // namespace
}  // namespace dez4::test

namespace dez4::test {
namespace {

TEST(ServeOptionOnTheCommandLine, anythingElseIsAUsageErrorAndStartsNothing) {
  // In turn: no port, a host name as address, a port above 65535, an unknown option, --ride
  // together with --live, and --poll beside --ride.
  const QList<QStringList> wrong = {
      {QStringLiteral("--serve")},
      {QStringLiteral("--serve"), QStringLiteral("example.com:80")},
      {QStringLiteral("--serve"), QStringLiteral("70000")},
      {QStringLiteral("--verbose")},
      {QStringLiteral("--ride"), QStringLiteral("1"), QStringLiteral("--live"),
       QStringLiteral("http://127.0.0.1/feed"), QStringLiteral("--vehicle"), QStringLiteral("a"),
       QStringLiteral("--trip"), QStringLiteral("b")},
      {QStringLiteral("--ride"), QStringLiteral("1"), QStringLiteral("--poll"), QStringLiteral("5")}};
  // A usage error needs no window system either.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // With xcb chosen and no display named, Qt cannot start its window system. Exit code 2 thus
  // shows that the arguments were judged before that.
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  for (const QStringList &arguments : wrong) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(programCopy(), arguments);
    // Were the arguments accepted, the program would keep running and this wait would run out.
    ASSERT_TRUE(program.waitForFinished(20000)) << arguments.join(u' ').toStdString();
    EXPECT_EQ(program.exitCode(), 2) << arguments.join(u' ').toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("usage: dez4 [--serve [ADDRESS:]PORT]")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("使い方: dez4 [--serve [アドレス:]ポート]")))
        << errors.toStdString();
  }
}

TEST(ServeOptionOnTheCommandLine, aPortInUseIsToldOnStandardErrorAndNothingIsServed) {
  QTcpServer taken;
  // Holds a free port for the whole test. The program is given the bare number, and the message
  // expected below shows that this means 127.0.0.1.
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  QProcess program;
  program.start(programCopy(), {QStringLiteral("--serve"), QString::number(taken.serverPort())});
  // The reason goes to standard error at once; the program then waits at
  // its message box (answered in the in-process test of the start-up).
  QString errors;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        errors += QString::fromLocal8Bit(program.readAllStandardError());
        return errors.contains(QStringLiteral("cannot listen on 127.0.0.1 port %1").arg(taken.serverPort()));
      },
      20000))
      << errors.toStdString();
  // Neither address line may have been printed by the time the error is out.
  EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
  // The message box keeps the program from ending by itself.
  program.kill();
  program.waitForFinished(5000);
}

TEST(ServeOptionOnTheCommandLine, helpPrintsTheUsageWithoutAnyWindowSystem) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // No display at all: the usage must not need one.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  program.setProcessEnvironment(environment);
  program.start(programCopy(), {QStringLiteral("--help")});
  ASSERT_TRUE(program.waitForFinished(20000));
  // An exit code says something only after a normal exit, so a crash is ruled out first.
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const QString usage = QString::fromLocal8Bit(program.readAllStandardOutput());
  EXPECT_TRUE(usage.contains(QStringLiteral("使い方: dez4 [--serve [アドレス:]ポート]")))
      << usage.toStdString();
  EXPECT_TRUE(usage.contains(QStringLiteral("usage: dez4 [--serve [ADDRESS:]PORT]"))) << usage.toStdString();
  EXPECT_TRUE(usage.contains(QStringLiteral("--new-key")));
  // Usage that was asked for goes to standard output with code 0; after wrong arguments the same
  // lines go to standard error with code 2.
  EXPECT_TRUE(program.readAllStandardError().isEmpty());
}

}  // namespace
}  // namespace dez4::test
