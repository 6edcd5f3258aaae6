/*
 * Turns stage boundaries into fares. Rows are first numbered by stage, then every row and ticket
 * from 1 to 40 gets one cell change, priced by the stages between boarding and that row. The
 * result is only a list for the caller to apply; no document is touched here. Boundaries typed as
 * text are read separately.
 */
#include "editor/fare_stages.h"

#include <QRegularExpression>
#include <algorithm>

namespace dez4 {

namespace {
constexpr int kBoardSlots = 40;
}

std::vector<int> stageOfRows(int rowCount, const FareStages &stages) {
  std::vector<int> starts = stages.boundaries;
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  std::vector<int> stage(std::size_t(std::max(rowCount, 0)), 0);
  int current = 0;
  std::size_t next = 0;
  for (int r = 1; r <= rowCount; ++r) {
    while (next < starts.size() && starts[next] <= r) {
      // A boundary at row 1 or below adds nothing, as row 1 is already in stage 0. With boundaries
      // 4 and 7, rows 1 to 3 get 0, rows 4 to 6 get 1 and the rest 2.
      if (starts[next] > 1) ++current;
      ++next;
    }
    stage[std::size_t(r - 1)] = current;
  }
  return stage;
}

std::vector<CellChange> faresByStages(const std::vector<FareRow> &rows, const FareStages &stages) {
  const int n = int(rows.size());
  const std::vector<int> stage = stageOfRows(n, stages);
  std::vector<int> issuedAt(kBoardSlots + 1, -1);
  for (int r = 0; r < n; ++r) {
    const int t = rows[std::size_t(r)].TicketNo;
    if (t >= 1 && t <= kBoardSlots && issuedAt[std::size_t(t)] < 0) issuedAt[std::size_t(t)] = r;
  }
  std::vector<CellChange> changes;
  changes.reserve(std::size_t(n) * kBoardSlots);
  for (int r = 0; r < n; ++r) {
    for (int t = 1; t <= kBoardSlots; ++t) {
      const int k = issuedAt[std::size_t(t)];
      int fare = 0;
      // Strictly after boarding, so the issuing row itself stays 0. With base 170 and step 30, a
      // ride from stage 0 to stage 2 costs 230.
      if (k >= 0 && r > k)
        fare = stages.baseFare + stages.step * (stage[std::size_t(r)] - stage[std::size_t(k)]);
      changes.push_back({r, fareStorageColumn(t), std::clamp(fare, -32768, 32767)});
    }
  }
  return changes;
}

bool parseStageBoundaries(const QString &text, std::vector<int> *rows, QString *bad) {
  rows->clear();
  static const QRegularExpression separators(QStringLiteral("[\\s,、，\u3000]+"));
  for (const QString &part : text.split(separators, Qt::SkipEmptyParts)) {
    bool ok = false;
    const int row = part.toInt(&ok);
    // On failure rows keeps the numbers read so far, so go by the return value. Blank text
    // succeeds with no boundaries.
    if (!ok || row < 1) {
      *bad = part;
      return false;
    }
    rows->push_back(row);
  }
  return true;
}

}  // namespace dez4
