/*
 * Paints a plug-in's layout through any QPainter, in layout order, so later items cover earlier
 * ones. The shorter paintTicket overloads add the shared cache and a new budget and end in the
 * last one, which sets the clip, expands placeholders and hands boxes, lines and texts to the
 * helpers here, bar codes to the cache. drawTicketImage runs the same path on a picture of its
 * own.
 */
#include "ticket/ticket_renderer.h"

#include <QFontMetricsF>

#include "platform/font_mapping.h"
#include "ticket/barcode_cache.h"

namespace dez4 {

namespace {

QFont fontOf(const TicketItem &item) {
  QFont font(installedFamilyFor(item.font == TicketFont::Mincho ? QStringLiteral("ＭＳ 明朝")
                                                                : QStringLiteral("ＭＳ ゴシック")));
  // Layout sizes are pixels; a point size would change with the resolution of the device painted
  // on.
  font.setPixelSize(item.fontPixels);
  font.setBold(item.bold);
  return font;
}

void paintBox(QPainter &painter, const TicketItem &item) {
  if (item.fill) painter.fillRect(item.rect, *item.fill);
  if (item.lineWidth <= 0 || item.rect.isEmpty()) return;
  // The outline lies inside the box, so that a box of the preview's size
  // shows all four of its edges.
  const int w = std::min({item.lineWidth, item.rect.width(), item.rect.height()});
  // QRect's bottom() and right() are the last pixel inside, hence the + 1 below: top 10, height 20
  // and w 3 give bottom 29 and a lower edge on rows 27 to 29.
  const QRect r = item.rect;
  painter.fillRect(QRect(r.left(), r.top(), r.width(), w), item.color);
  painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), item.color);
  painter.fillRect(QRect(r.left(), r.top(), w, r.height()), item.color);
  painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), item.color);
}

void paintLine(QPainter &painter, const TicketItem &item) {
  // A flat cap ends the line at its end points; QPen's default square cap would lengthen it by
  // half its width at both ends.
  painter.setPen(QPen(item.color, item.lineWidth, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(item.line);
}

void paintText(QPainter &painter, const TicketItem &item, const QString &text) {
  if (text.isEmpty() || item.rect.isEmpty()) return;
  const QFont font = fontOf(item);
  const QFontMetricsF metrics(font);
  const double natural = metrics.horizontalAdvance(text);
  // Only a text that is too wide is changed: 200 wide in a box of 100 gives 0.5, while a shorter
  // one keeps 1.0 and is not stretched.
  const double squeeze = natural > item.rect.width() ? item.rect.width() / natural : 1.0;

  painter.save();
  painter.setFont(font);
  painter.setPen(item.color);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // Moving before scaling keeps the box's left edge in place; the other way round the offset
  // itself would be squeezed.
  painter.translate(item.rect.left(), item.rect.top());
  painter.scale(squeeze, 1.0);
  // The box is widened by what the scale takes away (100 / 0.5 = 200), so it still covers 100
  // pixels and the alignment works as without squeezing.
  const QRectF box(0, 0, item.rect.width() / squeeze, item.rect.height());
  painter.drawText(box, int(item.align | Qt::AlignVCenter | Qt::TextSingleLine), text);
  painter.restore();
}

}  // namespace

void paintTicket(QPainter &painter, const TicketPlugin &plugin, const TicketFields &fields) {
  paintTicket(painter, plugin, fields, BarcodeCache::shared());
}

void paintTicket(QPainter &painter, const TicketPlugin &plugin, const TicketFields &fields,
                 BarcodeCache &codes) {
  BarcodeBudget budget;
  paintTicket(painter, plugin, fields, codes, budget);
}

void paintTicket(QPainter &painter, const TicketPlugin &plugin, const TicketFields &fields,
                 BarcodeCache &codes, BarcodeBudget &budget) {
  painter.save();
  // Set between save and restore, so the caller's own clip comes back afterwards.
  painter.setClipRect(QRect(0, 0, plugin.info.PrevWidth, plugin.info.PrevHeight));
  for (const TicketItem &item : plugin.layout) {
    switch (item.kind) {
      case TicketItemKind::Box:
        paintBox(painter, item);
        break;
      case TicketItemKind::Line:
        paintLine(painter, item);
        break;
      case TicketItemKind::Text:
        paintText(painter, item, expandPlaceholders(item.text, fields, plugin.companies));
        break;
      case TicketItemKind::Barcode:
        // The box's width is not passed on: a code gets only its corner, module and height.
        codes.paint(painter, item.symbology, expandPlaceholders(item.text, fields, plugin.companies),
                    item.rect.topLeft(), item.module, item.rect.height(), item.color, budget);
        break;
    }
  }
  painter.restore();
}

QImage drawTicketImage(const TicketPlugin &plugin, const TicketFields &fields) {
  QImage image(plugin.info.PrevWidth, plugin.info.PrevHeight, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it must be filled before anything is painted.
  image.fill(Qt::white);
  QPainter painter(&image);
  paintTicket(painter, plugin, fields);
  return image;
}

}  // namespace dez4
