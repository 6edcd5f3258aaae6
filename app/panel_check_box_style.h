#pragma once

// Draws a check box's box in the colours of the panel it stands on: the
// panel's own fill, an outline and a check mark in the colour of its text.
// The platform's box takes its outline from the background, which on the
// panel's dark blue comes out nearly the same blue: the box could not be
// seen while it was unchecked.

#include <QColor>
#include <QProxyStyle>

namespace dez4 {

class PanelCheckBoxStyle : public QProxyStyle {
  Q_OBJECT

 public:
  PanelCheckBoxStyle(QColor fill, QColor mark);

  void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

 private:
  QColor fill_;
  QColor mark_;
};

}  // namespace dez4
