#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace dez4 {

class EditorTableView;
class RouteDocument;
class StopsTableModel;

// The stops view: the table of stops with its buttons (add, insert, delete,
// move up and down, full-width form of the name) and a line under it that
// tells, as the name is typed, how the board shows it.
class StopsPanel : public QWidget {
  Q_OBJECT

 public:
  StopsPanel(RouteDocument *document, QWidget *parent = nullptr);

  EditorTableView *table() { return table_; }
  StopsTableModel *model() { return model_; }
  QLabel *nameCheckLabel() { return check_; }
  // The current row, from 0; -1 when none.
  int currentRow() const;
  void goToCell(int row, int viewColumn);

  void addRow();
  void insertRow();
  void deleteRows();
  void moveUp();
  void moveDown();
  void useBoardWidthName();

 signals:
  void currentRowChanged(int row);

 private:
  void showNameCheck(const QString &name);
  void tellRouteIsFull();

  RouteDocument *document_;
  StopsTableModel *model_;
  EditorTableView *table_;
  QLabel *check_;
  QPushButton *widthButton_;
};

}  // namespace dez4
