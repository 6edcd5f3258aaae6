#pragma once

#include <QImage>
#include <QWidget>

namespace dez4 {

// The とまります lamp on the board window: blits the lamp's picture
// (StopLampRenderer) and reports a left click, which is a request.
class StopLampView : public QWidget {
  Q_OBJECT

 public:
  explicit StopLampView(QWidget *board);

  void setLit(bool lit);
  bool lit() const { return lit_; }

 signals:
  void pressed();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

 private:
  bool lit_ = false;
  QImage picture_;
};

}  // namespace dez4
