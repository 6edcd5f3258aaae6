#pragma once

// Puts a top-level window's frame, not only its client area, where it is
// asked to stand. A window manager frames a window some time after it is
// mapped. Qt takes a position as the client area's unless the window is
// shown with a frame position, which makes it ask for north-west gravity:
// the window manager then puts the frame's corner there. So a window placed
// before it is shown is shown at its frame position, and a placement whose
// frame's size matters (a corner of the screen) is made again once the
// frame is known; never while the window manager is still framing the
// window, since a position asked for then may be lost to the first one. A
// window moved meanwhile by anything else stays where it was moved.

#include <QObject>
#include <QPoint>
#include <QSize>
#include <functional>

class QWidget;

namespace dez4 {

class FramePlacement : public QObject {
  Q_OBJECT

 public:
  // Where the frame's top-left corner goes, for a frame of the size given.
  using Target = std::function<QPoint(const QSize &frameSize)>;

  // The window's own placement, made on first use.
  static FramePlacement &of(QWidget &window);

  void place(Target target);

  // Makes a waiting placement again when the frame is known already, as
  // where the platform frames a window as soon as it is shown.
  void placeAgainIfFramed();

  // A placement is waiting for the window manager's frame.
  bool pending() const { return bool(target_); }

  // The delay of the placement made again without a frame (200 ms), for tests.
  void setRecheckDelay(int ms) { recheckDelayMs_ = ms; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  explicit FramePlacement(QWidget &window);
  void moveFrame();
  void placeAgain();
  bool frameKnown() const;
  void watchHandle();
  void showAtFramePosition();

  QWidget &window_;
  Target target_;
  // Where the last placement put the client area; the window has been moved
  // by something else when it stands anywhere else.
  QPoint clientAt_;
  int recheckDelayMs_ = 200;
  bool watchingHandle_ = false;
  bool moving_ = false;
  bool shown_ = false;
  bool delayPassed_ = false;
  int placements_ = 0;
};

// Puts the window's frame's corner at the point.
void placeFrameAt(QWidget &window, const QPoint &frameTopLeft);

}  // namespace dez4
