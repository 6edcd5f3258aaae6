/*
 * Paints the lamp in layers from back to front: bezel, face, caption and a reflection over them
 * all. The lit state changes only colours, the caption's halo and the strength of the reflection,
 * so both pictures share one geometry. Sizes are derived from the height, which lets the same code
 * draw other sizes than the default.
 */
#include "stoprequest/stop_lamp_renderer.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace dez4 {

namespace {

const QString kCaption = QStringLiteral("とまります");

QFont captionFont(int faceHeight) {
  QFont font(QStringLiteral("IPAGothic"));
  font.setStyleHint(QFont::SansSerif);
  font.setBold(true);
  // At the default height of 24 the face is 17 high, which gives 17 * 62 / 100 = 10 pixels. Very
  // low faces still get 6.
  font.setPixelSize(std::max(6, faceHeight * 62 / 100));
  return font;
}

}  // namespace

QRgb StopLampRenderer::faceColor(bool lit) { return lit ? qRgb(0xFF, 0x2A, 0x14) : qRgb(0x4A, 0x12, 0x10); }

QImage StopLampRenderer::draw(bool lit, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and the corners outside the bezel are never painted.
  // Sizes under 8 either way return this empty picture.
  image.fill(Qt::transparent);
  if (size.width() < 8 || size.height() < 8) return image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);

  // The bezel: a moulded dark frame, lighter along its top edge.
  const QRectF outer = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = size.height() * 0.28;
  QLinearGradient bezel(outer.topLeft(), outer.bottomLeft());
  bezel.setColorAt(0.0, QColor(0x5A, 0x5A, 0x5E));
  bezel.setColorAt(0.5, QColor(0x2A, 0x2A, 0x2E));
  bezel.setColorAt(1.0, QColor(0x18, 0x18, 0x1A));
  // The outline is centred on a rectangle half a pixel inside the image, so its one-pixel width
  // falls on the edge pixels instead of being cut off.
  painter.setPen(QPen(QColor(0x0C, 0x0C, 0x0C), 1.0));
  painter.setBrush(bezel);
  painter.drawRoundedRect(outer, radius, radius);

  // The face behind its film.
  const int inset = std::max(3, size.height() / 8);
  const QRectF face = outer.adjusted(inset, inset, -inset, -inset);
  const qreal faceRadius = std::max<qreal>(1.0, radius - inset * 0.7);
  // The radius is more than half the width, so the darkest stop lies beyond the face: its left and
  // right ends reach only about 0.81 of the way.
  QRadialGradient glow(face.center(), face.width() * 0.62);
  if (lit) {
    glow.setColorAt(0.0, QColor(0xFF, 0x5A, 0x3C));
    glow.setColorAt(0.35, QColor(faceColor(true)));
    glow.setColorAt(1.0, QColor(0xB0, 0x08, 0x04));
  } else {
    glow.setColorAt(0.0, QColor(faceColor(false)));
    glow.setColorAt(1.0, QColor(0x2A, 0x08, 0x08));
  }
  painter.setPen(QPen(QColor(0x08, 0x08, 0x08), 1.0));
  painter.setBrush(glow);
  painter.drawRoundedRect(face, faceRadius, faceRadius);

  // The letters: white and haloed lit, only a shade of the film out.
  painter.setFont(captionFont(int(face.height())));
  if (lit) {
    painter.setPen(QColor(0xFF, 0xA0, 0x80, 0x90));
    // Four translucent copies, each a pixel off, form the halo. They have to come before the main
    // caption, which would otherwise be tinted by them.
    for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
      painter.drawText(face.translated(offset), Qt::AlignCenter, kCaption);
    painter.setPen(QColor(0xFF, 0xFA, 0xF0));
  } else {
    painter.setPen(QColor(0x7A, 0x3A, 0x36));
  }
  painter.drawText(face, Qt::AlignCenter, kCaption);

  // A soft reflection across the top of the cover.
  QPainterPath shine;
  shine.addRoundedRect(face.adjusted(2, 1, -2, -face.height() * 0.55), faceRadius, faceRadius);
  // Fades to nothing at 45% of the face's height, just where the shape above ends, so the
  // reflection shows no lower edge.
  QLinearGradient sheen(face.topLeft(), QPointF(face.left(), face.top() + face.height() * 0.45));
  sheen.setColorAt(0.0, QColor(255, 255, 255, lit ? 70 : 34));
  sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
  painter.fillPath(shine, sheen);
  return image;
}

}  // namespace dez4
