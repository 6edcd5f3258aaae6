#include "app/panel_picture_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <new>

#include "app/bmp_layout.h"
#include "platform/failure.h"
#include "platform/user_file.h"

namespace dez4 {

namespace {

// Enough for the largest picture read whole, 8192 x 8192 at four bytes a pixel.
constexpr int kAllocationLimitMb = 256;
// The headers, masks and palette of any BMP lie well inside this.
constexpr qint64 kHeadBytes = 64 * 1024;
// A whole JPEG ends with its end-of-image marker; trailing bytes some
// programs leave after it stay within this.
constexpr qint64 kJpegTailBytes = 64 * 1024;

PanelPictureLoad failed(int number) { return PanelPictureLoad{QImage(), number}; }

int openFailure(const QString &path, UserFileError error) {
  const QFileInfo info(path);
  switch (error) {
    case UserFileError::Missing:
      return QFileInfo(info.absolutePath()).isDir() ? FailureCode::FileNotFound : FailureCode::PathNotFound;
    case UserFileError::ReadError:
      return FailureCode::DeviceUnavailable;
    default:
      // A folder, a pipe, a device, a file that may not be read.
      return FailureCode::PathFileAccessError;
  }
}

bool endsWithJpegEnd(QIODevice &file) {
  const qint64 size = file.size();
  if (!file.seek(qMax<qint64>(0, size - kJpegTailBytes))) return false;
  return file.read(kJpegTailBytes).contains("\xFF\xD9");
}

// Decodes from device; a picture with a side above the largest is cut to the
// part shown, so only that part is ever held.
PanelPictureLoad decode(QIODevice &device, const QSize &shown, bool jpegMustEnd, QFile &file) {
  QImageReader reader(&device);
  reader.setDecideFormatFromContent(true);
  reader.setAllocationLimit(kAllocationLimitMb);
  if (!reader.canRead()) return failed(FailureCode::InvalidPicture);
  const QSize announced = reader.size();
  const bool huge =
      announced.width() > kLargestPanelPictureSide || announced.height() > kLargestPanelPictureSide;
  if (huge) reader.setClipRect(QRect(QPoint(0, 0), shown).intersected(QRect(QPoint(0, 0), announced)));
  const bool jpeg = reader.format() == "jpeg";
  QImage picture;
  if (!reader.read(&picture) || picture.isNull()) {
    if (file.error() == QFileDevice::ReadError) return failed(FailureCode::DeviceIoError);
    return failed(FailureCode::InvalidPicture);
  }
  // Qt's JPEG reader fills what a short file lacks with grey and says nothing.
  if (jpeg && jpegMustEnd && !endsWithJpegEnd(file)) return failed(FailureCode::InvalidPicture);
  if (picture.width() > kLargestPanelPictureSide || picture.height() > kLargestPanelPictureSide)
    return failed(FailureCode::InvalidPicture);
  return PanelPictureLoad{picture, 0};
}

}  // namespace

PanelPictureLoad loadPanelPicture(const QString &path, const QSize &shown) {
  try {
    if (path.isEmpty()) return failed(FailureCode::FileNotFound);
    UserFileError error = UserFileError::None;
    const std::unique_ptr<QFile> file = openUserFile(path, &error);
    if (!file) return failed(openFailure(path, error));

    const QByteArray head = file->peek(kHeadBytes);
    if (const std::optional<BmpLayout> bmp = bmpLayout(head)) {
      // Qt's BMP reader draws what a short file holds and says nothing.
      if (bmp->pixelBytes > 0 && file->size() < bmp->wholeSize()) return failed(FailureCode::InvalidPicture);
      const bool huge = bmp->width > kLargestPanelPictureSide || bmp->height > kLargestPanelPictureSide;
      if (huge && bmp->uncompressed && bmp->pixelOffset <= head.size()) {
        QByteArray part = topLeftBmp(*file, head, *bmp, shown);
        if (part.isEmpty()) return failed(FailureCode::DeviceIoError);
        QBuffer buffer(&part);
        buffer.open(QIODevice::ReadOnly);
        return decode(buffer, shown, false, *file);
      }
    }
    return decode(*file, shown, true, *file);
  } catch (const std::bad_alloc &) {
    return failed(FailureCode::OutOfMemory);
  }
}

}  // namespace dez4
