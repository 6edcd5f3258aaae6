/*
 * Shows a ticket image in a widget, with an image_ that resizeEvent keeps at the widget's size.
 * Since WA_OpaquePaintEvent stops Qt from erasing the background, paintEvent relies on that size
 * to cover every pixel.
 */
#include "ticket/ticket_preview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace dez4 {

TicketPreview::TicketPreview(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TicketPreview::clear() {
  if (!image_.isNull()) image_.fill(Qt::white);
  update();
}

void TicketPreview::setPreviewSize(int width, int height) { resize(std::max(0, width), std::max(0, height)); }

void TicketPreview::copyToClipboard() const {
  QClipboard *clipboard = QGuiApplication::clipboard();
  // Cleared first, so without an image the clipboard ends up empty.
  clipboard->clear();
  if (!image_.isNull()) clipboard->setImage(image_);
}

void TicketPreview::mousePressEvent(QMouseEvent *event) {
  // Sent in screen coordinates, not the widget's own.
  if (event->button() == Qt::RightButton) emit rightButtonPressed(event->globalPosition().toPoint());
  QWidget::mousePressEvent(event);
}

void TicketPreview::resizeEvent(QResizeEvent *) {
  // An unchanged size keeps the picture; otherwise the new image starts white and the ticket must
  // be drawn again.
  if (image_.size() == size()) return;
  image_ = QImage(size(), QImage::Format_RGB32);
  image_.fill(Qt::white);
}

void TicketPreview::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

}  // namespace dez4
