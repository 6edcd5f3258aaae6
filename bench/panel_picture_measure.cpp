// Time and peak memory of loading panel pictures: a normal one, and pictures
// beyond 8192 pixels a side, of which only the part the board shows is
// decoded. Prints one line per picture.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>

#include "app/panel_picture_file.h"
#include "bench/process_memory.h"

namespace {

// A 24-bit bottom-up BMP of the given size, sparse: only its header is written.
bool writeSparseBmp(const QString &path, int width, int height) {
  QByteArray header(54, '\0');
  header[0] = 'B';
  header[1] = 'M';
  const qint64 stride = (qint64(width) * 3 + 3) / 4 * 4;
  qToLittleEndian(quint32(54 + stride * height), header.data() + 2);
  qToLittleEndian(quint32(54), header.data() + 10);
  qToLittleEndian(quint32(40), header.data() + 14);
  qToLittleEndian(quint32(width), header.data() + 18);
  qToLittleEndian(quint32(height), header.data() + 22);
  qToLittleEndian(quint16(1), header.data() + 26);
  qToLittleEndian(quint16(24), header.data() + 28);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(header) == 54 && file.resize(54 + stride * height);
}

void measure(const char *what, const QString &path) {
  const QSize board(622, 314);
  dez4::bench::resetPeakMemory();
  const double before = dez4::bench::statusMb("VmRSS:");
  QElapsedTimer clock;
  clock.start();
  const dez4::PanelPictureLoad load = dez4::loadPanelPicture(path, board);
  const qint64 ms = clock.elapsed();
  std::printf("%-34s failure %3d  kept %5dx%-5d  %5lld ms  peak +%.0f MB\n", what, load.failure,
              load.picture.width(), load.picture.height(), static_cast<long long>(ms),
              dez4::bench::statusMb("VmHWM:") - before);
}

}  // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const QString normal = dir.filePath(QStringLiteral("normal.jpg"));
  QImage(QSize(900, 500), QImage::Format_RGB32).save(normal, "JPEG");
  const QString hugeBmp = dir.filePath(QStringLiteral("huge.bmp"));
  if (!writeSparseBmp(hugeBmp, 20000, 20000)) return 1;
  const QString wideJpeg = dir.filePath(QStringLiteral("wide.jpg"));
  QImage wide(QSize(12000, 2000), QImage::Format_RGB32);
  wide.fill(Qt::blue);
  wide.save(wideJpeg, "JPEG");
  wide = QImage();

  measure("900 x 500 JPEG", normal);
  measure("20000 x 20000 BMP (1.2 GB)", hugeBmp);
  measure("12000 x 2000 JPEG", wideJpeg);
  return 0;
}
