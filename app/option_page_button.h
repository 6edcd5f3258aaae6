#pragma once

#include <QPushButton>

namespace dez4 {

// A page button of the options dialog: an option button drawn as a push
// button that stays down while its page is in front. Its caption wraps at
// its blanks (the ideographic spaces of "運賃データと　放送用データ").
// Screen readers hear it as a tab; the arrow keys move to the next or the
// previous page button of its row or column, and bring that page to the front.
class OptionPageButton : public QPushButton {
  Q_OBJECT

 public:
  OptionPageButton(const QString &caption, QWidget *parent);

  // The caption as read aloud: without the blanks that only wrap it.
  QString spokenCaption() const;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
};

// The row or column that holds a set of page buttons: a tab list for
// screen readers, with no look of its own.
class OptionPageTabs : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
};

}  // namespace dez4
