#pragma once

// Encoded bar codes kept by their symbology and data, so that a ticket drawn
// again at the next stop encodes only the codes whose data changed: a QR
// code of a few hundred characters takes the bar-code library about 2 ms,
// and a plug-in may hold 500 of them. Data a symbology cannot carry is
// remembered too. The cache is bounded by the bytes of its pictures; the
// least recently used codes go first.
//
// A drawing also has a budget for new codes (BarcodeBudget): once the data
// encoded anew in one drawing passes it, further new codes are left out of
// that drawing, so a stop change never holds the panel for long. The codes
// already encoded are kept, so a ticket whose codes stay the same shows all
// of them after a few stop changes.

#include <QCache>
#include <QMutex>
#include <QString>

#include "ticket/barcode_symbol.h"
#include "ticket/ticket_plugin.h"

namespace dez4 {

// Bytes (UTF-8) of bar-code data one drawing may encode anew: about 30 ms of
// QR codes, and more than the longest data a plug-in may give one code.
constexpr qsizetype kBarcodeBytesPerDrawing = 8 * 1024;
// Bytes of module pictures kept.
constexpr qsizetype kBarcodeCacheBytes = 8 * 1024 * 1024;

struct BarcodeBudget {
  qsizetype bytesLeft = kBarcodeBytesPerDrawing;
};

class BarcodeCache {
 public:
  explicit BarcodeCache(qsizetype maxBytes = kBarcodeCacheBytes);

  // Paints the code of this data as paintBarcode() does; false when it is
  // left out (data the symbology cannot carry, or beyond the budget).
  bool paint(QPainter &painter, BarcodeSymbology symbology, const QString &data, QPoint topLeft,
             int modulePixels, int heightPixels, const QColor &color, BarcodeBudget &budget);

  // How many codes are kept, and how many the library has encoded so far.
  int size() const;
  int encodings() const;

  // The one cache of the program's ticket drawing.
  static BarcodeCache &shared();

 private:
  struct Entry {
    std::optional<BarcodeSymbol> symbol;  // without its rectangles
  };
  mutable QMutex mutex_;
  QCache<QString, Entry> entries_;
  int encodings_ = 0;
};

}  // namespace dez4
