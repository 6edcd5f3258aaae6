#pragma once

#include <QObject>
#include <QTimer>
#include <optional>

#include "board/scroll_state.h"
#include "panel/panel_action.h"
#include "remote/panel_command.h"
#include "remote/scroll_run.h"

class QImage;

namespace dez4 {

class Form1;
class PanelCommands;
class RemoteBoardServer;

// The control panel's action for a button of the operator's page.
PanelAction panelActionFor(PanelCommand command);

// Ties the board's server to the windows. It watches the board window's
// painting: whenever anything on the board is repainted, the board is drawn
// again by the window itself (QWidget::render) and handed to the server;
// when only the stop-name line repaints, just its strip (when it changed)
// and the strip's offset go out. Nothing is drawn or sent while nothing
// changes. Pages that run the scroll themselves are sent its state only
// when it starts, at each pass's end and when the window's scroll goes
// otherwise than they would compute it: the bridge runs a copy of the
// window's scroll as such a page runs it and compares the two at every frame.
//
// The control panel's state is looked at every 200 ms while an operator page
// is connected, and not at all while none is: with only board pages
// connected and nothing changing, the bridge does not wake.
//
// A press on the operator page is the control panel's command (PanelCommands),
// so it runs that button's handler and does nothing while the button is
// disabled.
// The backlight's presses redraw the panel's picture: they are taken at most
// once a frame of the board's scroll, the latest of a flood winning, so that
// no page pressing as fast as it can takes the scroll's frames.
class RemoteBoardBridge : public QObject {
  Q_OBJECT

 public:
  RemoteBoardBridge(Form1 &board, PanelCommands &panel, RemoteBoardServer &server, QObject *parent = nullptr);

  // The whole board as its window draws it, with its rounded corners cut.
  QImage drawBoard();

  // How often the bridge has run (a send, a scroll frame, a look at the
  // panel, a press), for measuring that it sleeps while nothing changes.
  quint64 wakeUps() const { return wakeUps_; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void watch(QObject *object);
  void scheduleSend();
  void send();
  void sendPanelState();
  void updateScroll();
  void run(PanelCommand command);
  void applyBacklight();

  Form1 &board_;
  PanelCommands &panel_;
  RemoteBoardServer &server_;
  QTimer sendTimer_;
  // The panel's state is looked at now and then while an operator page is
  // connected, since its buttons change from many handlers.
  QTimer panelStateTimer_;
  quint64 wakeUps_ = 0;
  bool boardChanged_ = true;
  bool drawing_ = false;
  // The strip last sent, by the line's count of its changes.
  quint64 stripChanges_ = ~quint64(0);
  // The scroll as the pages compute it since the last state sent.
  ScrollRun sentScroll_;
  ScrollState forecast_;
  std::int16_t forecastSpeed_ = 0;
  // The backlight press waiting for the next frame, and the frame's timer.
  std::optional<PanelCommand> waitingBacklight_;
  QTimer backlightFrame_;
};

}  // namespace dez4
