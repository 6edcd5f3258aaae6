#pragma once

#include <QAbstractTableModel>
#include <functional>

#include "editor/route_document.h"

namespace dez4 {

// The stops of the route as a table: row, name, ticket number, the step-sound
// column (data column 41) and what the board makes of the name. Editing a
// cell pushes a command on the document's undo stack.
class StopsTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { RowColumn, NameColumn, TicketColumn, StepSoundColumn, BoardColumn, ColumnCount };
  // The data column that holds the step sound in the sample routes.
  static constexpr int kStepSoundDataColumn = 41;

  explicit StopsTableModel(RouteDocument *document, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The document's storage column of a view column (0 for none).
  static int storageColumn(int column);
  // Block edits as in the fare triangle: paste of tab-separated text at the
  // index, copy of the indexes, clearing; each one command.
  int pasteText(const QModelIndex &topLeft, const QString &text, QString *bad);
  QString copyText(const QModelIndexList &indexes) const;
  bool clearCells(const QModelIndexList &indexes);

  // Ticket numbers 1, 2, 3, ... from the first stop down (at most 150), as
  // one command; shared numbers are then made by editing single rows.
  bool numberTicketsInOrder();

  // The other rows (from 0) that issue the same ticket number.
  QList<int> sharingRows(int row) const;

  // Asked when a name typed into a stop stands elsewhere too (broadcast
  // lines, readings): whether to change it there as well. Unset: only the stop.
  std::function<bool(const QString &from, const QString &to, const RouteDocument::StopRenameReach &)>
      confirmRenameElsewhere;

 private:
  RouteDocument *document_;
};

}  // namespace dez4
