// Page 5 of the options dialog: the ticket preview, its plug-in and the date
// printed on the ticket.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/frm_option.h"
#include "app/option_layout.h"
#include "app/setting_binder.h"
#include "platform/font_mapping.h"

namespace dez4 {

using namespace option_layout;

// Builds the switch and the two frames it governs, then binds the settings, and connects the
// handlers last.
void frmOption::buildTicketPage(QGroupBox *page) {
  // The switch is a child of the page, not of a frame: both frames are disabled and hidden below,
  // and inside one it could not be used to bring them back.
  chkUseSeiriPrev_ = makeCheckBox(page, QStringLiteral("chkUseSeiriPrev"),
                                  QStringLiteral("整理券プレビュー機能を使用する"), 330, 225, 3210, 285);

  frame10_ = makeFrame(page, QStringLiteral("Frame10"), QStringLiteral("整理券プラグイン設定"), 150, 540,
                       7740, 2640);
  label2_ = makeLabel(
      frame10_, QStringLiteral("Label2"),
      QStringLiteral("整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："), 210,
      270);
  txtSeiriPlgDir_ = makeTextBox(frame10_, QStringLiteral("txtSeiriPlgDir"), 225, 465, 6225, 300);
  // The row fits closely: the text box ends at 6450, this button runs from 6465 to 6990, and the
  // clear button from 7035 to 7560 within the frame's 7740.
  command1_ = makeButton(frame10_, QStringLiteral("Command1"), QStringLiteral("..."), 6465, 465, 525, 300);
  // The clear button's cross: the system draws the letter "r" of its symbol
  // font, which is not installed here; the same cross as a character.
  command11_ = makeButton(frame10_, QStringLiteral("Command11"), QStringLiteral("×"), 7035, 465, 525, 300);
  command11_->setFont(systemFont(QStringLiteral("ＭＳ ゴシック"), 11, true));
  label11_ = makeLabel(frame10_, QStringLiteral("Label11"), QStringLiteral("上記プラグインのプロパティ："),
                       195, 810);
  // Created directly, not through a make helper, so the object name and position have to be set
  // here; the same goes for txtPlginComment_.
  list1_ = new QListWidget(frame10_);
  list1_->setObjectName(QStringLiteral("List1"));
  place(list1_, 90, 1020, 4515, 1500);
  label13_ =
      makeLabel(frame10_, QStringLiteral("Label13"), QStringLiteral("上記プラグインの特記事項："), 4665, 810);
  txtPlginComment_ = new QPlainTextEdit(frame10_);
  txtPlginComment_->setObjectName(QStringLiteral("txtPlginComment"));
  place(txtPlginComment_, 4665, 1005, 2955, 1515);
  // Read-only still lets the text be selected and focused, so the box keeps its place in the Tab
  // order.
  txtPlginComment_->setReadOnly(true);
  txtPlginComment_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Works on a copy of the palette and replaces only the Base role, so the text keeps its colour.
  // The three bytes of the grey are equal, so their order does not matter.
  QPalette grey = txtPlginComment_->palette();
  grey.setColor(QPalette::Base, toQColor(0xC0C0C0));
  txtPlginComment_->setPalette(grey);

  frame7_ =
      makeFrame(page, QStringLiteral("Frame7"),
                QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"), 150,
                3285, 7740, 1635);
  option4_[0] = makeOption(frame7_, indexed("Option4", 0),
                           QStringLiteral("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"),
                           240, 240);
  option4_[1] = makeOption(frame7_, indexed("Option4", 1),
                           QStringLiteral("システムの日付を使用（系統設定した時点の日付を保持）"), 240, 555);
  // Wrapped inside the frame, above the fixed-date line.
  label14_ = makeLabel(
      frame7_, QStringLiteral("Label14"),
      QStringLiteral("系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の"
                     "日付変更を行いません。"),
      540, 810, 7050, 420);
  // The note above ends at 810 + 420 = 1230, 45 before this line.
  option4_[2] = makeOption(frame7_, indexed("Option4", 2), QStringLiteral("右記の日付に固定"), 240, 1275);
  // Starts empty; its text comes from the TicketFixedDate setting bound below. The sunken panel
  // makes it look like a field, though the date is chosen with the button beside it.
  label10_ = makeLabel(frame7_, QStringLiteral("Label10"), QString(), 2235, 1260, 1335, 285);
  // Keeps the date on one line even where the font makes it wider than the box.
  label10_->setWordWrap(false);
  label10_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label10_->setFrameShape(QFrame::Panel);
  label10_->setFrameShadow(QFrame::Sunken);
  command7_ =
      makeButton(frame7_, QStringLiteral("Command7"), QStringLiteral("日付選択..."), 3630, 1245, 1170, 315);

  // Both frames start disabled and hidden; the preview switch shows them.
  for (QGroupBox *frame : {frame10_, frame7_}) {
    // Qt applies a parent's disabled and hidden state to its children, so the controls inside need
    // no switching of their own.
    frame->setEnabled(false);
    frame->setVisible(false);
  }

  binder_->bindCheck(chkUseSeiriPrev_, QStringLiteral("UseTicketPreview"));
  binder_->bindText(txtSeiriPlgDir_, QStringLiteral("TicketPluginFile"));
  binder_->bindOption(option4_[0], QStringLiteral("TicketDateAtPrint"));
  binder_->bindOption(option4_[1], QStringLiteral("TicketDateAtRouteSet"));
  binder_->bindOption(option4_[2], QStringLiteral("TicketDateFixed"));
  binder_->bindLabel(label10_, QStringLiteral("TicketFixedDate"));
  // Must follow the creation of command1_, command7_ and command11_, whose clicks it connects. It
  // also makes the frames follow UseTicketPreview.
  connectTicketPage();
}

}  // namespace dez4
