// Page 3 of the options dialog: the stop-name line's colours and fonts and
// its "次は" prefix.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/frm_option.h"
#include "app/option_layout.h"
#include "app/setting_binder.h"

namespace dez4 {

using namespace option_layout;

// Creates the controls of both frames first and binds them at the end, because the binding calls
// take the finished widgets.
void frmOption::buildStopNamePage(QGroupBox *page) {
  const QString boldCaption = QStringLiteral("太字（表示の不具合はサポート対象外）");

  frame11_ =
      makeFrame(page, QStringLiteral("Frame11"), QStringLiteral("停名部分の設定"), 330, 360, 7470, 1800);
  // label8_ and command9_ are numbered across both frames: 0 and 1 stand here, 2 in frame12_.
  // nameControls pairs them by index, so the two arrays must stay in step.
  label8_[0] = makeLabel(frame11_, indexed("Label8", 0), QStringLiteral("背景色："), 495, 330);
  // The button has no text of its own; its accessible name comes from the label before it.
  command9_[0] = makeButton(frame11_, indexed("Command9", 0), QString(), 1155, 270, 1275, 300);
  label8_[1] = makeLabel(frame11_, indexed("Label8", 1), QStringLiteral("文字色："), 2610, 315);
  command9_[1] = makeButton(frame11_, indexed("Command9", 1), QString(), 3285, 255, 1275, 300);
  label9_ = makeLabel(frame11_, QStringLiteral("Label9"), QStringLiteral("フォントオプション："), 525, 930);
  combo3_ = makeList(frame11_, QStringLiteral("Combo3"), 2055, 885, 3765, 300);
  check4_ = makeCheckBox(frame11_, QStringLiteral("Check4"), boldCaption, 2175, 1320, 3600, 210);

  // The first frame ends at 360 + 1800 = 2160, which leaves 210 before this one.
  frame12_ = makeFrame(page, QStringLiteral("Frame12"),
                       QStringLiteral("「次は」の表示設定(データの最初は「次は」は表示されません)"), 330,
                       2370, 7485, 2040);
  label17_ =
      makeLabel(frame12_, QStringLiteral("Label17"), QStringLiteral("「次は」表示オプション："), 330, 330);
  combo6_ = makeList(frame12_, QStringLiteral("Combo6"), 2160, 300, 4095, 300);
  label8_[2] = makeLabel(frame12_, indexed("Label8", 2), QStringLiteral("「次は」の文字色："), 2160, 810);
  command9_[2] = makeButton(frame12_, indexed("Command9", 2), QString(), 3570, 750, 1275, 300);
  label16_ =
      makeLabel(frame12_, QStringLiteral("Label16"), QStringLiteral("フォントオプション："), 615, 1215);
  combo5_ = makeList(frame12_, QStringLiteral("Combo5"), 2145, 1170, 3765, 300);
  check5_ = makeCheckBox(frame12_, QStringLiteral("Check5"), boldCaption, 2175, 1605, 3600, 210);

  // Index 2 is the colour of the prefix, not of the stop name itself.
  bindColorButton(command9_[0], QStringLiteral("StopNameBackColor"));
  bindColorButton(command9_[1], QStringLiteral("StopNameForeColor"));
  bindColorButton(command9_[2], QStringLiteral("StopNameTsugiwaColor"));
  binder_->bindList(combo3_, QStringLiteral("StopNameFontMode"));
  binder_->bindCheck(check4_, QStringLiteral("StopNameFontBold"));
  // The numbers do not follow the order on the page: combo6_ holds how the prefix is displayed and
  // stands above combo5_, which holds its font mode.
  binder_->bindList(combo6_, QStringLiteral("StopNameTsugiwaMode"));
  binder_->bindList(combo5_, QStringLiteral("StopNameTsugiwaFontMode"));
  binder_->bindCheck(check5_, QStringLiteral("StopNameTsugiwaBold"));
}

}  // namespace dez4
