// How the options dialog reads to a screen reader and is walked with the
// keyboard: every control is named by the caption it stands beside (a
// label's buddy where there is a label, the caption's own words otherwise),
// the page buttons are tabs, and Ctrl+Page Down / Ctrl+Page Up (or Ctrl+Tab /
// Ctrl+Shift+Tab) bring the next or the previous page to the front from
// anywhere in the dialog.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include "app/frm_option.h"
#include "app/gap_caption.h"
#include "display/m_degit.h"

namespace dez4 {

namespace {

// A caption as a name: without the colon that leads to its control, and
// without the blanks that only make room for lists.
QString nameOf(const QString &caption) {
  QString name = captionPieces(caption).join(u' ');
  while (name.endsWith(u'：') || name.endsWith(u':')) name.chop(1);
  return name;
}

void nameBy(QLabel *label, QWidget *control) {
  label->setBuddy(control);
  control->setAccessibleName(nameOf(label->text()));
}

// A "..." button chooses what the control before it holds.
void nameChooser(QPushButton *button, const QString &what) {
  button->setAccessibleName(what + button->text());
}

}  // namespace

void frmOption::nameControls() {
  // A frame inside a frame would be read by the outer one's caption (Qt
  // names a control by the frame it stands in): each is named by its own.
  // A caption's note after "：" is its description.
  for (QGroupBox *frame : findChildren<QGroupBox *>()) {
    if (frame->title().isEmpty()) continue;
    frame->setAccessibleName(nameOf(frame->title().section(u'：', 0, 0)));
    frame->setAccessibleDescription(frame->title().section(u'：', 1));
  }
  for (int i = 0; i < 2; ++i) {
    nameBy(label3_[size_t(i)], text2_[size_t(i)]);
    nameChooser(command3_[size_t(i)], text2_[size_t(i)]->accessibleName());
  }

  frame3_->setAccessibleName(check1_->text());
  for (int i = 0; i < 3; ++i) {
    nameBy(label4_[size_t(i + 2)], command5_[size_t(i)]);
    command5_[size_t(i)]->setAccessibleDescription(label4_[1]->text());
  }
  nameBy(label4_[5], combo2_);
  for (int i = 0; i < 3; ++i) {
    txtSelectPanel_[size_t(i)]->setAccessibleName(nameOf(frame6_[size_t(i)]->title()));
    nameChooser(command6_[size_t(i)], txtSelectPanel_[size_t(i)]->accessibleName());
  }

  for (int i = 0; i < 3; ++i) nameBy(label6_[size_t(i)], command8_[size_t(i)]);
  nameBy(label6_[3], mDegit1_);
  for (QCheckBox *box : check3_) box->setAccessibleName(nameOf(box->text()));
  // The lists stand in the gaps of the check boxes' captions.
  const int gapOwner[5] = {0, 1, 2, 3, 3};
  for (int i = 0; i < 5; ++i)
    combo4_[size_t(i)]->setAccessibleDescription(check3_[size_t(gapOwner[i])]->accessibleName());

  for (int i = 0; i < 3; ++i) nameBy(label8_[size_t(i)], command9_[size_t(i)]);
  nameBy(label9_, combo3_);
  nameBy(label17_, combo6_);
  nameBy(label16_, combo5_);

  for (int i = 0; i < 11; ++i) {
    QLineEdit *sound = txtSelectSound_[size_t(i)];
    if (!sound) continue;
    for (QLabel *label : label1_)
      if (label && label->buddy() == sound) nameBy(label, sound);
    // "「1」の場合" is said in both sub-pages: the frame tells which.
    if (auto *frame = qobject_cast<QGroupBox *>(sound->parentWidget()))
      sound->setAccessibleDescription(nameOf(frame->title().section(u'：', 0, 0)));
  }
  label1_[2]->setAccessibleName(nameOf(label1_[2]->text()));
  label1_[2]->setBuddy(combo1_);
  combo1_->setAccessibleDescription(label1_[2]->accessibleName());
  // The two sounds played always stand right of the option that says so.
  txtSelectSound_[7]->setAccessibleName(nameOf(option2_[0]->text()));
  txtSelectSound_[3]->setAccessibleName(nameOf(option2_[2]->text()));
  for (int i = 0; i < 11; ++i)
    if (cmdSelectSound_[size_t(i)])
      nameChooser(cmdSelectSound_[size_t(i)], txtSelectSound_[size_t(i)]->accessibleName());

  nameBy(label2_, txtSeiriPlgDir_);
  nameChooser(command1_, QStringLiteral("整理券プラグイン"));
  command11_->setAccessibleDescription(QStringLiteral("整理券プラグインの指定を消す"));
  nameBy(label11_, list1_);
  nameBy(label13_, txtPlginComment_);
  label10_->setAccessibleName(nameOf(option4_[2]->text()));
}

// The Tab order: the page buttons, then each page as it is read (top to
// bottom, left to right, a list in a caption's gap after the words before
// it, a sub-page's buttons before the sub-page), then OK.
void frmOption::setReadingOrder() {
  QList<QWidget *> order;
  for (QPushButton *b : option1_) order << b;
  for (int i = 0; i < 2; ++i) order << text2_[size_t(i)] << command3_[size_t(i)] << command10_[size_t(i)];

  order << check1_;
  for (QPushButton *b : command5_) order << b;
  order << combo2_ << check2_ << option3_[0] << option3_[1];
  const int pictureOptions[3][2] = {{7, 6}, {3, 2}, {4, 5}};
  for (int i = 0; i < 3; ++i)
    order << option3_[size_t(pictureOptions[i][0])] << option3_[size_t(pictureOptions[i][1])]
          << txtSelectPanel_[size_t(i)] << command6_[size_t(i)];

  for (QPushButton *b : command8_) order << b;
  order << check3_[0] << combo4_[0] << check3_[4] << check3_[1] << combo4_[1] << check3_[2] << combo4_[2]
        << check3_[3] << combo4_[4] << combo4_[3];

  order << command9_[0] << command9_[1] << combo3_ << check4_ << combo6_ << command9_[2] << combo5_
        << check5_;

  const auto sound = [this, &order](int i) {
    order << txtSelectSound_[size_t(i)] << cmdSelectSound_[size_t(i)];
  };
  sound(0);
  sound(1);
  order << option5_[1] << option5_[0];
  order << option6_[0] << option6_[1] << option2_[0];
  sound(7);
  order << option2_[1] << combo1_;
  for (int i : {8, 9, 10}) sound(i);
  order << option7_[0] << option7_[1] << option2_[2];
  sound(3);
  order << option2_[3];
  for (int i : {4, 5, 6}) sound(i);

  order << chkUseSeiriPrev_ << txtSeiriPlgDir_ << command1_ << command11_ << list1_ << txtPlginComment_;
  for (QRadioButton *o : option4_) order << o;
  order << command7_ << command4_;
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void frmOption::addPageKeys() {
  const auto turn = [this](int by) {
    const int page = (currentPage_ + by + kPageCount) % kPageCount;
    option1_[size_t(page)]->click();
  };
  for (const QKeySequence &keys :
       {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_Tab)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [turn] { turn(1); });
  for (const QKeySequence &keys :
       {QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [turn] { turn(-1); });
}

}  // namespace dez4
