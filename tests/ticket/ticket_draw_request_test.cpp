// What the board update hands the ticket plug-in at every stop: the draw
// call's arguments in their order, the date text of each date mode, and the
// preview cleared first whether it is used or not.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/cp932.h"
#include "route/route_operation.h"
#include "settings/settings.h"
#include "tests/support/fake_system.h"
#include "tests/support/route_fixture.h"

namespace dez4 {
namespace {

// Stands in for the board: it notes the calls whose order matters and keeps each draw request for
// inspection. The other overrides do nothing or return a fixed neutral value.
class RecordingRouteHost : public RouteOperationHost {
 public:
  QStringList calls;
  std::vector<TicketDrawRequest> draws;
  // What ticketCompanyPosition() answers; -1 means that no company is chosen.
  int company = -1;

  void setSlotValue(int, const DegitValue &) override {}
  void resetSlot(int, bool) override {}
  int tsugiwaMode() const override { return 0; }
  void setTsugiwaMode(int) override {}
  void setChimei(const QString &name) override { calls << QStringLiteral("setChimei(%1)").arg(name); }
  void clearTicketPreview() override { calls << QStringLiteral("clearTicketPreview"); }
  void drawTicket(const TicketDrawRequest &request) override {
    calls << QStringLiteral("drawTicket");
    draws.push_back(request);
  }
  bool lateNightFare() const override { return false; }
  int ticketCompanyPosition() const override { return company; }
  void loadBroadcastData(const QString &, const QString &) override {}
  void enableStopControls() override {}
};

// Runs a real RouteOperation on a fare file in a temporary folder, with a clock the tests can move
// and a host that records. Each test sets a route first and then shows stops with DispData or
// StepStop.
class TicketDrawRequestTest : public testing::Test {
 protected:
  void SetUp() override {
    test::writeFareFile(dir_.path(), QStringLiteral("12.hy3"),
                        test::makeRoute(5, [](int, int k) { return qint16(k * 10); }));
    settings.setText(QStringLiteral("FareDataFolder"), dir_.path());
    settings.setChecked(QStringLiteral("UseTicketPreview"), true);
    settings.setText(QStringLiteral("TicketPluginFile"), QStringLiteral("/plug-ins/整理券.4SP"));
  }

  // Sets the route and then forgets whatever the host was told meanwhile, so that a test counts
  // only the calls of its own stops. It needs the route's fare file to be in the folder already.
  void setRoute(const QString &route) {
    ASSERT_TRUE(operation.RouteSetting(route, QStringLiteral("2")).routeSet);
    host.calls.clear();
    host.draws.clear();
  }

  QTemporaryDir dir_;
  // The clock that the route setting and the stops read; setNow moves it.
  test::FakeSystem system{QDateTime(QDate(2009, 3, 25), QTime(9, 41, 5))};
  Settings settings;
  RouteState state;
  RecordingRouteHost host;
  // Declared last because it is built from state, settings and host: members are constructed in
  // the order of their declaration and destroyed in reverse.
  RouteOperation operation{state, settings, host};
};

// Route "00012" finds 12.hy3 and reaches the plug-in as the number 12. Showing row 3 gives ticket
// number 3 and the stop name 停留所3, encoded in code page 932.
TEST_F(TicketDrawRequestTest, drawCallGetsPathTextsInCodePage932RouteTicketRowAndCompany) {
  setRoute(QStringLiteral("00012"));
  system.setNow(QDateTime(QDate(2009, 3, 25), QTime(9, 41, 5)));
  host.company = 2;
  operation.DispData(3);
  // The old preview goes first, then the ticket is drawn, and the stop name is set last.
  EXPECT_EQ(host.calls, QStringList({QStringLiteral("clearTicketPreview"), QStringLiteral("drawTicket"),
                                     QStringLiteral("setChimei(停留所3)")}));
  ASSERT_EQ(host.draws.size(), 1u);
  const TicketDrawRequest &r = host.draws[0];
  EXPECT_EQ(r.pluginPath, QStringLiteral("/plug-ins/整理券.4SP"));
  // The literal is split before the 3 because a hex escape takes in every hex digit that follows:
  // \x8a3 would be read as one value.
  EXPECT_EQ(r.stopName, QByteArray("\x92\xe2\x97\xaf\x8f\x8a"
                                   "3"));  // 停留所3
  EXPECT_EQ(r.dateText, QByteArray("03-25-2009"));
  EXPECT_EQ(r.timeText, QByteArray("09:41:05"));
  EXPECT_EQ(r.routeNo, 12);
  EXPECT_EQ(r.ticketNo, 3);
  EXPECT_EQ(r.row, 3);
  EXPECT_EQ(r.companyPosition, 2);
}

// An empty route text reads 0.hy3 and is handed on as route 0. The host's company is left at its
// initial -1, which must arrive unchanged.
TEST_F(TicketDrawRequestTest, noCompanyChosenAndNoRouteNumberGiveMinusOneAndZero) {
  test::writeFareFile(dir_.path(), QStringLiteral("0.hy3"),
                      test::makeRoute(3, [](int, int) { return qint16(0); }));
  setRoute(QString());
  operation.DispData(2);
  ASSERT_EQ(host.draws.size(), 1u);
  EXPECT_EQ(host.draws[0].routeNo, 0);
  EXPECT_EQ(host.draws[0].companyPosition, -1);
}

TEST_F(TicketDrawRequestTest, eachDateModeHandsItsOwnText) {
  struct Mode {
    const char *setting;
    const char *expected;
  };
  // The route is set on 25 March; the stop comes after midnight.
  const Mode modes[] = {{"TicketDateAtPrint", "03-26-2009"},
                        {"TicketDateAtRouteSet", "03-25-2009"},
                        {"TicketDateFixed", "2009/03/05"}};
  // The fixed date is handed over exactly as typed, slashes included, while the other two modes
  // write month-day-year with dashes.
  settings.setText(QStringLiteral("TicketFixedDate"), QStringLiteral("2009/03/05"));
  for (const Mode &m : modes) {
    settings.setSelected(QString::fromUtf8(m.setting), true);
    // The clock goes back to the 25th on each pass, since the pass before left it on the 26th.
    // Without this the route would be set on the 26th and the route-set mode would give the wrong
    // day.
    system.setNow(QDateTime(QDate(2009, 3, 25), QTime(23, 59, 0)));
    setRoute(QStringLiteral("12"));
    system.setNow(QDateTime(QDate(2009, 3, 26), QTime(0, 1, 2)));
    operation.DispData(2);
    ASSERT_EQ(host.draws.size(), 1u) << m.setting;
    EXPECT_EQ(host.draws[0].dateText, QByteArray(m.expected)) << m.setting;
    // The time is that of the stop in every mode, even where the date is that of the route setting
    // or fixed.
    EXPECT_EQ(host.draws[0].timeText, QByteArray("00:01:02")) << m.setting;
  }
}

// The plug-in file is still set, so only the switched-off preview keeps the ticket from being
// drawn. Two steps must give two clearings.
TEST_F(TicketDrawRequestTest, previewOff_everyStopStillClearsThePreviewAndDrawsNothing) {
  settings.setChecked(QStringLiteral("UseTicketPreview"), false);
  setRoute(QStringLiteral("12"));
  ASSERT_TRUE(operation.StepStop(1));
  ASSERT_TRUE(operation.StepStop(0));
  EXPECT_EQ(host.calls.count(QStringLiteral("clearTicketPreview")), 2);
  EXPECT_TRUE(host.draws.empty());
}

}  // namespace
}  // namespace dez4
