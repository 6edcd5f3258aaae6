#pragma once

#include <QListWidget>
#include <QTimer>

namespace dez4 {

class RouteDocument;

// The warnings dez4-data build would give for the route, found again a
// moment after each edit; activating one (click, Enter) goes to its cell.
class WarningsPanel : public QListWidget {
  Q_OBJECT

 public:
  static constexpr int kMostListed = 200;

  explicit WarningsPanel(RouteDocument *document, QWidget *parent = nullptr);
  // Finds the warnings now (the panel does so itself shortly after an edit).
  void refresh();

 signals:
  // Row from 0, column in the storage numbering (0: the row as a whole).
  void cellRequested(int row, int column);
  void countChanged(int count);

 private:
  RouteDocument *document_;
  QTimer delay_;
};

}  // namespace dez4
