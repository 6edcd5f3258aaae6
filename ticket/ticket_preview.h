#pragma once

#include <QImage>
#include <QWidget>

namespace dez4 {

// The numbered-ticket preview of the control panel: a white picture box that
// keeps what the ticket plug-in drew on it until it is cleared. The drawing
// lives in an image of the box's size; painting only copies it out.
class TicketPreview : public QWidget {
  Q_OBJECT

 public:
  explicit TicketPreview(QWidget *parent = nullptr);

  // The drawing surface handed to the plug-in.
  QImage &surface() { return image_; }
  const QImage &surface() const { return image_; }

  // Erases the drawing to white.
  void clear();
  // Resizes the picture box (and its surface, cleared) in pixels.
  void setPreviewSize(int width, int height);
  // Empties the clipboard and puts the drawing on it as a picture.
  void copyToClipboard() const;

 signals:
  // The right mouse button went down on the picture, at this screen point.
  void rightButtonPressed(const QPoint &globalPos);

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  QImage image_;
};

}  // namespace dez4
