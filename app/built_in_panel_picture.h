#pragma once

#include <QImage>

namespace dez4 {

// The board's own panel picture, drawn to fit the board's layout: the
// "次は" window of the stop-name line, the fare note, the captions at the left
// and forty boxes of unlit digits where the fare slots lie. The ticket-number
// labels are painted by the board over the plain board above each box.
class BuiltInPanelPicture {
 public:
  static constexpr int kWidth = 621;
  static constexpr int kHeight = 314;

  // The picture, drawn on first use and kept for the rest of the run.
  static QImage image();
};

}  // namespace dez4
