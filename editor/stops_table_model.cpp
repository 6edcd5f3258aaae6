/*
 * Shows the document's stops to Qt views as a table and turns edits into document commands. Cells
 * are worked out from the document at each request; the model keeps no copy, so a change shows
 * once the document's signals, passed on in the constructor, make the views ask again.
 * storageColumn() links the two numberings and also decides what can be edited: where it gives 0,
 * flags(), setData(), paste and clearing leave the cell alone. Single edits go through
 * renameStop() or setCell(), block edits are gathered first and handed to setCells() in one call.
 */
#include "editor/stops_table_model.h"

#include <QBrush>
#include <QColor>
#include <QStringList>
#include <map>

#include "editor/grid_text.h"
#include "editor/stop_name_check.h"

namespace dez4 {

StopsTableModel::StopsTableModel(RouteDocument *document, QObject *parent)
    : QAbstractTableModel(parent), document_(document) {
  connect(document_, &RouteDocument::rowsReset, this, [this] {
    beginResetModel();
    endResetModel();
  });
  // A ticket number edited in one row changes the "shared" mark of others.
  connect(document_, &RouteDocument::rowsEdited, this, [this](int, int) {
    // The whole table is announced, not only the edited rows. Without rows index(0, 0) would be
    // invalid, so nothing is sent.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
  });
}

int StopsTableModel::rowCount(const QModelIndex &parent) const {
  // The cells of a table have no children, so a valid parent must give 0; the same holds for
  // columnCount().
  return parent.isValid() ? 0 : document_->rowCount();
}

int StopsTableModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

// Columns past the last one also end in the default. pasteText() relies on that for text wider
// than the table.
int StopsTableModel::storageColumn(int column) {
  switch (column) {
    case NameColumn:
      return kNameColumn;
    case TicketColumn:
      return kTicketColumn;
    case StepSoundColumn:
      return fareStorageColumn(kStepSoundDataColumn);
    default:
      return 0;
  }
}

// Ticket 0 means no ticket and is shared with nobody. With tickets 1, 2, 2, 0 row 1 gives {2} and
// row 3 gives nothing. Each call scans all rows, and data() calls it for every role asked of a
// ticket cell. The row must exist.
QList<int> StopsTableModel::sharingRows(int row) const {
  QList<int> others;
  const qint16 ticket = document_->row(row).TicketNo;
  if (ticket == 0) return others;
  for (int r = 0; r < document_->rowCount(); ++r)
    if (r != row && document_->row(r).TicketNo == ticket) others << r;
  return others;
}

QVariant StopsTableModel::data(const QModelIndex &index, int role) const {
  // Keeps document_->row() from being asked for a row past the document's present end.
  if (!index.isValid() || index.row() >= document_->rowCount()) return {};
  const FareRow &stop = document_->row(index.row());
  const int column = index.column();
  if (column == RowColumn) {
    if (role == Qt::DisplayRole) return index.row() + 1;
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  if (column == NameColumn) {
    // The text is returned before the name check, which only the tooltip and the colour need.
    if (role == Qt::DisplayRole || role == Qt::EditRole) return stop.StopName;
    const StopNameCheck check = checkStopName(stop.StopName, document_->boardDrawsPrefix());
    if (role == Qt::ToolTipRole) return check.details();
    if (role == Qt::ForegroundRole && !check.lostCharacters.isEmpty()) return QBrush(QColor(0xC0, 0, 0));
    return {};
  }
  if (column == TicketColumn) {
    const QList<int> others = sharingRows(index.row());
    // The editor and copyText() get the bare number, without the mark for sharing that the display
    // adds.
    if (role == Qt::EditRole) return int(stop.TicketNo);
    if (role == Qt::DisplayRole) {
      if (stop.TicketNo == 0) return QString();
      return others.isEmpty() ? QString::number(stop.TicketNo)
                              : QStringLiteral("%1（共用）").arg(stop.TicketNo);
    }
    // The last stop issues no ticket: 0 is right there.
    const bool emptyTicket = stop.TicketNo == 0 && index.row() + 1 < document_->rowCount();
    // One message at a time, the first that fits: a ticket 45 used by two rows tells of the limit
    // of 40, not of the sharing.
    if (role == Qt::ToolTipRole) {
      if (emptyTicket) return QStringLiteral("整理券番号が空です（0）。");
      if (stop.TicketNo > 40) return QStringLiteral("41 番以上の整理券の運賃は表示器に出ません。");
      if (others.isEmpty()) return {};
      QStringList rows;
      // Rows count from 0 inside and from 1 on screen: others {2, 4} reads "3・5".
      for (int r : others) rows << QString::number(r + 1);
      return QStringLiteral("%1 行目と同じ整理券番号です。").arg(rows.join(QStringLiteral("・")));
    }
    if (role == Qt::BackgroundRole && (emptyTicket || stop.TicketNo > 40))
      return QBrush(QColor(0xFF, 0xE8, 0xC0));
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  if (column == StepSoundColumn) {
    const qint16 value = stop.Fare(kStepSoundDataColumn);
    if (role == Qt::EditRole) return int(value);
    if (role == Qt::DisplayRole) return value == 0 ? QString() : QString::number(value);
    if (role == Qt::ToolTipRole)
      return QStringLiteral("停留所を進めたときの効果音（1・2・3。それ以外は鳴らしません）");
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  if (column == BoardColumn) {
    const StopNameCheck check = checkStopName(stop.StopName, document_->boardDrawsPrefix());
    if (role == Qt::DisplayRole) return check.summary();
    if (role == Qt::ToolTipRole) return check.details();
    // Coloured for any problem the check finds, while the name column turns red only for lost
    // characters.
    if (role == Qt::ForegroundRole)
      return QBrush(check.hasProblem() ? QColor(0xC0, 0x40, 0) : QColor(0x60, 0x60, 0x60));
  }
  return {};
}

bool StopsTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  const int column = storageColumn(index.column());
  if (column == 0) return false;
  // A line break in a name would end the stop's line in a CSV and on the board.
  if (column == kNameColumn) {
    const QString name = value.toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Worked out before the rename, while the row still holds the old name that the callback is
    // given. With no callback set, or no other place holding the name, only the stop changes.
    const RouteDocument::StopRenameReach reach = document_->stopRenameReach(index.row(), name);
    const bool elsewhereToo = reach.any() && confirmRenameElsewhere &&
                              confirmRenameElsewhere(document_->row(index.row()).StopName, name, reach);
    return document_->renameStop(index.row(), name, elsewhereToo);
  }
  const QString text = value.toString().trimmed();
  bool ok = false;
  // Blank text means 0. toInt() is not run for it and ok stays false, so the refusal below tests
  // for blank as well. " 12 " gives 12; "1a" is refused and the document stays as it was.
  const int number = text.isEmpty() ? 0 : text.toInt(&ok);
  if (!text.isEmpty() && !ok) return false;
  return document_->setCell(index.row(), column, number);
}

Qt::ItemFlags StopsTableModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // The same test as in setData(), so an editor opens only on cells that have a place in the
  // document.
  if (storageColumn(index.column()) != 0) f |= Qt::ItemIsEditable;
  return f;
}

QVariant StopsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case RowColumn:
      return QStringLiteral("行");
    case NameColumn:
      return QStringLiteral("停留所名");
    case TicketColumn:
      return QStringLiteral("整理券番号");
    case StepSoundColumn:
      return QStringLiteral("効果音(41列)");
    case BoardColumn:
      return QStringLiteral("表示器での見え方");
    default:
      return {};
  }
}

// All or nothing: one number that does not fit cancels the paste before the document is touched.
// Lines below the last stop are dropped; no stops are added. Returns the number of cells handed
// over. *bad is written only when a cell is refused, so the caller should clear it first.
int StopsTableModel::pasteText(const QModelIndex &topLeft, const QString &text, QString *bad) {
  if (!topLeft.isValid()) return 0;
  std::vector<CellChange> changes;
  const QVector<QStringList> grid = parseGridText(text);
  for (qsizetype dr = 0; dr < grid.size(); ++dr) {
    const int row = topLeft.row() + int(dr);
    if (row >= rowCount()) break;
    for (qsizetype dc = 0; dc < grid[dr].size(); ++dc) {
      const int column = storageColumn(topLeft.column() + int(dc));
      // The text's cell is used up though nothing is stored, which keeps the rest in line: "5",
      // "Asahi", "3" pasted at the row column skips 5 and fills name and ticket.
      if (column == 0) continue;
      const QString cell = grid[dr][dc];
      if (column == kNameColumn) {
        changes.push_back({row, column, QString(cell).replace(QLatin1Char('\n'), QLatin1Char(' '))});
        continue;
      }
      // A blank cell counts as 0, as in setData(); otherwise toInt() sets ok anew.
      bool ok = cell.trimmed().isEmpty();
      const int number = ok ? 0 : cell.trimmed().toInt(&ok);
      if (!ok || !valueFitsColumn(column, number)) {
        if (bad) *bad = cell;
        return 0;
      }
      changes.push_back({row, column, number});
    }
  }
  if (changes.empty()) return 0;
  document_->setCells(changes, QStringLiteral("停留所の貼り付け"));
  return int(changes.size());
}

// Copies the smallest rectangle around the indexes, in whatever order they come; cells inside it
// that were not chosen are blank. Choosing (0, 1) and (2, 2) gives three lines of two cells, four
// of them blank.
QString StopsTableModel::copyText(const QModelIndexList &indexes) const {
  if (indexes.isEmpty()) return {};
  int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
  std::map<std::pair<int, int>, QString> chosen;
  for (const QModelIndex &i : indexes) {
    top = std::min(top, i.row());
    left = std::min(left, i.column());
    bottom = std::max(bottom, i.row());
    right = std::max(right, i.column());
    // Stored columns are copied as their edit value, so a shared ticket 3 is copied as "3" and can
    // be pasted back; the others have only display text.
    chosen[{i.row(), i.column()}] =
        data(i, storageColumn(i.column()) ? Qt::EditRole : Qt::DisplayRole).toString();
  }
  QVector<QStringList> grid;
  for (int r = top; r <= bottom; ++r) {
    QStringList line;
    for (int c = left; c <= right; ++c) {
      const auto found = chosen.find({r, c});
      line << (found == chosen.end() ? QString() : found->second);
    }
    grid << line;
  }
  return gridToText(grid);
}

bool StopsTableModel::numberTicketsInOrder() {
  std::vector<CellChange> changes;
  // Rows past the kFareColumns-th all get that same last number and so count as sharing it. The
  // last stop is numbered too, though data() accepts 0 there.
  for (int r = 0; r < document_->rowCount(); ++r)
    changes.push_back({r, kTicketColumn, std::min(r + 1, kFareColumns)});
  return document_->setCells(changes, QStringLiteral("整理券番号を振る"));
}

bool StopsTableModel::clearCells(const QModelIndexList &indexes) {
  std::vector<CellChange> changes;
  for (const QModelIndex &i : indexes) {
    const int column = storageColumn(i.column());
    if (column == 0) continue;
    // Names go straight to setCells(), as in a paste, so confirmRenameElsewhere is not asked and
    // other places keep the name.
    changes.push_back({i.row(), column, column == kNameColumn ? QVariant(QString()) : QVariant(0)});
  }
  return document_->setCells(changes, QStringLiteral("停留所の消去"));
}

}  // namespace dez4
