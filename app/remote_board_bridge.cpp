/*
 * Mirrors the board window to the server and passes the pages' commands to the panel. Paint events
 * on the board and its child widgets start a zero-delay timer, whose send hands over the picture
 * if it changed, the stop-name strip and its offset, and the panel's state. A running scroll is
 * not sent step by step: updateScroll advances a forecast as the page does and sends again only
 * when the window departs from it. While an operator page is connected, the panel's state is also
 * sent on a timer. Backlight commands are limited to one per frame.
 */
#include "app/remote_board_bridge.h"

#include <QJsonObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "app/form1.h"
#include "panel/panel_commands.h"
#include "display/chimei_ctl_c2.h"
#include "remote/remote_board_server.h"

namespace dez4 {

namespace {

constexpr int kPanelStateIntervalMs = 200;

ScrollRun scrollRunOf(const ChimeiCtl_C2 &line) {
  const ScrollState &scroll = line.scrollState();
  ScrollRun run;
  // A line at rest needs only its offset; the other fields keep their defaults.
  if (!scroll.running()) {
    run.position = line.stripLeft();
    return run;
  }
  run.phase = scroll.pausing() ? ScrollRun::Phase::Pausing : ScrollRun::Phase::Moving;
  run.firstPause = scroll.inFirstPause();
  run.atMs = scroll.lastMs();
  run.position = scroll.position();
  run.pauseLeftMs = scroll.pauseLeftMs();
  run.stepBudget = scroll.stepBudget();
  run.speed = line.Speed();
  run.waitMs = line.ScrollStartWait();
  run.stripWidth = line.stripWidth();
  return run;
}

bool isBacklight(PanelCommand command) {
  return command == PanelCommand::BacklightOff || command == PanelCommand::BacklightOn1 ||
         command == PanelCommand::BacklightOn2;
}

// Whether two scrolls are in the same state (their speeds aside).
bool sameScroll(const ScrollState &a, const ScrollState &b) {
  return a.running() == b.running() && a.pausing() == b.pausing() && a.inFirstPause() == b.inFirstPause() &&
         a.lastMs() == b.lastMs() && a.position() == b.position() && a.pauseLeftMs() == b.pauseLeftMs() &&
         a.stepBudget() == b.stepBudget() && a.passesEnded() == b.passesEnded();
}

}  // namespace

RemoteBoardBridge::RemoteBoardBridge(Form1 &board, PanelCommands &panel, RemoteBoardServer &server, QObject *parent)
    : QObject(parent), board_(board), panel_(panel), server_(server) {
  sendTimer_.setSingleShot(true);
  // An interval of zero fires when the event loop next comes round, so the paints of one burst
  // lead to a single send.
  sendTimer_.setInterval(0);
  connect(&sendTimer_, &QTimer::timeout, this, &RemoteBoardBridge::send);
  panelStateTimer_.setInterval(kPanelStateIntervalMs);
  connect(&panelStateTimer_, &QTimer::timeout, this, [this] {
    ++wakeUps_;
    sendPanelState();
  });
  connect(&server_, &RemoteBoardServer::operatorCountChanged, this, [this](int count) {
    if (count == 0) {
      panelStateTimer_.stop();
      return;
    }
    // The page that came is told the state as it is now.
    sendPanelState();
    // Starting a running timer would begin its interval anew, so a second page must not restart
    // it.
    if (!panelStateTimer_.isActive()) panelStateTimer_.start();
  });
  backlightFrame_.setSingleShot(true);
  backlightFrame_.setInterval(ChimeiCtl_C2::kFrameIntervalMs);
  connect(&backlightFrame_, &QTimer::timeout, this, &RemoteBoardBridge::applyBacklight);
  connect(&server_, &RemoteBoardServer::commandReceived, this, &RemoteBoardBridge::run);
  watch(&board_);
  QPointer<ChimeiCtl_C2> line = board_.ChimeiCtl();
  // The server keeps this function; should the line be destroyed, the QPointer turns null and the
  // clock reads 0.
  server_.setClock([line] { return line ? line->clockMs() : 0; });
  connect(line, &ChimeiCtl_C2::scrollAdvanced, this, [this] {
    ++wakeUps_;
    updateScroll();
  });
  // Called directly, so that the server has the line's state before any paint or timer event.
  send();
}

void RemoteBoardBridge::watch(QObject *object) {
  // Objects that are not widgets get no paint events, so the walk down the tree stops at them.
  if (!object->isWidgetType()) return;
  object->installEventFilter(this);
  for (QObject *child : object->children()) watch(child);
}

bool RemoteBoardBridge::eventFilter(QObject *watched, QEvent *event) {
  // drawBoard renders these same widgets, which sends them paint events; without this test every
  // picture would schedule the next one without end.
  if (drawing_) return false;
  if (event->type() == QEvent::ChildAdded) {
    watch(static_cast<QChildEvent *>(event)->child());
  } else if (event->type() == QEvent::Paint) {
    const ChimeiCtl_C2 *line = board_.ChimeiCtl();
    // The stop-name line repaints at every scroll step; only its strip and
    // offset are sent for it.
    const bool onlyLine =
        watched == line ||
        (watched == &board_ && line->geometry().contains(static_cast<QPaintEvent *>(event)->rect()));
    // A paint of the board counts as the line's only when its rectangle lies wholly inside the
    // line's geometry; one that reaches beyond it has the whole picture drawn again.
    if (!onlyLine) boardChanged_ = true;
    scheduleSend();
  }
  return false;
}

void RemoteBoardBridge::scheduleSend() {
  if (!sendTimer_.isActive()) sendTimer_.start();
}

QImage RemoteBoardBridge::drawBoard() {
  QImage image(board_.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  drawing_ = true;
  board_.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  drawing_ = false;
  // An empty mask means that the window has none. Without the test the subtraction would leave the
  // full rectangle, and the whole picture would be cleared.
  if (!board_.mask().isEmpty()) {
    QPainter painter(&image);
    // Painting a transparent colour in the default mode changes nothing; the clear mode really
    // erases the pixels outside the mask.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setClipRegion(QRegion(image.rect()) - board_.mask());
    painter.fillRect(image.rect(), Qt::transparent);
  }
  return image;
}

void RemoteBoardBridge::send() {
  ++wakeUps_;
  if (boardChanged_) {
    boardChanged_ = false;
    server_.setBoard(drawBoard());
  }
  const ChimeiCtl_C2 *line = board_.ChimeiCtl();
  server_.setLine(line->geometry(), ChimeiCtl_C2::kStripTop, toQRgb(line->BackColor()));
  // The strip is drawn and handed over only when the line's change count differs from the one last
  // sent, while its offset goes out on each send.
  if (line->stripChanges() != stripChanges_) {
    stripChanges_ = line->stripChanges();
    server_.setStrip(line->strip(RemoteBoardServer::kMaxStripWidth));
  }
  server_.setStripLeft(line->stripLeft());
  updateScroll();
  sendPanelState();
}

void RemoteBoardBridge::updateScroll() {
  const ChimeiCtl_C2 &line = *board_.ChimeiCtl();
  const ScrollState &scroll = line.scrollState();
  // The forecast holds only for the speed, wait and strip width it was started with. The count of
  // passes is compared before the forecast advances, so a pass the window has just ended makes a
  // fresh send.
  bool asForecast = scroll.running() && forecast_.running() && sentScroll_.phase != ScrollRun::Phase::Still &&
                    line.Speed() == forecastSpeed_ && line.ScrollStartWait() == sentScroll_.waitMs &&
                    line.stripWidth() == sentScroll_.stripWidth &&
                    scroll.passesEnded() == forecast_.passesEnded();
  if (asForecast) {
    // As the page does: on to the window's time, however late the frame (the
    // window's own limit on a frame taken in steps the limit allows).
    while (forecast_.lastMs() < scroll.lastMs()) {
      // With a limit of, say, 100 ms, a window 250 ms ahead is caught up in steps of 100, 100 and
      // 50.
      const qint64 to = std::min(scroll.lastMs(), forecast_.lastMs() + ScrollState::kMaxFrameMs);
      forecast_.advance(to, forecastSpeed_, sentScroll_.waitMs, sentScroll_.stripWidth);
    }
    asForecast = sameScroll(forecast_, scroll) && forecastSpeed_ == line.Speed();
  }
  // A scroll that is not running never counts as forecast, so a line at rest has its position sent
  // on each call.
  if (asForecast) return;
  sentScroll_ = scrollRunOf(line);
  // The forecast restarts from the very state just sent; these three values have to change
  // together, or it would no longer match what the page works out.
  forecast_ = scroll;
  forecastSpeed_ = line.Speed();
  server_.setScroll(sentScroll_);
}

PanelAction panelActionFor(PanelCommand command) {
  switch (command) {
    case PanelCommand::StopBack:
      return PanelAction::StopBack;
    case PanelCommand::StopForward:
      return PanelAction::StopForward;
    case PanelCommand::DisplayClear:
      return PanelAction::DisplayClear;
    case PanelCommand::TapeBack:
      return PanelAction::TapeBack;
    case PanelCommand::TapeNext:
      return PanelAction::TapeNext;
    case PanelCommand::TapeStop:
      return PanelAction::TapeStop;
    case PanelCommand::BacklightOff:
      return PanelAction::BacklightOff;
    case PanelCommand::BacklightOn1:
      return PanelAction::BacklightOn1;
    case PanelCommand::BacklightOn2:
      return PanelAction::BacklightOn2;
    case PanelCommand::KeyRoute:
      return PanelAction::KeyRoute;
    case PanelCommand::KeySection:
      return PanelAction::KeySection;
    case PanelCommand::KeypadReset:
      return PanelAction::KeypadReset;
    default:
      break;
  }
  // What remains are the digit keys, which must stand in the same order in both enums: the command
  // 7 places after Key0 gives the action 7 places after Key0. A new command of another kind needs
  // its own case above.
  return PanelAction(int(PanelAction::Key0) + int(command) - int(PanelCommand::Key0));
}

void RemoteBoardBridge::run(PanelCommand command) {
  ++wakeUps_;
  if (isBacklight(command)) {
    // Only the latest backlight command is kept. If off, on 1 and on 2 arrive within one frame,
    // off is pressed at once, on 2 replaces on 1, and on 2 is pressed when the frame timer fires.
    waitingBacklight_ = command;
    if (!backlightFrame_.isActive()) applyBacklight();
    return;
  }
  // Nothing is done while the action is not available, as with a click.
  panel_.press(panelActionFor(command));
  sendPanelState();
}

void RemoteBoardBridge::applyBacklight() {
  ++wakeUps_;
  // A frame that ends with nothing waiting does not restart the timer, so the next backlight
  // command is pressed at once.
  if (!waitingBacklight_) return;
  const PanelCommand command = *waitingBacklight_;
  waitingBacklight_.reset();
  // The next one waits for the next frame.
  backlightFrame_.start();
  panel_.press(panelActionFor(command));
  sendPanelState();
}

void RemoteBoardBridge::sendPanelState() {
  // With no operator page connected there is nobody to tell, so the state is not even gathered.
  if (server_.operatorCount() == 0) return;
  const PanelRoute route = panel_.route();
  QJsonObject buttons;
  // KeypadReset has to stay the last command, since one numbered after it would be missing from
  // the buttons.
  for (int i = 0; i <= int(PanelCommand::KeypadReset); ++i) {
    const auto command = PanelCommand(i);
    const PanelAction action = panelActionFor(command);
    buttons.insert(panelCommandName(command), QJsonObject{{QStringLiteral("enabled"), panel_.available(action)},
                                                          {QStringLiteral("checked"), panel_.checked(action)}});
  }
  // The section is sent as text and stays empty while the route has no rows, so the page shows no
  // number for a route that is not set.
  server_.setPanelState(QJsonObject{
      {QStringLiteral("route"), route.routeNo},
      {QStringLiteral("section"), route.rowCount > 0 ? QString::number(route.sectionNo) : QString()},
      {QStringLiteral("stop"), board_.ChimeiCtl()->shownText()},
      {QStringLiteral("keypadRoute"), panel_.keypadRoute()},
      {QStringLiteral("keypadSection"), panel_.keypadSection()},
      {QStringLiteral("keypadTarget"), panel_.keypadOnRoute() ? QStringLiteral("route") : QStringLiteral("section")},
      {QStringLiteral("tape"), panel_.tapeCaption()},
      {QStringLiteral("buttons"), buttons},
  });
}

}  // namespace dez4
