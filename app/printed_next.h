#pragma once

#include <QImage>
#include <QPoint>

namespace dez4 {

// The printed "Next" that covers the panel picture's printed "次は" while the
// stop-name line shows the English name: a patch of the built-in picture
// drawn with "Next", lit as the picture is (unlit, ON1 or ON2). A picture of
// the user's own, whose print the program does not know, gets no patch.
struct PrintedNext {
  QImage patch;  // null: no patch for this picture
  QPoint at;

  static PrintedNext forPicture(const QImage &picture);
};

}  // namespace dez4
