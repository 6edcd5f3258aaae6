#pragma once

// The editor's preview: the program's own fare board (Form1, its digit
// elements and its stop-name line) showing one row of the route as the board
// shows it at section 1: the forty fares (doubled with the late-night fare
// on), the information digits the simulator's settings turn on, and the name
// behind the "次は" the line draws (the first stop without it), scrolling when
// long. The slots come from the board's own rule (board/board_row.h). Until the
// simulator's settings are applied it shows the built-in panel picture with
// the line's own "次は"; with them, the user's board: panel picture, prefix,
// colours and fonts. "走らせる" steps through the route stop by stop.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "board/board_row.h"

namespace dez4 {

class Form1;
class RouteDocument;

class BoardPreview : public QWidget {
  Q_OBJECT

 public:
  // Time each stop stands while the route runs.
  static constexpr int kRunStepMs = 2500;

  explicit BoardPreview(RouteDocument *document, QWidget *parent = nullptr);

  // Puts the looks of the simulator's settings file on the preview, as the
  // simulator does at start-up; a missing file gives its factory looks. The
  // file is only read. Returns what went wrong with it, empty when nothing.
  QString applySimulatorSettings(const QString &path);
  // Where the simulator's board and control panel stand on a screen of this
  // area: where the settings put them, else where the simulator starts them
  // (the board at the top-left, the panel in the bottom-right corner).
  QList<QRect> simulatorWindows(const QRect &area) const;

  // Whether the stop-name line draws "次は" before the names after the first stop.
  bool drawsPrefix() const { return prefixStyle_ == 1 || prefixStyle_ == 2; }

  // The control panel's late-night fare: fares shown doubled. Shows the row again.
  void setLateNight(bool on);
  bool lateNight() const { return lateNight_; }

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
  // The line's prefix style after the first stop: the board's own "次は"
  // with the small "は" until the simulator's settings say otherwise.
  int prefixStyle_ = 1;
  // The information digits of the settings applied last (none before).
  InfoDigits info_;
  bool lateNight_ = false;
  // The windows' places in the settings applied last (twips), when it gave them.
  std::optional<QPoint> boardAt_, panelAt_;
  bool panelPreviewOpen_ = false;
  QTimer runTimer_;
  int shownRow_ = -1;
};

}  // namespace dez4
