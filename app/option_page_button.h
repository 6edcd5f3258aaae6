#pragma once

#include <QPushButton>

namespace dez4 {

// A page button of the options dialog: an option button drawn as a push
// button that stays down while its page is in front. Its caption wraps at
// its blanks (the ideographic spaces of "運賃データと　放送用データ").
class OptionPageButton : public QPushButton {
  Q_OBJECT

 public:
  OptionPageButton(const QString &caption, QWidget *parent);

 protected:
  void paintEvent(QPaintEvent *event) override;
};

}  // namespace dez4
