/*
 * Paints captions in separate pieces so that lists can stand in their gaps. Both paint methods
 * split the widget's unchanged text with captionPieces each time and pair the pieces by index with
 * what the setters stored: list rectangles for the check box, corner points for the label.
 */
#include "app/gap_caption.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace dez4 {

// Blanks at either end give no empty piece, and a caption of blanks alone gives an empty list.
QStringList captionPieces(const QString &caption) {
  static const QRegularExpression blanks(QStringLiteral("[ \\x{3000}]+"));
  return caption.split(blanks, Qt::SkipEmptyParts);
}

void GapCaptionCheckBox::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
  QStyleOptionButton indicator = option;
  indicator.rect = QRect(0, (height() - side) / 2, side, side);
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  const QStringList pieces = captionPieces(text());
  int left = side + 4;
  for (int i = 0; i < pieces.size(); ++i) {
    // QRect::right() is the last pixel inside: a list at 100 that is 50 wide gives 149, so the
    // next piece starts at 153.
    if (i > 0 && i - 1 < lists_.size()) left = lists_[i - 1].right() + 4;
    const int end = i < lists_.size() ? lists_[i].left() - 1 : width();
    const int advance = fontMetrics().horizontalAdvance(pieces[i]);
    painter.save();
    painter.translate(left, 0);
    // With 82 pixels of room, a piece 120 wide is drawn at about 0.68 of its width. The second
    // test keeps the factor above zero.
    if (advance > end - left && end > left) painter.scale(double(end - left) / advance, 1.0);
    painter.drawText(QRect(0, 0, advance, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     pieces[i]);
    painter.restore();
  }
}

// Makes the whole widget clickable, since the pieces do not lie where the style would expect the
// text.
bool GapCaptionCheckBox::hitButton(const QPoint &pos) const { return rect().contains(pos); }

void GapCaptionLabel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  const QStringList pieces = captionPieces(text());
  for (int i = 0; i < pieces.size() && i < places_.size(); ++i)
    painter.drawText(QRect(places_[i], QSize(width() - places_[i].x(), fontMetrics().height())),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, pieces[i]);
}

}  // namespace dez4
