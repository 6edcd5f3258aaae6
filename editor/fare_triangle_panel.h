#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "editor/fare_stages.h"

namespace dez4 {

class EditorTableView;
class FareTriangleModel;
class RouteDocument;

// The fare triangle view: ticket numbers down, stops across, with fill down,
// fill right and the "fare by stages" helper.
class FareTrianglePanel : public QWidget {
  Q_OBJECT

 public:
  FareTrianglePanel(RouteDocument *document, QWidget *parent = nullptr);

  EditorTableView *table() { return table_; }
  FareTriangleModel *model() { return model_; }
  void goToCell(int stopRow, int storageColumn);

  // Asks for the stages (a dialog; tests answer in its place).
  using StagesAsker = std::function<std::optional<FareStages>(QWidget *owner, int rowCount)>;
  void setStagesAsker(StagesAsker asker) { askStages_ = std::move(asker); }

  void fillDown();
  void fillRight();
  void faresByStagesAsked();

 signals:
  // The stop (from 0) of the current column.
  void currentStopChanged(int row);

 private:
  RouteDocument *document_;
  FareTriangleModel *model_;
  EditorTableView *table_;
  StagesAsker askStages_;
};

}  // namespace dez4
