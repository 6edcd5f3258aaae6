// The board and operator pages in a real browser (headless Chromium through
// chromedriver), against the program's own windows in this process.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/form1.h"
#include "app/frm_ctl.h"
#include "app/program.h"
#include "app/remote_board.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "remote/remote_board_server.h"
#include "tests/remote/remote_test_page.h"
#include "tests/remote/web_driver.h"
#include "tests/support/fake_system.h"
#include "tests/support/message_recorder.h"
#include "tests/support/route_fixture.h"

namespace dez4::test {
namespace {

// The board as the page received it, before it is drawn at the screen's size.
const QString kBoardPicture = QStringLiteral("return window.dez4Board.boardPicture();");

class RemoteBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!WebDriver::available()) GTEST_SKIP() << "chromium or chromedriver is not installed";
    program.settings().setText(QStringLiteral("FareDataFolder"), dir.path());
    writeFareFile(dir.path(), QStringLiteral("12.hy3"),
                  makeRoute(5, [](int r, int k) { return qint16(100 * r + k); }));
    program.start();
    ASSERT_TRUE(remote.listen(ServeAddress{QHostAddress(QHostAddress::LocalHost), 0}));
    remote.attach(program);
  }

  QString boardUrl() { return remote.server().boardUrl().toString(); }
  QString panelUrl() { return remote.server().panelUrl().toString(); }

  // The page's board picture, one pixel for each board pixel.
  static QImage pagePicture(WebDriver &page) {
    return QImage::fromData(QByteArray::fromBase64(page.execute(kBoardPicture).toString().toLatin1()), "PNG")
        .convertToFormat(QImage::Format_ARGB32);
  }

  // The board window as it shows itself, in the rectangle around the forty
  // fare slots.
  QImage windowSlots() {
    return program.board().grab().toImage().convertToFormat(QImage::Format_ARGB32).copy(slotArea());
  }
  QRect slotArea() {
    Form1 &board = program.board();
    return board.Degit(1)->geometry().united(board.Degit(40)->geometry());
  }

  // The window's board, its cut corners as the page's black shows them.
  QImage windowAsPageShowsIt(QSize size) {
    QImage board(size, QImage::Format_ARGB32);
    board.fill(Qt::black);
    QPainter painter(&board);
    painter.setClipRegion(program.board().mask().isEmpty() ? QRegion(board.rect()) : program.board().mask());
    painter.drawImage(0, 0, program.board().grab().toImage());
    painter.end();
    return board;
  }
  // What the page shows in the rectangle `onPage` of its screen.
  static QImage pageScreenshot(WebDriver &page, QRect onPage) {
    return QImage::fromData(page.screenshot(), "PNG").convertToFormat(QImage::Format_ARGB32).copy(onPage);
  }

  // Waits until the page's fare slots are exactly the window's.
  bool pageShowsWindowSlots(WebDriver &page) {
    for (int tries = 0; tries < 100; ++tries) {
      if (pagePicture(page).copy(slotArea()) == windowSlots()) return true;
      QTest::qWait(50);
    }
    return false;
  }

  void press(WebDriver &panel, const QString &css) {
    const QString element = panel.findElement(css);
    ASSERT_FALSE(element.isEmpty()) << css.toStdString();
    // Wait until the button is enabled, as the panel's state says.
    ASSERT_TRUE(panel.waitFor(QStringLiteral("return !document.querySelector('%1').disabled;").arg(css)))
        << css.toStdString() << " "
        << QJsonDocument(panel.execute(QStringLiteral("return window.dez4Panel;")).toObject())
               .toJson()
               .toStdString();
    panel.click(element);
  }

  QTemporaryDir dir;
  FakeSystem system;
  MessageRecorder messages;
  Program program;
  RemoteBoard remote;
};

TEST_F(RemoteBrowserTest, aPressOnTheOperatorPageMovesTheBoardWindowAndTheBoardPageAlike) {
  WebDriver viewer;
  ASSERT_TRUE(viewer.start(QSize(1280, 720))) << viewer.error().toStdString();
  WebDriver panel;
  ASSERT_TRUE(panel.start(QSize(412, 915))) << panel.error().toStdString();
  viewer.navigate(boardUrl());
  panel.navigate(panelUrl());
  ASSERT_TRUE(viewer.waitFor(QStringLiteral("return window.dez4Board.boards > 0;")));
  ASSERT_TRUE(panel.waitFor(QStringLiteral("return window.dez4Panel.state !== null;")));

  // Route 12 at section 1 from the page's keypad.
  for (const char *key : {"route", "key1", "key2", "section", "key1", "reset"})
    press(panel, QStringLiteral("[data-press=\"%1\"]").arg(QLatin1String(key)));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return program.board().Degit(1)->Value() == DegitValue(qint16(101)); }, 10000));
  EXPECT_EQ(program.controlPanel().routeState().RouteNo, QStringLiteral("12"));
  ASSERT_TRUE(pageShowsWindowSlots(viewer));
  const QImage before = windowSlots();

  press(panel, QStringLiteral("#press-forward"));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return program.board().Degit(1)->Value() == DegitValue(qint16(201)); }, 10000));
  EXPECT_EQ(program.board().Degit(40)->Value(), DegitValue(qint16(240)));
  EXPECT_NE(windowSlots(), before);
  EXPECT_TRUE(pageShowsWindowSlots(viewer));

  // The operator page shows the stop name the board shows (the row the bus is at).
  EXPECT_TRUE(
      panel.waitFor(QStringLiteral("return document.getElementById('stop').textContent === '停留所2';")));
  EXPECT_EQ(program.board().ChimeiCtl()->shownText(), QStringLiteral("停留所2"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(RemoteBrowserTest, theBoardPageShowsTheWholeBoardAsTheWindowDoesWhileTheNameScrolls) {
  const QSize size = program.board().size();
  WebDriver viewer;
  // A page as wide as the board and taller (the browser's own bar takes
  // some of the window's height): one page pixel for one board pixel.
  ASSERT_TRUE(viewer.start(size + QSize(0, 300))) << viewer.error().toStdString();
  viewer.navigate(boardUrl());
  ASSERT_TRUE(
      viewer.waitFor(QStringLiteral("return window.dez4Board.boards > 0 && window.dez4Board.strips > 0;")));
  const QJsonObject place =
      viewer
          .execute(QStringLiteral("const r = document.getElementById('stage').getBoundingClientRect();"
                                  "return {x: r.x, y: r.y, w: r.width, h: r.height};"))
          .toObject();
  ASSERT_EQ(place.value(QStringLiteral("w")).toDouble(), size.width());
  ASSERT_EQ(place.value(QStringLiteral("h")).toDouble(), size.height());
  const QRect onPage(int(place.value(QStringLiteral("x")).toDouble()),
                     int(place.value(QStringLiteral("y")).toDouble()), size.width(), size.height());
  auto windowBoard = [&] { return windowAsPageShowsIt(size); };
  auto pageBoard = [&] { return pageScreenshot(viewer, onPage); };
  auto showsTheWindow = [&] {
    for (int tries = 0; tries < 60; ++tries) {
      if (pageBoard() == windowBoard()) return true;
      QTest::qWait(30);
    }
    return false;
  };
  ASSERT_TRUE(showsTheWindow());

  // Route 12 from the control panel, then a stop whose name scrolls.
  frmCtl &panel = program.controlPanel();
  for (int key : {10, 1, 2}) panel.CommandButton1(key)->click();
  panel.Command1(1)->click();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return program.board().Degit(1)->Value() == DegitValue(qint16(101)); }, 10000));
  program.board().ChimeiCtl()->SetChimei(QStringLiteral("県立中央病院前東口バスターミナル北側乗場"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return program.board().ChimeiCtl()->isScrolling(); }));
  // At several moments of the scroll the page, held still, shows the
  // window's board with the line's strip where the page says it is.
  ChimeiCtl_C2 &line = *program.board().ChimeiCtl();
  for (int moment = 0; moment < 4; ++moment) {
    QTest::qWait(150);
    viewer.execute(QStringLiteral("window.dez4Board.hold = true;"));
    QTest::qWait(100);
    const int shownLeft = viewer.execute(QStringLiteral("return window.dez4Board.shownLeft;")).toInt();
    const QImage page = pageBoard();
    viewer.execute(QStringLiteral("window.dez4Board.hold = false;"));
    QImage expected = windowBoard();
    QPainter painter(&expected);
    const QRect box = line.geometry();
    painter.setClipRect(box);
    painter.fillRect(box, QColor(toQRgb(line.BackColor())));
    painter.drawImage(box.x() + shownLeft, box.y() + ChimeiCtl_C2::kStripTop, line.strip());
    painter.end();
    EXPECT_EQ(page, expected) << "moment " << moment << ", offset " << shownLeft;
  }
  EXPECT_NE(viewer.execute(QStringLiteral("return window.dez4Board.shownLeft;")).toInt(), 0);
  EXPECT_TRUE(messages.empty());
}

// The window's scroll driven frame by frame on the test's clock, through
// its pauses, pass ends, a late frame and a change of speed; the page runs
// the scroll from the states it is sent. At every frame the page's strip
// (where its animations hold it at that time of the program's clock) is
// where the window's is, and at some frames the page shows the window's
// board pixel for pixel.
TEST_F(RemoteBrowserTest, thePageRunsTheScrollStepForStepAsTheWindowDoes) {
  const QSize size = program.board().size();
  WebDriver viewer;
  ASSERT_TRUE(viewer.start(size + QSize(0, 300))) << viewer.error().toStdString();
  ChimeiCtl_C2 &line = *program.board().ChimeiCtl();
  qint64 clock = 1000;
  line.setMonotonicClock([&clock] { return clock; });
  line.setSpeed(10);
  line.setScrollStartWait(400);
  TestPage states;
  ASSERT_TRUE(states.open(
      QUrl(QStringLiteral("ws://127.0.0.1:%1/ws/board?scroll=page").arg(remote.server().port()))));
  viewer.navigate(boardUrl());
  ASSERT_TRUE(
      viewer.waitFor(QStringLiteral("return window.dez4Board.boards > 0 && window.dez4Board.strips > 0;")));
  ASSERT_EQ(viewer.execute(QStringLiteral("return window.dez4Board.scale;")).toDouble(), 1.0);
  const QJsonObject place =
      viewer
          .execute(QStringLiteral("const r = document.getElementById('stage').getBoundingClientRect();"
                                  "return {x: r.x, y: r.y};"))
          .toObject();
  const QRect onPage(int(place.value(QStringLiteral("x")).toDouble()),
                     int(place.value(QStringLiteral("y")).toDouble()), size.width(), size.height());
  auto windowBoard = [&] { return windowAsPageShowsIt(size); };
  auto pageBoard = [&] { return pageScreenshot(viewer, onPage); };
  // Once the page has every state sent so far.
  auto pageHasAllStates = [&] {
    // Every state sent has come once none has come for a while.
    qsizetype sent = -1;
    while (sent != states.binaries.size()) {
      sent = states.binaries.size();
      QTest::qWait(100);
    }
    sent = states.binariesOf('R').size();
    return viewer.waitFor(QStringLiteral("return window.dez4Board.runs >= %1;").arg(sent));
  };

  line.SetChimei(QStringLiteral("県立中央病院前東口バスターミナル北側乗場"));
  ASSERT_TRUE(line.isScrolling());
  QList<QPair<qint64, int>> frames;  // the clock and the window's left at each frame
  int comparedPictures = 0;
  auto frame = [&](int ms) {
    clock += ms;
    line.advanceScroll();
    frames.append({clock, line.stripLeft()});
    // Now and then the page, held at this moment, against the window itself.
    if (frames.size() % 37 == 0 && line.stripLeft() != 0) {
      ASSERT_TRUE(pageHasAllStates());
      viewer.execute(QStringLiteral("window.dez4Board.showAt(%1);").arg(clock));
      QTest::qWait(50);
      EXPECT_EQ(pageBoard(), windowBoard()) << "at " << clock << ", left " << line.stripLeft();
      ++comparedPictures;
    }
  };
  const int jitter[] = {16, 17, 15, 16, 18, 14};
  for (int i = 0; line.scrollState().passesEnded() < 1; ++i) frame(jitter[i % 6]);
  while (line.isScrollPausing()) frame(16);
  for (int i = 0; i < 20; ++i) frame(16);
  const qint64 heldAt = clock + 250;
  frame(250);  // held back: the window moves on by 100 ms only
  for (int i = 0; i < 20; ++i) frame(jitter[i % 6]);
  line.setSpeed(13);
  for (int i = 0; line.scrollState().passesEnded() < 3; ++i) frame(jitter[i % 6]);
  for (int i = 0; i < 10; ++i) frame(16);
  ASSERT_GT(comparedPictures, 3);
  ASSERT_TRUE(pageHasAllStates());

  // The frames from one state on, until the time given, as the page
  // computes them and as its animations show them: the number compared.
  const QList<QByteArray> sent = states.binariesOf('R');
  auto compareFrom = [&](qsizetype k, qint64 until) {
    QStringList times;
    QList<int> lefts;
    for (const auto &[at, left] : frames) {
      if (at < scrollRunIn(sent[k]).atMs || at >= until) continue;
      times << QString::number(at);
      lefts << left;
    }
    if (times.isEmpty()) return 0;
    const QJsonArray shown =
        viewer
            .execute(QStringLiteral(
                         "const b = window.dez4Board; b.take('%1');"
                         "return [%2].map((t) => { b.showAt(t); return [t, b.leftAt(t), b.shownLeft]; });")
                         .arg(QString::fromLatin1(sent[k].toBase64()), times.join(u',')))
            .toArray();
    EXPECT_EQ(shown.size(), lefts.size());
    for (qsizetype i = 0; i < lefts.size() && i < shown.size(); ++i) {
      const QJsonArray at = shown[i].toArray();
      EXPECT_EQ(at[1].toInt(), lefts[i]) << "computed, at " << at[0].toInteger() << " from state " << k;
      EXPECT_EQ(at[2].toInt(), lefts[i]) << "shown, at " << at[0].toInteger() << " from state " << k;
    }
    return int(lefts.size());
  };
  // Every frame from the state the page had then (the last sent at or before it).
  int checked = 0;
  for (qsizetype k = 0; k < sent.size(); ++k)
    checked += compareFrom(k, k + 1 < sent.size() ? qint64(scrollRunIn(sent[k + 1]).atMs) : clock + 1);
  EXPECT_EQ(checked, frames.size());
  // Until a frame is held back the scroll goes by the clock alone: from its
  // first state the page has every frame, its passes and pauses, right.
  qsizetype start = 0;
  while (start < sent.size() && !scrollRunIn(sent[start]).firstPause) ++start;
  ASSERT_LT(start, sent.size());
  EXPECT_GT(compareFrom(start, heldAt), 100);
  EXPECT_TRUE(messages.empty());
}

// On a window larger than the board the page draws the board at the
// screen's own pixels: what the screen shows is the board canvas as it is,
// not a picture the browser scaled.
TEST_F(RemoteBrowserTest, aLargerWindowShowsTheBoardCanvasPixelForPixel) {
  WebDriver viewer;
  ASSERT_TRUE(viewer.start(QSize(1280, 720))) << viewer.error().toStdString();
  viewer.navigate(boardUrl());
  ASSERT_TRUE(
      viewer.waitFor(QStringLiteral("return window.dez4Board.boards > 0 && window.dez4Board.strips > 0;")));
  const QJsonObject shown =
      viewer
          .execute(QStringLiteral(
              "const c = document.getElementById('board'), r = c.getBoundingClientRect();"
              "return {scale: window.dez4Board.scale, w: c.width, h: c.height, x: r.x * devicePixelRatio,"
              " y: r.y * devicePixelRatio, cssW: r.width * devicePixelRatio, cssH: r.height * "
              "devicePixelRatio,"
              " picture: c.toDataURL('image/png').split(',')[1]};"))
          .toObject();
  const QSize board = program.board().size();
  const double scale = shown.value(QStringLiteral("scale")).toDouble();
  ASSERT_GT(scale, 1.5);
  const int width = shown.value(QStringLiteral("w")).toInt(),
            height = shown.value(QStringLiteral("h")).toInt();
  EXPECT_EQ(width, int(board.width() * scale));
  EXPECT_EQ(height, int(board.height() * scale));
  EXPECT_EQ(shown.value(QStringLiteral("cssW")).toDouble(), width);
  EXPECT_EQ(shown.value(QStringLiteral("cssH")).toDouble(), height);
  const QImage canvas =
      QImage::fromData(QByteArray::fromBase64(shown.value(QStringLiteral("picture")).toString().toLatin1()),
                       "PNG")
          .convertToFormat(QImage::Format_RGB32);
  const QRect place(int(shown.value(QStringLiteral("x")).toDouble()),
                    int(shown.value(QStringLiteral("y")).toDouble()), width, height);
  // Outside the stop-name line, whose own layer lies over the canvas.
  const QRect line = program.board().ChimeiCtl()->geometry();
  const QRect lineOnScreen(int(line.x() * scale) - 1, int(line.y() * scale) - 1,
                           int(line.width() * scale) + 3, int(line.height() * scale) + 3);
  const QImage screen =
      QImage::fromData(viewer.screenshot(), "PNG").convertToFormat(QImage::Format_RGB32).copy(place);
  ASSERT_EQ(screen.size(), canvas.size());
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!lineOnScreen.contains(x, y) && screen.pixel(x, y) != canvas.pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST_F(RemoteBrowserTest, theOperatorPageWithoutItsKeyIsForbidden) {
  WebDriver browser;
  ASSERT_TRUE(browser.start(QSize(412, 915))) << browser.error().toStdString();
  const QString status =
      QStringLiteral("return performance.getEntriesByType('navigation')[0].responseStatus;");
  const QString wrongKey = QString(panelUrl()).replace(remote.server().key().hex(), QByteArray(32, '0'));
  for (const QString &url : {boardUrl() + QStringLiteral("panel"), wrongKey}) {
    browser.navigate(url);
    EXPECT_EQ(browser.execute(status).toInt(), 403) << url.toStdString();
    EXPECT_TRUE(browser.findElement(QStringLiteral("#press-forward")).isEmpty());
  }
  browser.navigate(panelUrl());
  EXPECT_EQ(browser.execute(status).toInt(), 200);
  EXPECT_FALSE(browser.findElement(QStringLiteral("#press-forward")).isEmpty());
}

// The operator page against a server of its own, without the windows.
TEST(RemotePanelPage, saysInWordsWhenThePanelIsBusyAndWhenItsKeyIsRefused) {
  if (!WebDriver::available()) GTEST_SKIP() << "chromium or chromedriver is not installed";
  auto first = std::make_unique<RemoteBoardServer>(AccessKey::fromHex(QByteArray(32, '1')), nullptr);
  ASSERT_TRUE(first->listen(ServeAddress{QHostAddress(QHostAddress::LocalHost), 0}));
  const quint16 port = first->port();
  QJsonObject enabled;
  for (int i = 0; i <= int(PanelCommand::KeypadReset); ++i)
    enabled.insert(panelCommandName(PanelCommand(i)), QJsonObject{{QStringLiteral("enabled"), true}});
  first->setPanelState(QJsonObject{{QStringLiteral("buttons"), enabled}});
  int runs = 0;
  QObject::connect(first.get(), &RemoteBoardServer::commandReceived, [&] {
    // The first press holds the panel, as the lamp test does.
    if (runs++ == 0) QTest::qWait(500);
  });

  WebDriver page;
  ASSERT_TRUE(page.start(QSize(412, 915))) << page.error().toStdString();
  page.navigate(first->panelUrl().toString());
  ASSERT_TRUE(
      page.waitFor(QStringLiteral("return window.dez4Panel.connected && window.dez4Panel.state !== null;")));
  page.execute(
      QStringLiteral("for (let i = 0; i < 60; ++i) document.getElementById('press-forward').click();"));
  ASSERT_TRUE(page.waitFor(QStringLiteral("return window.dez4Panel.busy > 0;")));
  EXPECT_TRUE(page.execute(QStringLiteral("return document.getElementById('status').textContent;"))
                  .toString()
                  .contains(QStringLiteral("混み合っています")));

  // The program starts again with another key, on the same port.
  first.reset();
  RemoteBoardServer second(AccessKey::fromHex(QByteArray(32, '2')), nullptr);
  ASSERT_TRUE(second.listen(ServeAddress{QHostAddress(QHostAddress::LocalHost), port}));
  ASSERT_TRUE(page.waitFor(QStringLiteral("return window.dez4Panel.keyRefused;")));
  const QString notice =
      page.execute(QStringLiteral("return document.getElementById('status').textContent;")).toString();
  EXPECT_TRUE(notice.contains(QStringLiteral("鍵が変わりました"))) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QStringLiteral("key has changed"))) << notice.toStdString();
  // It does not try again and again.
  const int connects = page.execute(QStringLiteral("return window.dez4Panel.connects;")).toInt();
  QTest::qWait(2500);
  EXPECT_EQ(page.execute(QStringLiteral("return window.dez4Panel.connects;")).toInt(), connects);
}

}  // namespace
}  // namespace dez4::test
