#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace dez4 {

// The stop-name line's scroll as a board page runs it itself: the state of
// the window's scroll at one moment of the program's clock. From it the page
// computes every later step exactly as the window does (the rules of
// board/scroll_state.h, without its limit on a late frame), so the program
// sends one only when a scroll starts, at each pass's end, and when the
// window's scroll no longer goes as the page would compute it (a late frame
// held it back, its speed changed, a name was set).
struct ScrollRun {
  enum class Phase : quint8 { Still = 0, Pausing = 1, Moving = 2 };

  Phase phase = Phase::Still;
  bool firstPause = false;
  // The program's clock at this state, in milliseconds.
  qint64 atMs = 0;
  // The strip's left, not rounded (Still: where it stands).
  double position = 0;
  qint64 pauseLeftMs = 0;
  // Moving time not yet spent on steps (ScrollState's units).
  qint64 stepBudget = 0;
  int speed = 0;
  int waitMs = 0;
  int stripWidth = 0;

  bool operator==(const ScrollRun &) const = default;
};

// The binary message: 'R', the phase, the first pause (a byte each), then
// the program's clock when the message leaves, atMs, position, pauseLeftMs,
// stepBudget, speed, waitMs and stripWidth, each a little-endian IEEE double
// (whole numbers stay exact far beyond what they can reach).
QByteArray scrollRunMessage(const ScrollRun &run, qint64 nowMs);
constexpr int kScrollRunMessageSize = 3 + 8 * 8;

}  // namespace dez4
