#pragma once

#include <QImage>
#include <QString>

namespace dez4 {

// A user panel picture read from its file (BMP, GIF, JPEG and whatever else
// Qt's image readers take, told by the file's content, not its name).
struct PanelPictureLoad {
  QImage picture;
  int failure = 0;  // 0, or the failure number of the class of fault
};

// Pictures whose header announces more than this many pixels a side are
// refused before anything is decoded.
constexpr int kLargestPanelPictureSide = 8192;

// Reads the picture. Failures by class: the file cannot be found or its path
// cannot be used (53, 75, 76), the content is not a picture or is damaged or
// too large (481), the device fails while reading (57), memory runs out (7).
PanelPictureLoad loadPanelPicture(const QString &path);

}  // namespace dez4
