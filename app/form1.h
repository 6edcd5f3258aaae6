#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "app/board_label.h"
#include "app/printed_next.h"
#include "board/board_state.h"
#include "settings/settings_file_records.h"

class QTimer;

namespace dez4 {

class ChimeiCtl_C2;
class M_Degit;

// The fare board window: forty fare slots (a painted ticket-number label over
// a three-digit element), the stop-name line, two hidden clock digits and the
// panel picture behind them. Borderless; dragged by its background.
class Form1 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSlotCount = 40;

  explicit Form1(QWidget *parent = nullptr);

  // The elements by index; an index outside the array raises failure 9.
  M_Degit *Degit(int index);           // 0 (hidden spare) and the slots 1..40
  M_Degit *TimeDegit(int index);       // 0 hours, 1 minutes; hidden
  BoardLabel &lblSeiriNum(int index);  // 0 (hidden spare) and 1..40
  QImage &imgRes(int index);           // 0..2: panel pictures kept for the backlight
  QTimer *Timer1() { return timer1_; }
  // The stop-name line (1965, 435 twips; 6480 x 840).
  ChimeiCtl_C2 *ChimeiCtl() { return chimeiCtl_; }

  // What the board shows, as its elements last drew it: what views other
  // than the window (screen readers) read and wait on.
  const BoardState &state() const { return state_; }
  // The stop-request lamp as its view on the board shows it.
  void noteStopRequestLamp(bool lit) { state_.setStopRequestLamp(lit); }

  // The background picture, drawn from the top-left at its own size over the
  // board's grey.
  void setPicture(const QImage &picture);
  const QImage &picture() const { return picture_; }
  // The printed "次は" of a built-in picture shown as "Next" (the stop-name
  // line's English turn); a picture of the user's own is left as it is.
  void setPrintedNextShown(bool shown);
  bool printedNextShown() const { return printedNextShown_; }

  // The window disabled while a slot's digit settings dialog is open.
  void setControlPanel(QWidget *controlPanel) { controlPanel_ = controlPanel; }

  // Runs a slot's double-click in the control panel's turn, so that one made
  // during the lamp test opens its dialog after it, over the finished board.
  // Without a runner the double-click is handled at once.
  using TurnRunner = std::function<void(std::function<void()>)>;
  void setTurnRunner(TurnRunner runner) { runInTurn_ = std::move(runner); }

  // Blanks the forty fare slots (each shows its unlit pattern); the clock
  // digits are left alone.
  void BlankAllSlots();

  // Cuts the window's corners with 12 x 12 pixel ellipses.
  void applyRoundedRegion();

  // The board position record of the settings file; GetFormInfo fills it from
  // the window, SetFormInfo moves the window to it.
  BoardFormInfo &FormInfo() { return formInfo_; }
  void GetFormInfo();
  void SetFormInfo();

  // A slot's double-click: its digit settings dialog, and on confirmation the
  // same ZeroMode, Shift and FillZero for all forty slots.
  void Degit_DblClick(int index);

  // A clock tick: hours and minutes into the two clock digits.
  void Timer1_Timer();

 protected:
  // Only the control panel ends the program: a close request on the board
  // itself (the window manager's close shortcut) is refused.
  void closeEvent(QCloseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

  // Lets the window follow the left button from a press on its background.
  virtual void startMove();

 private:
  bool onLabel(const QPoint &point) const;
  void noteSlotDrawn(int slot);
  void noteLineSet();

  std::array<M_Degit *, kSlotCount + 1> degit_{};
  std::array<M_Degit *, 2> timeDegit_{};
  std::array<BoardLabel, kSlotCount + 1> labels_{};
  std::array<QImage, 3> imgRes_{};
  QTimer *timer1_ = nullptr;
  ChimeiCtl_C2 *chimeiCtl_ = nullptr;
  QImage picture_;
  PrintedNext printedNext_;
  bool printedNextShown_ = false;
  BoardState state_;
  QPointer<QWidget> controlPanel_;
  TurnRunner runInTurn_;
  BoardFormInfo formInfo_;
  // Without a system move the window follows the mouse itself.
  bool followingMouse_ = false;
  QPoint grabOffset_;
};

}  // namespace dez4
