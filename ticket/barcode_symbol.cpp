/*
 * Encodes data with Zint into rectangles measured in modules, turns them into a one-bit picture,
 * and paints that picture enlarged. encodeBarcode() builds the picture last, from the sizes and
 * bars it has just set. paintBarcode() reads only the picture and the sizes, so the bars may be
 * dropped before it, and the ink colour is chosen anew at each painting.
 */
#include "ticket/barcode_symbol.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace dez4 {

namespace {

int zintSymbology(BarcodeSymbology s) {
  switch (s) {
    case BarcodeSymbology::Code128:
      return BARCODE_CODE128;
    case BarcodeSymbology::Nw7:
      return BARCODE_CODABAR;
    case BarcodeSymbology::Itf:
      return BARCODE_C25INTER;
    case BarcodeSymbology::Code39:
      return BARCODE_CODE39;
    case BarcodeSymbology::Qr:
      return BARCODE_QRCODE;
  }
  return BARCODE_CODE128;
}

struct SymbolDeleter {
  // This frees the vector rectangles too, so encodeBarcode() copies them out before its handle
  // goes.
  void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

QImage modulePicture(const BarcodeSymbol &symbol) {
  // At least one pixel each way, since a QImage with a zero side is null and could not be filled.
  QImage image(std::max(symbol.widthModules, 1), std::max(symbol.heightModules, 1), QImage::Format_Mono);
  image.setColorTable({qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 255)});
  image.fill(0);
  const int rows = symbol.square ? image.height() : 1;
  for (const QRectF &bar : symbol.bars) {
    // Edges are rounded to whole modules and cut to the picture; the right edge is exclusive. A
    // bar from 3 to 5 darkens pixels 3 and 4.
    const int x0 = std::max(0, int(std::lround(bar.left())));
    const int x1 = std::min(image.width(), int(std::lround(bar.right())));
    const int y0 = symbol.square ? std::max(0, int(std::lround(bar.top()))) : 0;
    const int y1 = symbol.square ? std::min(rows, int(std::lround(bar.bottom()))) : 1;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) image.setPixel(x, y, 1);
  }
  return image;
}

}  // namespace

std::optional<BarcodeSymbol> encodeBarcode(BarcodeSymbology symbology, const QString &data) {
  const QByteArray bytes = data.toUtf8();
  if (bytes.isEmpty()) return std::nullopt;
  std::unique_ptr<zint_symbol, SymbolDeleter> s(ZBarcode_Create());
  if (!s) return std::nullopt;
  s->symbology = zintSymbology(symbology);
  s->input_mode = UNICODE_MODE;
  s->show_hrt = 0;
  s->scale = 0.5f;  // one vector unit per module
  s->height = 1.0f;
  const int result = ZBarcode_Encode_and_Buffer_Vector(
      s.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()), 0);
  // Zint's warnings rank below ZINT_ERROR, so a code encoded with a warning is still used.
  if (result >= ZINT_ERROR || !s->vector) return std::nullopt;

  BarcodeSymbol symbol;
  symbol.square = symbology == BarcodeSymbology::Qr;
  symbol.widthModules = s->width;
  symbol.heightModules = symbol.square ? s->rows : 1;
  // Linear codes: the library's unit height becomes 1, whatever it chose.
  const float height = s->vector->height > 0 ? s->vector->height : 1.0f;
  // Dividing by the library's height brings linear bars to one unit: with a height of 50, a bar 50
  // tall becomes 1. QR modules keep their own coordinates.
  for (const zint_vector_rect *r = s->vector->rectangles; r; r = r->next) {
    if (symbol.square)
      symbol.bars.emplace_back(r->x, r->y, r->width, r->height);
    else
      symbol.bars.emplace_back(r->x, r->y / height, r->width, r->height / height);
  }
  symbol.modules = modulePicture(symbol);
  return symbol;
}

void paintBarcode(QPainter &painter, const BarcodeSymbol &symbol, QPoint topLeft, int modulePixels,
                  int heightPixels, const QColor &color) {
  if (symbol.modules.isNull()) return;
  QImage picture = symbol.modules;
  // Changing the colour table detaches this copy, so the symbol's own picture keeps its colours
  // for the next painting.
  picture.setColorTable({qRgba(0, 0, 0, 0), color.rgba()});
  const int height = symbol.square ? symbol.heightModules * modulePixels : heightPixels;
  painter.save();
  // Smoothing would blur the module edges when the picture is enlarged.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // A QR code of 21 modules at 3 pixels fills 63 by 63; a linear code of 100 modules at 2 pixels
  // and height 40 fills 200 by 40.
  painter.drawImage(QRect(topLeft, QSize(symbol.widthModules * modulePixels, height)), picture);
  painter.restore();
}

}  // namespace dez4
