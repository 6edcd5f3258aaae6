/*
 * Shows the document's fares as a table turned on its side: a model row is a ticket number, a
 * model column is a stop, while the document keeps stops as rows. Edits, pastes and fills are
 * translated to document cells and handed to the document; the views are refreshed from its
 * rowsReset and rowsEdited signals. The line count and the first issuing stop of each ticket are
 * cached, and recount must run after a document change before they are used again.
 */
#include "editor/fare_triangle_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <map>

#include "editor/grid_text.h"

namespace dez4 {

namespace {

// A blank cell reads as 0. The value may be overwritten even when the result is false.
bool readFare(const QString &cell, int *value) {
  QString text = cell.trimmed();
  // Spreadsheets copy a formatted fare as "1,200", "¥230" or "230円".
  text.remove(QLatin1Char(',')).remove(QChar(0xA5)).remove(QChar(0xFFE5)).remove(QChar(0x5186));
  if (text.isEmpty()) {
    *value = 0;
    return true;
  }
  bool ok = false;
  *value = text.toInt(&ok);
  // The limit is what 16 bits can store, not what the board can show: 1200 is accepted here and
  // only tinted by data().
  return ok && *value >= -32768 && *value <= 32767;
}

struct Rect {
  int top = 0, left = 0, bottom = -1, right = -1;
};

// The box around the selection, edges included, which may cover cells that are not selected. An
// empty list leaves top and left at INT_MAX, so callers return before that.
Rect boundsOf(const QModelIndexList &indexes) {
  Rect r{INT_MAX, INT_MAX, -1, -1};
  for (const QModelIndex &i : indexes) {
    r.top = std::min(r.top, i.row());
    r.left = std::min(r.left, i.column());
    r.bottom = std::max(r.bottom, i.row());
    r.right = std::max(r.right, i.column());
  }
  return r;
}

}  // namespace

FareTriangleModel::FareTriangleModel(RouteDocument *document, QObject *parent)
    : QAbstractTableModel(parent), document_(document) {
  recount();
  connect(document_, &RouteDocument::rowsReset, this, [this] {
    beginResetModel();
    recount();
    endResetModel();
  });
  connect(document_, &RouteDocument::rowsEdited, this, [this](int first, int last) {
    // The old state is kept to choose the refresh: a reset if the number of lines changed, all
    // cells if only the issuing stops moved, otherwise just the edited stops.
    const int before = ticketLines_;
    const std::vector<int> issued = issuedAt_;
    recount();
    if (ticketLines_ != before) {
      beginResetModel();
      endResetModel();
      return;
    }
    if (issued != issuedAt_) {
      // A ticket number changed: the tints of whole lines move.
      emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
      emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    } else {
      // Document rows first to last are columns here, so each edited stop is refreshed over its
      // full height.
      emit dataChanged(index(0, first), index(rowCount() - 1, last));
    }
    emit headerDataChanged(Qt::Horizontal, first, last);
  });
}

// There are at least as many lines as board slots, more if a stop issues a higher number, and
// never more than kFareColumns. The first stop to issue a ticket wins, as in faresByStages. The
// list is indexed by ticket number, so entry 0 stays unused.
void FareTriangleModel::recount() {
  int most = kBoardSlots;
  for (const FareRow &stop : document_->rows()) most = std::max<int>(most, stop.TicketNo);
  ticketLines_ = std::min(most, kFareColumns);
  issuedAt_.assign(std::size_t(ticketLines_ + 1), -1);
  for (int r = 0; r < document_->rowCount(); ++r) {
    const int t = document_->row(r).TicketNo;
    if (t >= 1 && t <= ticketLines_ && issuedAt_[std::size_t(t)] < 0) issuedAt_[std::size_t(t)] = r;
  }
}

// Gives -1 both for a ticket that no stop issues and for a number out of range.
int FareTriangleModel::issuedAt(int ticket) const {
  return ticket >= 1 && ticket <= ticketLines_ ? issuedAt_[std::size_t(ticket)] : -1;
}

int FareTriangleModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : ticketLines_;
}

int FareTriangleModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : document_->rowCount();
}

QModelIndex FareTriangleModel::indexOfCell(int stopRow, int storageColumn) const {
  // Storage column 3 is ticket 1 and lands on model row 0. Columns that hold no listed fare give
  // an invalid index.
  const int ticket = storageColumn - 2;
  if (ticket < 1 || ticket > ticketLines_) return {};
  return index(ticket - 1, stopRow);
}

QVariant FareTriangleModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.column() >= document_->rowCount()) return {};
  const int ticket = ticketOfRow(index.row());
  const int stop = index.column();
  const qint16 fare = document_->row(stop).Fare(ticket);
  const bool neverShown = ticket > kBoardSlots;
  const int issued = issuedAt(ticket);
  const bool notIssued = issued < 0 || stop < issued;
  switch (role) {
    case Qt::DisplayRole:
      // 0 is what the board leaves blank.
      return fare == 0 ? QVariant(QString()) : QVariant(int(fare));
    case Qt::EditRole:
      return int(fare);
    case Qt::TextAlignmentRole:
      return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
      // The order sets which tint wins: a line the board never shows stays grey even if its fare
      // is out of range, and an out-of-range fare outranks a ticket not yet issued.
      if (neverShown) return QBrush(QColor(0xC8, 0xC8, 0xC8));
      if (fare > 999 || fare < -1) return QBrush(QColor(0xFF, 0xC8, 0xC8));
      if (notIssued) return QBrush(QColor(0xEE, 0xEE, 0xE6));
      return {};
    case Qt::ForegroundRole:
      if (neverShown) return QBrush(QColor(0x70, 0x70, 0x70));
      return {};
    case Qt::ToolTipRole:
      if (neverShown)
        return QStringLiteral("整理券 %1：表示器には 1～40 の枠しかないため表示されません。").arg(ticket);
      if (fare > 999 || fare < -1) return QStringLiteral("3桁の表示器に表示できません（-1～999）。");
      // Must come before the next test, which also holds when issued is -1 and would then name row
      // 0. The last text needs a real issuing row as well.
      if (issued < 0) return QStringLiteral("整理券 %1 を出す停留所がありません。").arg(ticket);
      if (notIssued)
        return QStringLiteral("整理券 %1 はまだ出ていません（%2 行目で発行）。").arg(ticket).arg(issued + 1);
      return QStringLiteral("整理券 %1（%2）→ %3：%4 円")
          .arg(ticket)
          .arg(document_->row(issued).StopName, document_->row(stop).StopName)
          .arg(fare);
    case kNeverShownRole:
      return neverShown;
    case kNotIssuedRole:
      return notIssued;
    default:
      return {};
  }
}

// Unreadable text is refused before the document is called, so the old fare stays.
bool FareTriangleModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  int fare = 0;
  if (!readFare(value.toString(), &fare)) return false;
  return document_->setCell(index.column(), fareStorageColumn(ticketOfRow(index.row())), fare);
}

Qt::ItemFlags FareTriangleModel::flags(const QModelIndex &index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant FareTriangleModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= document_->rowCount()) return {};
    if (role == Qt::DisplayRole)
      return QStringLiteral("%1\n%2").arg(section + 1).arg(document_->row(section).StopName);
    if (role == Qt::ToolTipRole) return document_->row(section).StopName;
    return {};
  }
  const int ticket = ticketOfRow(section);
  const int issued = issuedAt(ticket);
  if (role == Qt::DisplayRole)
    return issued < 0 ? QStringLiteral("%1").arg(ticket)
                      : QStringLiteral("%1 %2").arg(ticket).arg(document_->row(issued).StopName);
  // Greys the numbers of tickets that the board has no slot for or that no stop issues.
  if (role == Qt::ForegroundRole && (ticket > kBoardSlots || issued < 0))
    return QBrush(QColor(0x80, 0x80, 0x80));
  return {};
}

// All or nothing: one unreadable cell returns 0 before the document is touched. A result of 0 can
// also mean that there was nothing to paste; bad is set only for an unreadable cell, and may be
// null.
int FareTriangleModel::pasteText(const QModelIndex &topLeft, const QString &text, QString *bad) {
  if (!topLeft.isValid()) return 0;
  const QVector<QStringList> grid = parseGridText(text);
  std::vector<CellChange> changes;
  for (qsizetype dr = 0; dr < grid.size(); ++dr) {
    const int modelRow = topLeft.row() + int(dr);
    // Cells past the last ticket or stop are dropped without being read, so bad text out there
    // does not stop the paste.
    if (modelRow >= rowCount()) break;
    const QStringList &cells = grid[dr];
    for (qsizetype dc = 0; dc < cells.size(); ++dc) {
      const int stop = topLeft.column() + int(dc);
      if (stop >= columnCount()) break;
      int fare = 0;
      if (!readFare(cells[dc], &fare)) {
        if (bad) *bad = cells[dc];
        return 0;
      }
      // One step right in the pasted grid is the next stop, one step down the next ticket.
      changes.push_back({stop, fareStorageColumn(ticketOfRow(modelRow)), fare});
    }
  }
  if (changes.empty()) return 0;
  document_->setCells(changes, QStringLiteral("運賃の貼り付け"));
  return int(changes.size());
}

// Copies the box around the selection, leaving unselected cells empty to keep the shape. A fare of
// 0 is written as "0", not as the blank shown on screen. pasteText reads an empty cell as 0, so
// gaps do not preserve what they are pasted over.
QString FareTriangleModel::copyText(const QModelIndexList &indexes) const {
  if (indexes.isEmpty()) return {};
  const Rect r = boundsOf(indexes);
  std::map<std::pair<int, int>, QString> chosen;
  for (const QModelIndex &i : indexes)
    chosen[{i.row(), i.column()}] = QString::number(data(i, Qt::EditRole).toInt());
  QVector<QStringList> grid;
  for (int row = r.top; row <= r.bottom; ++row) {
    QStringList line;
    for (int column = r.left; column <= r.right; ++column) {
      const auto found = chosen.find({row, column});
      line << (found == chosen.end() ? QString() : found->second);
    }
    grid << line;
  }
  return gridToText(grid);
}

// Copies the top line of the box into all lines below it, including cells in the box that were not
// selected. With tickets 2 to 5 selected, the fares of ticket 2 go to 3, 4 and 5. A selection one
// line high yields an empty list of changes.
bool FareTriangleModel::fillDown(const QModelIndexList &indexes) {
  if (indexes.isEmpty()) return false;
  const Rect r = boundsOf(indexes);
  std::vector<CellChange> changes;
  for (int column = r.left; column <= r.right; ++column) {
    const qint16 fare = document_->row(column).Fare(ticketOfRow(r.top));
    for (int row = r.top + 1; row <= r.bottom; ++row)
      changes.push_back({column, fareStorageColumn(ticketOfRow(row)), int(fare)});
  }
  return document_->setCells(changes, QStringLiteral("下へコピー"));
}

// The same across stops: each ticket's fare at the leftmost stop goes to the stops on its right.
bool FareTriangleModel::fillRight(const QModelIndexList &indexes) {
  if (indexes.isEmpty()) return false;
  const Rect r = boundsOf(indexes);
  std::vector<CellChange> changes;
  for (int row = r.top; row <= r.bottom; ++row) {
    const qint16 fare = document_->row(r.left).Fare(ticketOfRow(row));
    for (int column = r.left + 1; column <= r.right; ++column)
      changes.push_back({column, fareStorageColumn(ticketOfRow(row)), int(fare)});
  }
  return document_->setCells(changes, QStringLiteral("右へコピー"));
}

// Unlike the fills, this touches only the selected cells, not the box around them.
bool FareTriangleModel::clearCells(const QModelIndexList &indexes) {
  std::vector<CellChange> changes;
  for (const QModelIndex &i : indexes)
    changes.push_back({i.column(), fareStorageColumn(ticketOfRow(i.row())), 0});
  return document_->setCells(changes, QStringLiteral("運賃の消去"));
}

}  // namespace dez4
