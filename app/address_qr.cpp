/*
 * Encodes an address once into a square grid of modules and draws that grid as a picture or as
 * terminal text. The light margin is part of the grid, so neither drawing function adds its own. A
 * failed encoding gives a null grid, for which both drawings come back empty.
 */
#include "app/address_qr.h"

#include <QPainter>
#include <cmath>

#include "ticket/barcode_symbol.h"

namespace dez4 {

namespace {

constexpr int kQuietModules = 4;

}  // namespace

AddressQr addressQr(const QString &address) {
  const std::optional<BarcodeSymbol> symbol = encodeBarcode(BarcodeSymbology::Qr, address);
  if (!symbol || symbol->widthModules <= 0) return {};
  AddressQr qr;
  qr.size = symbol->widthModules + 2 * kQuietModules;
  // Row by row, all light at first. A symbol 21 modules wide gives size 29, and its module (0, 0)
  // lands at index 4 * 29 + 4 = 120.
  qr.dark.assign(std::size_t(qr.size) * qr.size, false);
  for (const QRectF &bar : symbol->bars) {
    const int left = int(std::lround(bar.left())), top = int(std::lround(bar.top()));
    const int right = int(std::lround(bar.right())), bottom = int(std::lround(bar.bottom()));
    // Right and bottom are exclusive. The clamping keeps a bar that reaches past the symbol out of
    // the margin.
    for (int y = std::max(top, 0); y < std::min(bottom, symbol->heightModules); ++y)
      for (int x = std::max(left, 0); x < std::min(right, symbol->widthModules); ++x)
        qr.dark[std::size_t(y + kQuietModules) * qr.size + x + kQuietModules] = true;
  }
  return qr;
}

QImage addressQrImage(const AddressQr &qr, int modulePixels) {
  if (qr.isNull()) return {};
  QImage image(qr.size * modulePixels, qr.size * modulePixels, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (int y = 0; y < qr.size; ++y)
    for (int x = 0; x < qr.size; ++x)
      if (qr.isDark(x, y))
        painter.fillRect(x * modulePixels, y * modulePixels, modulePixels, modulePixels, Qt::black);
  return image;
}

QString addressQrText(const AddressQr &qr) {
  if (qr.isNull()) return {};
  // Black characters on a white ground, then the terminal's colours again.
  const QString blackOnWhite = QStringLiteral("\x1b[30;107m");
  const QString plain = QStringLiteral("\x1b[0m");
  QString text;
  for (int y = 0; y < qr.size; y += 2) {
    text += blackOnWhite;
    for (int x = 0; x < qr.size; ++x) {
      const bool top = qr.isDark(x, y);
      // With an odd size the last line has no lower row; the bound is tested first, since isDark
      // does not check its index.
      const bool bottom = y + 1 < qr.size && qr.isDark(x, y + 1);
      text += top && bottom ? u'█' : top ? u'▀' : bottom ? u'▄' : u' ';
    }
    text += plain + u'\n';
  }
  return text;
}

}  // namespace dez4
