#pragma once

#include <QAbstractTableModel>

#include "editor/route_document.h"

namespace dez4 {

// The broadcast data (Ntp.csv) as a table: line number, the text spoken, the
// link flag (the button also steps the board), the sound flag and the English
// text spoken after the text when English is on.
class BroadcastTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { NumberColumn, TextColumn, LinkColumn, SoundColumn, EnglishColumn, ColumnCount };

  explicit BroadcastTableModel(RouteDocument *document, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  RouteDocument *document_;
};

}  // namespace dez4
