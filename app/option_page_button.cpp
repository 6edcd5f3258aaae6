#include "app/option_page_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace dez4 {

OptionPageButton::OptionPageButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {
  setCheckable(true);
  setAutoDefault(false);
  setFocusPolicy(Qt::TabFocus);
}

void OptionPageButton::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  // A button held down shows its caption pushed in by a pixel.
  const QRect area =
      rect().adjusted(3, 3, -3, -3).translated(isDown() || isChecked() ? QPoint(1, 1) : QPoint());
  painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

}  // namespace dez4
