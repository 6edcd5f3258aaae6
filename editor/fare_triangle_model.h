#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "editor/route_document.h"

namespace dez4 {

// The operator's fare table (運賃表): one line per ticket number, one column
// per stop; the cell of ticket t at stop r is data column t of row r, the
// fare that slot t shows while the bus stands there. Ticket numbers above 40
// are listed when a stop issues one: the board has no slot for them, so their
// cells are greyed. Cells before the ticket is issued (the board shows them,
// but nobody holds that ticket yet) are tinted.
class FareTriangleModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kBoardSlots = 40;
  // Item data role: true for a cell the board can never show.
  static constexpr int kNeverShownRole = Qt::UserRole + 1;
  // Item data role: true for a cell before its ticket is issued.
  static constexpr int kNotIssuedRole = Qt::UserRole + 2;

  explicit FareTriangleModel(RouteDocument *document, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Ticket number of a model row (from 1) and the stop row (from 0) of a column.
  static int ticketOfRow(int modelRow) { return modelRow + 1; }
  // The model cell of a document cell; invalid for the name and ticket columns.
  QModelIndex indexOfCell(int stopRow, int storageColumn) const;
  // The first stop (from 0) issuing ticket t, -1 when none does.
  int issuedAt(int ticket) const;

  // Pastes a block of text (tab-separated, as spreadsheets copy) with its
  // top-left at the index, as one undoable command. Returns the cells set,
  // 0 when the block held nothing usable; a non-number sets *bad.
  int pasteText(const QModelIndex &topLeft, const QString &text, QString *bad);
  // The block of the indexes as tab-separated text.
  QString copyText(const QModelIndexList &indexes) const;
  // Fill down (the first line's value into the lines below) or right, over
  // the selected rectangle; one command.
  bool fillDown(const QModelIndexList &indexes);
  bool fillRight(const QModelIndexList &indexes);
  // Sets the cells to 0; one command.
  bool clearCells(const QModelIndexList &indexes);

 private:
  void recount();
  int ticketLines() const { return ticketLines_; }

  RouteDocument *document_;
  int ticketLines_ = kBoardSlots;
  std::vector<int> issuedAt_;
};

}  // namespace dez4
