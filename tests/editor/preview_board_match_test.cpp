// The editor's preview shows every row of every sample route exactly as the
// simulator's board does after the route operation's board update: the same
// value, lit text and drawing in each of the forty slots and the same name
// and drawing (prefix and all) on the stop-name line, with the late-night fare off and on and
// the information digits on (two of them in one slot, where the later wins).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/form1.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "editor/board_preview.h"
#include "editor/preview_settings_host.h"
#include "editor/route_document.h"
#include "route/data_io.h"
#include "route/route_operation.h"
#include "route/route_state.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings/settings_file_format.h"
#include "tests/support/fake_system.h"
#include "tools/sample_settings.h"

namespace dez4 {
namespace {

// The control panel's board half: route operation's writes go into a board
// window's elements as the control panel puts them there.
class BoardWindowHost : public RouteOperationHost {
 public:
  BoardWindowHost(Form1 &board, bool lateNight) : board_(board), lateNight_(lateNight) {}
  void setSlotValue(int slot, const DegitValue &value) override { board_.Degit(slot)->setValue(value); }
  void resetSlot(int slot, bool lit) override { board_.Degit(slot)->ResetDegit(lit); }
  int tsugiwaMode() const override { return board_.ChimeiCtl()->TsugiwaMode(); }
  void setTsugiwaMode(int mode) override { board_.ChimeiCtl()->setTsugiwaMode(qint16(mode)); }
  void setChimei(const QString &name) override { board_.ChimeiCtl()->SetChimei(name); }
  void clearTicketPreview() override {}
  void drawTicket(const TicketDrawRequest &) override {}
  bool lateNightFare() const override { return lateNight_; }
  int ticketCompanyPosition() const override { return -1; }
  void loadBroadcastData(const QString &, const QString &) override {}
  void enableStopControls() override {}

 private:
  Form1 &board_;
  bool lateNight_;
};

class PreviewBoardMatchTest : public ::testing::TestWithParam<bool> {
 protected:
  PreviewBoardMatchTest() {
    SettingsFileRecords records = sampleSettingsRecords(QStringLiteral(DEZ4_SAMPLES_DIR), dir.path());
    records.option.StopNameTsugiwaMode = 1;
    // The stop order in slot 2 and the ticket number over it; the route
    // number in slot 10; data column 45 (beyond the board) in slot 20.
    records.option.InfoStopOrderOn = 1;
    records.option.InfoStopOrderSlot = 1;
    records.option.InfoStopOrderFromZero = 1;
    records.option.InfoTicketNumberOn = 1;
    records.option.InfoTicketNumberSlot = 1;
    records.option.InfoRouteNumberOn = 1;
    records.option.InfoRouteNumberSlot = 9;
    records.option.InfoColumnOn = 1;
    records.option.InfoColumnIndex = 44;
    records.option.InfoColumnSlot = 19;
    settingsPath = dir.filePath(QStringLiteral("dez4.in4"));
    QFile file(settingsPath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encodeSettingsFile(records));
  }

  // The simulator's board as it starts with these settings.
  void applySettings(Form1 &board, Settings &settings) {
    PreviewSettingsHost host(board, settings);
    SettingsFile file(settings, host);
    file.setPath(settingsPath);
    file.setKeepsNoBackup(true);
    file.LoadSettings();
    ASSERT_EQ(host.problem(), QString());
  }

  QTemporaryDir dir;
  QString settingsPath;
  test::FakeSystem system;
};

TEST_P(PreviewBoardMatchTest, everyRowOfEverySampleRoute_showsAsOnTheBoard) {
  const bool lateNight = GetParam();
  const QStringList routes = QDir(QStringLiteral(DEZ4_SAMPLES_DIR)).entryList({QStringLiteral("*.hy3")});
  ASSERT_GE(routes.size(), 3);
  for (const QString &fileName : routes) {
    const QString routeNumber = QFileInfo(fileName).completeBaseName();
    SCOPED_TRACE(fileName.toStdString());

    RouteDocument document;
    ASSERT_TRUE(document.openFareFile(QDir(QStringLiteral(DEZ4_SAMPLES_DIR)).filePath(fileName)).message.isEmpty());
    BoardPreview preview(&document);
    ASSERT_EQ(preview.applySimulatorSettings(settingsPath), QString());
    preview.setLateNight(lateNight);

    Form1 board;
    Settings settings;
    applySettings(board, settings);
    ASSERT_TRUE(settings.isChecked(QStringLiteral("InfoColumnOn")));
    board.BlankAllSlots();
    RouteState state;
    const FareLoadResult load = LoadFareFile(state.fareTable, QStringLiteral(DEZ4_SAMPLES_DIR), routeNumber, 1);
    ASSERT_TRUE(load.ok()) << load.message.toStdString();
    ASSERT_EQ(load.rowCount, document.rowCount());
    state.RouteNo = routeNumber;
    state.SectionNo = 1;
    state.RowCount = qint16(load.rowCount);
    BoardWindowHost host(board, lateNight);
    RouteOperation operation(state, settings, host);

    for (int row = 1; row <= load.rowCount; ++row) {
      SCOPED_TRACE(row);
      operation.DispData(row);
      preview.showRow(row - 1);
      for (int slot = 1; slot <= Form1::kSlotCount; ++slot) {
        M_Degit *shown = preview.board()->Degit(slot);
        M_Degit *onBoard = board.Degit(slot);
        ASSERT_EQ(shown->Value(), onBoard->Value()) << "slot " << slot << ": " << shown->Value().toText().toStdString()
                                                    << " / " << onBoard->Value().toText().toStdString();
        ASSERT_EQ(shown->shownText(), onBoard->shownText()) << "slot " << slot;
        ASSERT_EQ(shown->image(), onBoard->image()) << "slot " << slot;
      }
      EXPECT_EQ(preview.board()->ChimeiCtl()->shownText(), board.ChimeiCtl()->shownText());
      // The board puts the prefix style back after the first stop's name, which
      // still shows without it: the drawing is what must be the same.
      EXPECT_EQ(preview.board()->ChimeiCtl()->grab().toImage(), board.ChimeiCtl()->grab().toImage());
    }
  }
}

// On the board a fare whose late-night double leaves 16 bits fails the
// update before any slot is written; the preview keeps its slots too, shows
// the stop's name and does not fail.
TEST(PreviewLateNightTest, aFareTheDoublingOverflowsLeavesTheSlots_andTheNameShows) {
  RouteDocument document;
  document.newRoute(2);
  ASSERT_TRUE(document.setCell(0, kNameColumn, QStringLiteral("駅前")));
  ASSERT_TRUE(document.setCell(1, kNameColumn, QStringLiteral("市役所")));
  ASSERT_TRUE(document.setCell(0, kTicketColumn + 1, 100));
  ASSERT_TRUE(document.setCell(1, kTicketColumn + 1, 20000));
  BoardPreview preview(&document);
  preview.setLateNight(true);
  preview.showRow(0);
  EXPECT_EQ(preview.board()->Degit(1)->Value(), DegitValue(200));
  preview.showRow(1);
  EXPECT_EQ(preview.board()->Degit(1)->Value(), DegitValue(200));
  EXPECT_EQ(preview.board()->ChimeiCtl()->shownText(), QStringLiteral("市役所"));
  EXPECT_EQ(preview.shownRow(), 1);
  // Turning it off shows the row again, at its own fares.
  preview.setLateNight(false);
  EXPECT_EQ(preview.board()->Degit(1)->Value(), DegitValue(20000));
}

INSTANTIATE_TEST_SUITE_P(LateNight, PreviewBoardMatchTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "on" : "off"; });

}  // namespace
}  // namespace dez4
