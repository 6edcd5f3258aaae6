#include "app/frame_placement.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace dez4 {

FramePlacement &FramePlacement::of(QWidget &window) {
  if (auto *own = window.findChild<FramePlacement *>(QString(), Qt::FindDirectChildrenOnly)) return *own;
  return *new FramePlacement(window);
}

FramePlacement::FramePlacement(QWidget &window) : QObject(&window), window_(window) {
  window_.installEventFilter(this);
}

void FramePlacement::place(Target target) {
  target_ = std::move(target);
  moveFrame();
  // A frameless window, or one already framed, is where it should be.
  if (frameKnown() || window_.windowFlags().testFlag(Qt::FramelessWindowHint)) {
    target_ = {};
    return;
  }
  watchHandle();
  delayPassed_ = false;
  const int placement = ++placements_;
  QTimer::singleShot(recheckDelayMs_, this, [this, placement] {
    if (placement != placements_) return;  // a later placement waits on its own
    delayPassed_ = true;
    if (frameKnown()) placeAgain();
  });
}

void FramePlacement::moveFrame() {
  const QPoint to = target_(window_.frameGeometry().size());
  moving_ = true;
  window_.move(to);
  moving_ = false;
  clientAt_ = window_.geometry().topLeft();
}

// Just before the window is first shown, its position is given again as the
// frame's: Qt then asks for north-west gravity, and the window manager puts
// the frame's corner, not the client area's, there when it maps the window.
void FramePlacement::showAtFramePosition() {
  if (shown_ || window_.windowFlags().testFlag(Qt::FramelessWindowHint) || !window_.windowHandle()) return;
  shown_ = true;
  moving_ = true;
  window_.windowHandle()->setFramePosition(window_.pos());
  moving_ = false;
}

bool FramePlacement::frameKnown() const { return window_.frameGeometry() != window_.geometry(); }

// The window handle exists only once the window has been shown; the frame's
// arrival is seen as an event of the handle.
void FramePlacement::watchHandle() {
  if (watchingHandle_ || !window_.windowHandle()) return;
  window_.windowHandle()->installEventFilter(this);
  watchingHandle_ = true;
}

// Only a frame that is known is placed again: a position asked for while
// the window manager is still framing the window may be lost. The placement
// is made again until the delay has passed, so that it follows the screen's
// area where the platform frames a window at once.
void FramePlacement::placeAgain() {
  if (!target_) return;
  if (window_.geometry().topLeft() != clientAt_) {
    target_ = {};
    return;
  }
  moveFrame();
  if (delayPassed_) target_ = {};
}

void FramePlacement::placeAgainIfFramed() {
  if (target_ && frameKnown()) placeAgain();
}

bool FramePlacement::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
    case QEvent::Show:
      if (watched == &window_) showAtFramePosition();
      watchHandle();
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
    case QEvent::WindowActivate:
      if (target_ && !moving_ && frameKnown()) placeAgain();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void placeFrameAt(QWidget &window, const QPoint &frameTopLeft) {
  FramePlacement::of(window).place([frameTopLeft](const QSize &) { return frameTopLeft; });
}

}  // namespace dez4
