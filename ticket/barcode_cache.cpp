/*
 * Paints bar codes through a least-recently-used cache. A hit paints the stored picture and leaves
 * the budget alone; a miss charges the data's UTF-8 bytes, encodes, paints, and then stores the
 * result, failures included. The lock spans lookup, encoding and painting, because the cache owns
 * the entry and an insert from another thread could delete it meanwhile.
 */
#include "ticket/barcode_cache.h"

#include <QMutexLocker>

namespace dez4 {

namespace {

QString keyOf(BarcodeSymbology symbology, const QString &data) {
  // The digits end at the first U+001F, so two different pairs never share a key, even when the
  // data contains digits or that character.
  return QString::number(int(symbology)) + QChar(0x1F) + data;
}

// The picture's bytes and a little for the entry itself.
qsizetype costOf(const std::optional<BarcodeSymbol> &symbol) {
  return 64 + (symbol ? symbol->modules.sizeInBytes() : 0);
}

}  // namespace

BarcodeCache::BarcodeCache(qsizetype maxBytes) : entries_(maxBytes) {}

bool BarcodeCache::paint(QPainter &painter, BarcodeSymbology symbology, const QString &data, QPoint topLeft,
                         int modulePixels, int heightPixels, const QColor &color, BarcodeBudget &budget) {
  QMutexLocker lock(&mutex_);
  const QString key = keyOf(symbology, data);
  const Entry *entry = entries_.object(key);
  if (!entry) {
    const qsizetype bytes = data.toUtf8().size();
    // A refused code is not stored, so a later drawing tries it again. From 8192 bytes, two codes
    // of 3000 leave 2192: a third is refused, yet one of 2000 still fits.
    if (bytes > budget.bytesLeft) return false;
    budget.bytesLeft -= bytes;
    std::optional<BarcodeSymbol> symbol = encodeBarcode(symbology, data);
    ++encodings_;
    if (symbol) {
      // Painting needs only the module picture, and costOf() counts only that.
      symbol->bars.clear();
      symbol->bars.shrink_to_fit();
      paintBarcode(painter, *symbol, topLeft, modulePixels, heightPixels, color);
    }
    const bool painted = symbol.has_value();
    // Measured before the move below, which would leave an empty picture to measure.
    const qsizetype cost = costOf(symbol);
    // QCache drops at once an entry larger than its whole bound.
    entries_.insert(key, new Entry{std::move(symbol)}, cost);
    return painted;
  }
  if (!entry->symbol) return false;
  paintBarcode(painter, *entry->symbol, topLeft, modulePixels, heightPixels, color);
  return true;
}

int BarcodeCache::size() const {
  QMutexLocker lock(&mutex_);
  return int(entries_.size());
}

int BarcodeCache::encodings() const {
  QMutexLocker lock(&mutex_);
  return encodings_;
}

BarcodeCache &BarcodeCache::shared() {
  static BarcodeCache cache;
  return cache;
}

}  // namespace dez4
