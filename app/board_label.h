#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include "platform/ole_color.h"

namespace dez4 {

// A ticket-number label of the board. It has no window of its own: the board
// paints it on its surface, so a change shows after the board's update().
struct BoardLabel {
  QString caption;
  OleColor color = 0x008000;
  bool visible = true;
  QFont font;
  QRect geometry;  // pixels, in the board
};

}  // namespace dez4
