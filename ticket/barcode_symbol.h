#pragma once

// A bar code encoded by the bar-code library, as the dark rectangles of its
// modules and as a picture of one pixel per module. Linear codes are laid
// out one unit tall and stretched to the height drawn; a QR code's modules
// are square. Painting scales the picture, so a code of thousands of modules
// costs one image draw.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <optional>
#include <vector>

#include "ticket/ticket_plugin.h"

namespace dez4 {

struct BarcodeSymbol {
  std::vector<QRectF> bars;  // in modules; linear codes from y 0 to 1
  QImage modules;            // one bit a module: 1 dark (linear codes one row)
  int widthModules = 0;
  int heightModules = 0;  // 1 for linear codes
  bool square = false;
};

// The symbol for this data, or nothing when the symbology cannot carry it
// (for instance letters in an ITF code, or NW-7 data without its start and
// stop letters).
std::optional<BarcodeSymbol> encodeBarcode(BarcodeSymbology symbology, const QString &data);

// Paints the symbol with its top-left corner at the point, each module
// modulePixels wide; linear codes heightPixels tall.
void paintBarcode(QPainter &painter, const BarcodeSymbol &symbol, QPoint topLeft, int modulePixels,
                  int heightPixels, const QColor &color);

}  // namespace dez4
