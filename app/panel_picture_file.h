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

// Pictures up to this many pixels a side are read whole; of a larger one only
// the part the board shows (its top-left corner, of the size shown) is
// decoded, so memory stays bounded whatever the file announces.
constexpr int kLargestPanelPictureSide = 8192;

// Reads the picture; only a regular file is opened (a pipe or a device is an
// access failure). Failures by class: the file cannot be found or its path
// cannot be used (53, 75, 76), the content is not a picture, is damaged, is
// cut short or is too large to decode (481), the device fails while reading
// (57), memory runs out (7).
PanelPictureLoad loadPanelPicture(const QString &path, const QSize &shown = QSize(kLargestPanelPictureSide,
                                                                                  kLargestPanelPictureSide));

}  // namespace dez4
