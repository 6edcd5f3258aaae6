// The route-data editor: opening a full 301-row route with all 150 columns
// in the window (read, models, warnings, first paint), one edit of a fare
// with the repaint it causes (fare table and preview board), and the paste of
// a 100-stop by 40-ticket block as a spreadsheet copies it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "app/form1.h"
#include "editor/board_preview.h"
#include "editor/editor_table_view.h"
#include "editor/editor_window.h"
#include "editor/fare_triangle_model.h"
#include "editor/fare_triangle_panel.h"
#include "editor/route_document.h"
#include "editor/route_warnings.h"
#include "route/board_width_name.h"
#include "route/data_io.h"

namespace {

// Every stop, with fares the board can show; or with fares that grow past
// three digits and half-width names, so that the warnings run into thousands.
std::vector<dez4::FareRow> fullRoute(bool manyWarnings = false) {
  std::vector<dez4::FareRow> rows(dez4::kFareTableRows);
  for (int r = 1; r <= dez4::kFareTableRows; ++r) {
    dez4::FareRow &row = rows[std::size_t(r - 1)];
    const QString name = QStringLiteral("県立中央病院北口%1").arg(r);
    row.StopName = manyWarnings ? name : dez4::toBoardWidth(name);
    row.TicketNo = qint16(std::min(r, 40));
    for (int k = 1; k <= dez4::kFareColumns; ++k)
      row.setFare(k, qint16(k < r ? 150 + (manyWarnings ? 20 : 2) * (r - k) : 0));
  }
  return rows;
}

struct FullRouteFile {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("301.hy3"));
  explicit FullRouteFile(bool manyWarnings = false) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(dez4::encodeFareFile(fullRoute(manyWarnings)));
  }
};

void openFullRouteInTheWindow(benchmark::State &state) {
  FullRouteFile file(state.range(0) != 0);
  dez4::EditorWindow window;
  window.show();
  for (auto _ : state) {
    if (!window.openPath(file.path)) state.SkipWithError("open failed");
    window.repaint();
  }
}
BENCHMARK(openFullRouteInTheWindow)->Arg(0)->Arg(1)->ArgName("manyWarnings")->Unit(benchmark::kMillisecond);

void editOneFareAndRepaint(benchmark::State &state) {
  FullRouteFile file;
  dez4::EditorWindow window;
  window.show();
  window.openPath(file.path);
  QTableView *table = window.triangle()->table();
  table->setCurrentIndex(table->model()->index(4, 20));
  int value = 0;
  for (auto _ : state) {
    window.document()->setCell(20, dez4::fareStorageColumn(5), 200 + (++value % 100));
    table->viewport()->repaint();
    window.preview()->board()->repaint();
  }
}
BENCHMARK(editOneFareAndRepaint)->Unit(benchmark::kMillisecond);

void paste100By40Block(benchmark::State &state) {
  FullRouteFile file;
  dez4::EditorWindow window;
  window.show();
  window.openPath(file.path);
  QString block;
  for (int ticket = 0; ticket < 40; ++ticket) {
    for (int stop = 0; stop < 100; ++stop)
      block += QString::number(300 + stop + ticket) + (stop < 99 ? u'\t' : u'\n');
  }
  dez4::FareTriangleModel *model = window.triangle()->model();
  for (auto _ : state) {
    QString bad;
    if (model->pasteText(model->index(0, 150), block, &bad) != 4000) state.SkipWithError("paste failed");
    window.triangle()->table()->viewport()->repaint();
    state.PauseTiming();
    window.document()->undoStack()->undo();
    state.ResumeTiming();
  }
}
BENCHMARK(paste100By40Block)->Unit(benchmark::kMillisecond);

// Found again 150 ms after an edit stops, so it runs between keystrokes.
void warningsOfFullRoute(benchmark::State &state) {
  const std::vector<dez4::FareRow> rows = fullRoute(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(dez4::routeWarnings(rows).size());
}
BENCHMARK(warningsOfFullRoute)->Arg(0)->Arg(1)->ArgName("manyWarnings")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
