#pragma once

// The editor's preview: the program's own fare board (Form1, its digit
// elements and its stop-name line, with the built-in panel picture) showing
// one row of the route as the board shows it at section 1: the forty fares,
// and the name behind "次は" (the first stop without it), scrolling when
// long. "走らせる" steps through the route stop by stop.

#include <QTimer>
#include <QWidget>

namespace dez4 {

class Form1;
class RouteDocument;

class BoardPreview : public QWidget {
  Q_OBJECT

 public:
  // Time each stop stands while the route runs.
  static constexpr int kRunStepMs = 2500;

  explicit BoardPreview(RouteDocument *document, QWidget *parent = nullptr);

  // Shows row (from 0) of the route; -1 or a row beyond it blanks the board.
  void showRow(int row);
  int shownRow() const { return shownRow_; }
  Form1 *board() { return board_; }

  // The route played stop by stop from the row shown (from the first stop
  // when none is); ends at the last stop.
  void startRun();
  void stopRun();
  bool running() const { return runTimer_.isActive(); }
  // One step of the run: the frame timer calls it, tests call it directly.
  void runStep();

 signals:
  void rowShown(int row);
  void runningChanged(bool running);

 private:
  RouteDocument *document_;
  Form1 *board_;
  QTimer runTimer_;
  int shownRow_ = -1;
};

}  // namespace dez4
