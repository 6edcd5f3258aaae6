#include "app/panel_picture_file.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <new>

#include "platform/failure.h"

namespace dez4 {

namespace {

// Enough for the largest picture taken, 8192 x 8192 at four bytes a pixel.
constexpr int kAllocationLimitMb = 256;

PanelPictureLoad failed(int number) { return PanelPictureLoad{QImage(), number}; }

int openFailure(const QString &path, const QFile &file) {
  const QFileInfo info(path);
  if (info.isDir()) return FailureCode::PathFileAccessError;
  if (!info.exists())
    return QFileInfo(info.absolutePath()).isDir() ? FailureCode::FileNotFound : FailureCode::PathNotFound;
  if (file.error() == QFileDevice::ResourceError) return FailureCode::DeviceUnavailable;
  return FailureCode::PathFileAccessError;
}

}  // namespace

PanelPictureLoad loadPanelPicture(const QString &path) {
  try {
    if (path.isEmpty()) return failed(FailureCode::FileNotFound);
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) return failed(openFailure(path, file));

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kAllocationLimitMb);
    if (!reader.canRead()) return failed(FailureCode::InvalidPicture);
    const QSize announced = reader.size();
    if (announced.width() > kLargestPanelPictureSide || announced.height() > kLargestPanelPictureSide)
      return failed(FailureCode::InvalidPicture);

    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) {
      if (file.error() == QFileDevice::ReadError) return failed(FailureCode::DeviceIoError);
      return failed(FailureCode::InvalidPicture);
    }
    if (picture.width() > kLargestPanelPictureSide || picture.height() > kLargestPanelPictureSide)
      return failed(FailureCode::InvalidPicture);
    return PanelPictureLoad{picture, 0};
  } catch (const std::bad_alloc &) {
    return failed(FailureCode::OutOfMemory);
  }
}

}  // namespace dez4
