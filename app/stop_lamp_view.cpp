/*
 * Shows a picture that is drawn only when the lamp changes; painting just copies it.
 */
#include "app/stop_lamp_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "stoprequest/stop_lamp_renderer.h"

namespace dez4 {

StopLampView::StopLampView(QWidget *board) : QWidget(board), picture_(StopLampRenderer::draw(false)) {
  setObjectName(QStringLiteral("stopLamp"));
  setFixedSize(StopLampRenderer::kSize);
  setAttribute(Qt::WA_TranslucentBackground);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QStringLiteral("降車ボタン（クリックかスペースキー）"));
}

void StopLampView::setLit(bool lit) {
  // The constructor's unlit picture matches the initial lit_, so returning early here never leaves
  // a wrong picture.
  if (lit == lit_) return;
  lit_ = lit;
  picture_ = StopLampRenderer::draw(lit);
  update();
}

void StopLampView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void StopLampView::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) emit pressed();
  // Accepting every button keeps the press from passing on to the board.
  event->accept();
}

}  // namespace dez4
