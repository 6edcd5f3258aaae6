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
  // The same picture printing "Next" where image() prints "次は", for the
  // English name of the stop-name line (a picture of our own).
  static QImage englishImage();
  // Where the picture prints "次は".
  static QRect printedPrefixArea();
};

}  // namespace dez4
