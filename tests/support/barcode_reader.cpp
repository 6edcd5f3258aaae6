/*
 * Turns a picture into grey pixels, has ZBar scan them and returns each symbol found as its type,
 * a colon and its data.
 */
#include "tests/support/barcode_reader.h"

#include <zbar.h>

namespace dez4::test {

QStringList readBarcodes(const QImage &image) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  QByteArray pixels;
  // Qt may pad scan lines, so only the width's bytes of each are taken.
  for (int y = 0; y < grey.height(); ++y)
    pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());

  zbar::ImageScanner scanner;
  scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
  // The frame points into pixels, which must outlive the scan.
  zbar::Image frame(unsigned(grey.width()), unsigned(grey.height()), "Y800", pixels.constData(),
                    unsigned(pixels.size()));
  scanner.scan(frame);
  QStringList found;
  for (auto symbol = frame.symbol_begin(); symbol != frame.symbol_end(); ++symbol)
    found << QString::fromStdString(symbol->get_type_name()) + u':' +
                 QString::fromStdString(symbol->get_data());
  frame.set_data(nullptr, 0);
  return found;
}

}  // namespace dez4::test
