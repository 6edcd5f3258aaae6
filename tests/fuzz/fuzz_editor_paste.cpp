// The route editor's readers of what a user pastes or types: a block of cells
// from the clipboard pasted into the fare table and the stops, the stage
// boundaries text, and the broadcast writer on the lines the reader found.
// Any bytes leave the route its shape, undo brings it back, and a written
// line that says it keeps its entry reads back as that entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "editor/fare_stages.h"
#include "editor/fare_triangle_model.h"
#include "editor/grid_text.h"
#include "editor/route_document.h"
#include "editor/stops_table_model.h"
#include "sound/broadcast_data.h"
#include "sound/broadcast_data_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const QString text = QString::fromUtf8(bytes);

  dez4::RouteDocument doc;
  doc.newRoute(12);
  const std::vector<dez4::FareRow> before = doc.rows();
  dez4::FareTriangleModel triangle(&doc);
  dez4::StopsTableModel stops(&doc);
  QString bad;
  const int column = size > 0 ? data[0] % 12 : 0;
  triangle.pasteText(triangle.index(size > 1 ? data[1] % 40 : 0, column), text, &bad);
  stops.pasteText(stops.index(column, dez4::StopsTableModel::NameColumn), text, &bad);
  if (doc.rowCount() != 12) std::abort();
  while (doc.undoStack()->canUndo()) doc.undoStack()->undo();
  if (doc.rows() != before) std::abort();

  const QVector<QStringList> grid = dez4::parseGridText(text);
  if (dez4::parseGridText(dez4::gridToText(grid)) != grid) std::abort();

  std::vector<int> boundaries;
  if (dez4::parseStageBoundaries(text, &boundaries, &bad)) {
    dez4::FareStages stages{170, 30, boundaries};
    if (dez4::stageOfRows(12, stages).size() != 12) std::abort();
  }

  const dez4::BroadcastFileRead read = dez4::parseBroadcastData(bytes);
  for (const dez4::BroadcastEntry &entry : read.entries) {
    if (!dez4::broadcastLineKeepsEntry(entry)) continue;
    const dez4::BroadcastFileRead back = dez4::parseBroadcastData(dez4::encodeBroadcastLine(entry));
    if (back.entries.size() != 1 || back.entries[0].Text != entry.Text || back.entries[0].English != entry.English)
      std::abort();
  }
  return 0;
}
