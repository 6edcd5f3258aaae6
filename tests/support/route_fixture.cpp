/*
 * Makes fare rows with predictable contents and stores such rows as an encoded fare file for tests
 * to load.
 */
#include "tests/support/route_fixture.h"

#include <QDir>
#include <QFile>

#include "route/data_io.h"

namespace dez4::test {

std::vector<FareRow> makeRoute(int rows, const std::function<qint16(int, int)> &fare) {
  std::vector<FareRow> route{size_t(rows)};
  for (int r = 1; r <= rows; ++r) {
    FareRow &row = route[size_t(r - 1)];
    row.StopName = QStringLiteral("停留所%1").arg(r);
    row.TicketNo = qint16(r);
    // Columns count from 1, as the rows given to fare do.
    for (int k = 1; k <= kFareColumns; ++k) row.setFare(k, fare(r, k));
  }
  return route;
}

QString writeFareFile(const QString &folder, const QString &fileName, const std::vector<FareRow> &rows) {
  const QString path = QDir(folder).filePath(fileName);
  QFile file(path);
  // If opening fails nothing is written, yet the path is still returned.
  if (file.open(QIODevice::WriteOnly)) file.write(encodeFareFile(rows));
  return path;
}

}  // namespace dez4::test
