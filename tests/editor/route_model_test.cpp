// The editor's route rules without a screen: fares by stages, blocks pasted
// from a spreadsheet, the fare triangle's cells, what the board makes of a
// name, and the warnings dez4-data build gives.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "editor/fare_stages.h"
#include "editor/fare_triangle_model.h"
#include "editor/grid_text.h"
#include "editor/route_document.h"
#include "editor/route_warnings.h"
#include "editor/stop_name_check.h"
#include "editor/stops_table_model.h"
#include "route/route_operation.h"
#include "settings/settings.h"
#include "tests/support/fake_system.h"
#include "tests/support/recording_route_host.h"

namespace dez4 {
namespace {

// A boundary is the row, counted from 1, where a new stage begins. With 8 rows, 4 and 7 give rows
// 1 to 3 stage 0, rows 4 to 6 stage 1 and rows 7 and 8 stage 2. The second 4 adds nothing, row 1
// begins the first stage anyway, and 99 lies beyond the route.
TEST(FareStages, stageOfRows_countsBoundariesInAnyOrder_ignoringRowOne) {
  FareStages s;
  s.boundaries = {7, 4, 1, 4, 99};
  EXPECT_EQ(stageOfRows(8, s), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2}));
}

TEST(FareStages, faresFollowTheStagesFromWhereTheTicketWasIssued) {
  // Five stops, tickets 1 1 2 3 4 (the first two share ticket 1), stages at 3 and 5.
  std::vector<FareRow> rows(5);
  const int tickets[] = {1, 1, 2, 3, 4};
  for (int r = 0; r < 5; ++r) rows[std::size_t(r)].TicketNo = qint16(tickets[r]);
  // 170 is the fare within one stage, and each boundary crossed adds 30.
  FareStages s{170, 30, {3, 5}};
  RouteDocument doc;
  doc.newRoute(5);
  for (int r = 0; r < 5; ++r) doc.setCell(r, kTicketColumn, tickets[r]);
  // faresByStages only works out the cells; setCells applies them, so the whole calculation can be
  // undone in one step.
  ASSERT_TRUE(doc.setCells(faresByStages(doc.rows(), s), QStringLiteral("stages")));
  // Row r: Fare(1) .. Fare(4). Stages of the rows: 0 0 1 1 2.
  const int expected[5][4] = {
      {0, 0, 0, 0}, {170, 0, 0, 0}, {200, 0, 0, 0}, {200, 170, 0, 0}, {230, 200, 200, 0}};
  // The last row is in stage 2. Ticket 1 was first issued in stage 0, so it costs 170 + 2 * 30 =
  // 230; tickets 2 and 3 come from stage 1 and cost 200; ticket 4 is issued at this very stop and
  // stays 0.
  for (int r = 0; r < 5; ++r)
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(doc.row(r).Fare(k), expected[r][k - 1]) << "row " << r << " fare " << k;
  // Five ticket numbers set one by one, then all the fares as a single command.
  EXPECT_EQ(doc.undoStack()->count(), 6);
}

TEST(FareStages, boundariesText) {
  std::vector<int> rows;
  QString bad;
  // The numbers may be parted by an ASCII comma, a Japanese comma, and blanks of normal or full
  // width.
  EXPECT_TRUE(parseStageBoundaries(QStringLiteral(" 4, 7、10　12 "), &rows, &bad));
  EXPECT_EQ(rows, (std::vector<int>{4, 7, 10, 12}));
  EXPECT_FALSE(parseStageBoundaries(QStringLiteral("4, x"), &rows, &bad));
  // The piece that could not be read is handed back, so the user can be told which one it was.
  EXPECT_EQ(bad, QStringLiteral("x"));
  // Rows count from 1, so 0 names no row.
  EXPECT_FALSE(parseStageBoundaries(QStringLiteral("0"), &rows, &bad));
}

// A clipboard text and the cells it must give; what labels the case in a failure.
struct GridCase {
  const char *what;
  QString text;
  QVector<QStringList> grid;
};

TEST(GridText, spreadsheetClipboardForms) {
  // A final line end adds no row, while a blank line in the middle is a row with one empty cell.
  // Within quotes a line end belongs to the cell and a doubled quote stands for one.
  const GridCase cases[] = {
      {"Calc block, final line end", QStringLiteral("1\t2\n3\t4\n"), {{"1", "2"}, {"3", "4"}}},
      {"Excel CR LF", QStringLiteral("150\t\t180\r\n"), {{"150", "", "180"}}},
      {"no final line end", QStringLiteral("5"), {{"5"}}},
      {"quoted cell with a line end and a quote", QStringLiteral("\"a\nb\"\"c\"\td\n"), {{"a\nb\"c", "d"}}},
      {"blank line inside", QStringLiteral("1\n\n2\n"), {{"1"}, {""}, {"2"}}},
  };
  for (const GridCase &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parseGridText(c.text), c.grid);
    // Compares cells rather than text, because the text written need not match the text read: line
    // ends and quotes may differ.
    EXPECT_EQ(parseGridText(gridToText(c.grid)), c.grid);
  }
}

TEST(FareTriangle, cellIsFareOfTicketAtStop_andNeverShownCellsAreMarked) {
  RouteDocument doc;
  doc.newRoute(3);
  doc.setCells({{0, kTicketColumn, 1}, {1, kTicketColumn, 45}, {2, fareStorageColumn(1), 230}},
               QStringLiteral("x"));
  // The model turns the route on its side: line t - 1 is ticket t, and column s is the stop at row
  // s of the document.
  FareTriangleModel model(&doc);
  EXPECT_EQ(model.rowCount(), 45);  // ticket 45 is issued, so it is listed
  EXPECT_EQ(model.columnCount(), 3);
  // Ticket 1 at the third stop is Fare(1) of row 2.
  EXPECT_EQ(model.data(model.index(0, 2), Qt::EditRole).toInt(), 230);
  // Ticket 40 is the last one the board shows; ticket 45 in the next check is past that.
  EXPECT_FALSE(model.data(model.index(39, 2), FareTriangleModel::kNeverShownRole).toBool());
  EXPECT_TRUE(model.data(model.index(44, 2), FareTriangleModel::kNeverShownRole).toBool());
  // Ticket 45 is issued at row 2 (index 1): at row 1 nobody holds it yet.
  EXPECT_TRUE(model.data(model.index(44, 0), FareTriangleModel::kNotIssuedRole).toBool());
  EXPECT_FALSE(model.data(model.index(44, 2), FareTriangleModel::kNotIssuedRole).toBool());
  // A ticket number no stop issues is tinted all along.
  EXPECT_TRUE(model.data(model.index(1, 2), FareTriangleModel::kNotIssuedRole).toBool());

  // Ticket 2 at the second stop. The comma is taken as a thousands separator, so the cell becomes
  // 1200.
  ASSERT_TRUE(model.setData(model.index(1, 1), QStringLiteral("1,200"), Qt::EditRole));
  EXPECT_EQ(doc.row(1).Fare(2), 1200);
  EXPECT_FALSE(model.setData(model.index(1, 1), QStringLiteral("abc"), Qt::EditRole));
}

TEST(FareTriangle, pasteOfABlock_isOneCommand_clippedAtTheEdges) {
  RouteDocument doc;
  doc.newRoute(4);
  FareTriangleModel model(&doc);
  QString bad;
  // Two ticket lines by three stops from stop 3: the third column falls off.
  EXPECT_EQ(model.pasteText(model.index(0, 2), QStringLiteral("150\t180\t999\n\t200\t999\n"), &bad), 4);
  // Of the 2 by 3 block only the columns for stops 3 and 4 fit, which gives the four cells counted
  // above. The empty cell is one of them and stands for 0.
  EXPECT_EQ(doc.undoStack()->count(), 1);
  EXPECT_EQ(doc.row(2).Fare(1), 150);
  EXPECT_EQ(doc.row(3).Fare(1), 180);
  EXPECT_EQ(doc.row(2).Fare(2), 0);
  EXPECT_EQ(doc.row(3).Fare(2), 200);
  // One unreadable cell refuses the whole block, so the readable 1 before it is not written
  // either.
  EXPECT_EQ(model.pasteText(model.index(0, 0), QStringLiteral("1\tzwei"), &bad), 0);
  EXPECT_EQ(bad, QStringLiteral("zwei"));
  EXPECT_EQ(doc.row(0).Fare(1), 0);
  // Two cells on a diagonal are copied as the rectangle around them. Ticket 1 at stop 4 holds 180
  // but is not selected, so its place stays empty.
  EXPECT_EQ(model.copyText({model.index(0, 2), model.index(1, 3)}), QStringLiteral("150\t\n\t200\n"));
}

TEST(FareTriangle, fillDownAndRight) {
  RouteDocument doc;
  doc.newRoute(3);
  FareTriangleModel model(&doc);
  doc.setCells({{0, fareStorageColumn(1), 150}, {1, fareStorageColumn(1), 180}}, QStringLiteral("x"));
  // Each column is filled from its own topmost selected cell: 150 at the first stop and 180 at the
  // second. Ticket 2 at the second stop is not in the selection.
  ASSERT_TRUE(model.fillDown(
      {model.index(0, 0), model.index(1, 0), model.index(2, 0), model.index(0, 1), model.index(2, 1)}));
  EXPECT_EQ(doc.row(0).Fare(3), 150);
  EXPECT_EQ(doc.row(1).Fare(3), 180);
  doc.setCell(0, fareStorageColumn(5), 300);
  // Ticket 5 at the first stop is the leftmost cell selected, so its 300 goes to the two stops
  // after it.
  ASSERT_TRUE(model.fillRight({model.index(4, 0), model.index(4, 1), model.index(4, 2)}));
  EXPECT_EQ(doc.row(2).Fare(5), 300);
  // The selection may have gaps: the first stop's fare goes straight to the third, with the second
  // not selected.
  ASSERT_TRUE(model.fillRight({model.index(0, 0), model.index(0, 2)}));
  EXPECT_EQ(doc.row(2).Fare(1), 150);
}

TEST(StopsTable, sharedTicketNumbers_areMarked_andLineBreaksLeaveNames) {
  RouteDocument doc;
  doc.newRoute(3);
  StopsTableModel model(&doc);
  ASSERT_TRUE(
      model.setData(model.index(0, StopsTableModel::TicketColumn), QStringLiteral("4"), Qt::EditRole));
  ASSERT_TRUE(
      model.setData(model.index(2, StopsTableModel::TicketColumn), QStringLiteral("4"), Qt::EditRole));
  // The mark is for display only. The stored number stays 4, as the expected text shows when
  // another row has the same number.
  EXPECT_EQ(model.data(model.index(0, StopsTableModel::TicketColumn), Qt::DisplayRole).toString(),
            QStringLiteral("4（共用）"));
  // Gives the other rows with the same number, counted from 0, and not the row that was asked
  // about.
  EXPECT_EQ(model.sharingRows(2), QList<int>{0});
  ASSERT_TRUE(model.setData(model.index(1, StopsTableModel::NameColumn), QStringLiteral("本町\n一丁目"),
                            Qt::EditRole));
  // The line break becomes a blank, so the two parts of the name stay apart.
  EXPECT_EQ(doc.row(1).StopName, QStringLiteral("本町 一丁目"));
  ASSERT_TRUE(
      model.setData(model.index(1, StopsTableModel::StepSoundColumn), QStringLiteral("2"), Qt::EditRole));
  // The step sound has no field of its own in the row; this column reads and writes Fare(41).
  EXPECT_EQ(doc.row(1).Fare(41), 2);
  // A number written as a kanji is not accepted as a ticket number.
  EXPECT_FALSE(
      model.setData(model.index(1, StopsTableModel::TicketColumn), QStringLiteral("四"), Qt::EditRole));
  // Two rows by two columns, so four cells are taken. The caller may pass nullptr when it has no
  // use for the text of a bad cell.
  EXPECT_EQ(model.pasteText(model.index(0, StopsTableModel::NameColumn), QStringLiteral("駅前\t1\n本町\t2\n"),
                            nullptr),
            4);
  EXPECT_EQ(doc.row(1).StopName, QStringLiteral("本町"));
  EXPECT_EQ(doc.row(1).TicketNo, 2);
}

TEST(StopsTable, numberTicketsInOrder_isOneCommand_cappedAt150) {
  RouteDocument doc;
  doc.newRoute(152);
  StopsTableModel model(&doc);
  ASSERT_TRUE(model.numberTicketsInOrder());
  EXPECT_EQ(doc.row(0).TicketNo, 1);
  EXPECT_EQ(doc.row(39).TicketNo, 40);
  // Row index 151 would be ticket 152, so the cap makes it 150.
  EXPECT_EQ(doc.row(151).TicketNo, 150);
  EXPECT_EQ(doc.undoStack()->count(), 1);
  // A second run would give every row the number it already has, so it reports false.
  EXPECT_FALSE(model.numberTicketsInOrder());  // nothing left to change
}

// What the check must say about one name. The fields lost and halfWidth tell only whether the
// matching text in the result is non-empty, not what it holds.
struct NameCase {
  const char *name;
  int pieces;
  bool scrolls;
  bool scrollsWithPrefix;
  bool lost;
  bool halfWidth;
};

TEST(StopNameCheck, piecesScrollAndProblems) {
  // Six pieces fit with or without the prefix, seven scroll only with it, and nine scroll on their
  // own. Four half-width letters make two pieces. The first character of the sixth name takes two
  // QChars in a QString, yet the name counts as four pieces.
  const NameCase cases[] = {
      {"駅前", 2, false, false, false, false},
      {"青葉台一丁目", 6, false, false, false, false},
      {"桜ヶ丘団地入口", 7, false, true, false, false},
      {"総合運動公園北口前", 9, true, true, false, false},
      {"ABCD", 2, false, false, false, true},
      {"𠮷野家前", 4, false, false, true, false},
      {"", 0, false, false, false, false},
  };
  for (const NameCase &c : cases) {
    SCOPED_TRACE(c.name);
    const StopNameCheck check = checkStopName(QString::fromUtf8(c.name));
    EXPECT_EQ(check.pieces, c.pieces);
    EXPECT_EQ(check.scrolls, c.scrolls);
    EXPECT_EQ(check.scrollsWithPrefix, c.scrollsWithPrefix);
    EXPECT_EQ(!check.lostCharacters.isEmpty(), c.lost);
    EXPECT_EQ(!check.boardWidthForm.isEmpty(), c.halfWidth);
  }
  // The form given has the letters in full width, so the name can be replaced by it.
  EXPECT_EQ(checkStopName(QStringLiteral("ABCD")).boardWidthForm, QStringLiteral("ＡＢＣＤ"));
}

TEST(RouteWarnings, theBuildWarnings_atTheirCells) {
  std::vector<FareRow> rows(3);
  rows[0].StopName = QStringLiteral("駅前");
  rows[0].TicketNo = 1;
  rows[1].StopName = QStringLiteral("Ａ−Ｂ");  // U+2212 comes back as another character
  rows[1].TicketNo = 2;
  rows[2].StopName = QStringLiteral("東町");  // ticket number left empty
  rows[2].setFare(3, 1200);
  rows.emplace_back().StopName = QStringLiteral("終点");  // the last stop issues no ticket: fine
  const std::vector<RouteWarning> found = routeWarnings(rows);
  // Counts the warnings at one exact cell, so the checks for 1 also fail when the same cell is
  // warned about twice.
  auto at = [&](int row, int column) {
    return std::count_if(found.begin(), found.end(),
                         [&](const RouteWarning &w) { return w.row == row && w.column == column; });
  };
  EXPECT_EQ(at(1, kNameColumn), 1);
  EXPECT_EQ(at(2, kTicketColumn), 1);
  EXPECT_EQ(at(2, fareStorageColumn(3)), 1);
  // The row without problems must stay without a warning, or the others would prove little.
  EXPECT_EQ(at(0, kNameColumn), 0);
  EXPECT_EQ(at(3, kTicketColumn), 0);
}

// A route typed from scratch (12 stops, two ticket numbers shared, fares by
// stages) is set by the program's own route operation, which shows at every
// stop the fares the triangle shows.
TEST(TypedRoute, loadsInTheProgram_andTheBoardShowsTheTrianglesFares) {
  test::FakeSystem system;
  QTemporaryDir dir;
  RouteDocument doc;
  doc.newRoute(2);
  const QStringList names = {
      QStringLiteral("駅前"),       QStringLiteral("本町一丁目"), QStringLiteral("本町二丁目"),
      QStringLiteral("市役所前"),   QStringLiteral("中央公園"),   QStringLiteral("県立病院前"),
      QStringLiteral("文化会館"),   QStringLiteral("東町"),       QStringLiteral("桜ヶ丘"),
      QStringLiteral("桜ヶ丘団地"), QStringLiteral("青葉台"),     QStringLiteral("緑町車庫")};
  // Row 2 is just past the two rows there are, so the ten new ones go at the end and make twelve.
  ASSERT_TRUE(doc.insertRows(2, 10));
  StopsTableModel stops(&doc);
  // Tickets 1..10; 本町一丁目 and 本町二丁目 share 2, 桜ヶ丘 and 桜ヶ丘団地 share 8; the last stop issues
  // none.
  const int tickets[] = {1, 2, 2, 3, 4, 5, 6, 7, 8, 8, 9, 0};
  for (int r = 0; r < 12; ++r) {
    ASSERT_TRUE(stops.setData(stops.index(r, StopsTableModel::NameColumn), names[r], Qt::EditRole));
    // A new row already has ticket number 0, and setCell answers false when nothing changes, so
    // the last stop is left alone instead of being set.
    if (tickets[r] != 0) {
      ASSERT_TRUE(stops.setData(stops.index(r, StopsTableModel::TicketColumn), QString::number(tickets[r]),
                                Qt::EditRole));
    }
  }
  // Rows 1 to 3 are stage 0, 4 to 6 stage 1, 7 to 9 stage 2 and 10 to 12 stage 3. A ride within
  // one stage costs 160, and each boundary adds 40.
  ASSERT_TRUE(doc.setCells(faresByStages(doc.rows(), {160, 40, {4, 7, 10}}), QStringLiteral("stages")));
  // The name must match the route number 77 given to RouteSetting, and the folder must be the one
  // put into the settings below.
  const QString path = dir.filePath(QStringLiteral("77.hy3"));
  ASSERT_TRUE(doc.saveFareFile(path).ok());

  FareTriangleModel triangle(&doc);
  Settings settings;
  settings.setText(QStringLiteral("FareDataFolder"), dir.path());
  RouteState state;
  test::RecordingRouteHost host;
  RouteOperation operation(state, settings, host);
  ASSERT_TRUE(operation.RouteSetting(QStringLiteral("77"), QStringLiteral("1")).routeSet);
  ASSERT_EQ(state.RowCount, 12);
  // RouteSetting has already shown the first stop, so only the later ones need a step.
  for (int stop = 0; stop < 12; ++stop) {
    if (stop > 0) {
      // Clears what earlier stops showed; otherwise a fare left from one of them could satisfy the
      // check for this stop.
      host.calls.clear();
      ASSERT_TRUE(operation.StepStop(1));
    }
    // Goes through the 40 tickets the board can show, issued or not, so that a slot with a wrong
    // fare for an unused ticket is found as well.
    for (int t = 1; t <= 40; ++t) {
      const QString shown = triangle.data(triangle.index(t - 1, stop), Qt::EditRole).toString();
      EXPECT_TRUE(host.calls.contains(QStringLiteral("slot %1 = %2").arg(t).arg(shown)))
          << "stop " << stop + 1 << " ticket " << t << " triangle " << shown.toStdString();
    }
  }
  // Spot checks of the stages: ticket 2 (本町一丁目) at 桜ヶ丘 crosses two boundaries.
  EXPECT_EQ(triangle.data(triangle.index(1, 8), Qt::EditRole).toInt(), 160 + 2 * 40);
  // Ticket 8 is issued at 桜ヶ丘 (row 9, stage 7-9); 桜ヶ丘団地 (row 10) begins the next stage.
  EXPECT_EQ(triangle.data(triangle.index(7, 9), Qt::EditRole).toInt(), 160 + 40);
  // The last stop is in the same stage as row 10, so the fare has not risen since then.
  EXPECT_EQ(triangle.data(triangle.index(7, 11), Qt::EditRole).toInt(), 160 + 40);
  // Ticket 1 is issued at this stop, so nothing is due yet.
  EXPECT_EQ(triangle.data(triangle.index(0, 0), Qt::EditRole).toInt(), 0);
}

}  // namespace
}  // namespace dez4
