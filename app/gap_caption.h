#pragma once

// Captions with lists standing over their gaps, as in "整理券番号を、 [list]
// コマ目に表示する。". The caption keeps its text with the blanks in it; it is
// drawn as the pieces between the blanks, each piece after the first placed
// just right of the list that covers the gap before it, so that the words
// meet the lists whatever the width of the font.

#include <QCheckBox>
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>

namespace dez4 {

// The pieces of a caption between its runs of blanks (spaces and
// ideographic spaces).
QStringList captionPieces(const QString &caption);

class GapCaptionCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  using QCheckBox::QCheckBox;

  // The lists over the gaps, left to right, in the check box's coordinates:
  // a piece starts right of the list before it and, where the font is wider
  // than the one the dialog was drawn with, is narrowed to end before the
  // list after it.
  void setGapLists(const QList<QRect> &lists) {
    lists_ = lists;
    update();
  }

 protected:
  void paintEvent(QPaintEvent *event) override;
  bool hitButton(const QPoint &pos) const override;

 private:
  QList<QRect> lists_;
};

class GapCaptionLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // The top-left corners, in the label, of every piece.
  void setPiecePlaces(const QList<QPoint> &places) {
    places_ = places;
    update();
  }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QList<QPoint> places_;
};

}  // namespace dez4
