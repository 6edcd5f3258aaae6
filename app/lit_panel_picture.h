#pragma once

// The built-in panel picture as it looks with the backlight on: the printed
// sheet lit from behind, warm at ON1 and a brighter, cooler white at ON2,
// brightest along the middle where the tubes are. The board's built-in face
// is the same for every state; these are pictures of our own that the first
// run's settings give ON1 and ON2 as user panels (dez4-sample-pictures
// writes them at build time), so the backlight buttons visibly do something.

#include <QImage>

namespace dez4 {

class LitPanelPicture {
 public:
  // state 1 (ON1) or 2 (ON2); any other state gives the picture as it is.
  static QImage lit(const QImage &picture, int state);
  // The file names the build writes them under.
  static QString fileName(int state);
};

}  // namespace dez4
