// Page 2 of the options dialog: the digit elements' colours with a preview
// digit, and the information digits (slots that show a stop number, ticket
// number, route number or data value in place of a fare).

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "app/frm_option.h"
#include "app/gap_caption.h"
#include "app/option_layout.h"
#include "app/setting_binder.h"
#include "display/m_degit.h"
#include "platform/twips.h"
#include "settings/settings.h"

namespace dez4 {

using namespace option_layout;

namespace {

// Order is background, unlit, lit. Command8(0) to (2) take their settings by this index and
// showPreviewColors picks fixed entries, so a reordering must be made in both places.
const char *const kDigitColorSettings[3] = {"DigitBackColor", "DigitUnlitColor", "DigitLitColor"};

// One row of the information digits: a check box whose caption has gaps, with the lists that stand
// over them. gapLists must follow the gaps from left to right, not the list numbers: the last row
// has {4, 3} because Combo4(4) stands at 1410 and Combo4(3) at 3270.
struct InfoLine {
  const char *caption;
  int top, width;
  const char *onSetting;
  std::initializer_list<int> gapLists;  // the Combo4 lists over the gaps, left to right
};

// Check3(0) to (3); the blanks in the captions are where the lists stand.
const InfoLine kInfoLines[4] = {
    {"停留所の順番（区間・個数）を、　　　　　　  コマ目に表示する。", 435, 5100, "InfoStopOrderOn", {0}},
    {"整理券番号を、  　　　　　　コマ目に表示する。", 915, 4410, "InfoTicketNumberOn", {1}},
    {"系統番号を、  　　　　　　コマ目に表示する。", 1380, 4410, "InfoRouteNumberOn", {2}},
    {"データの　　　  　　　　　列目の値を、  　　　　　　コマ目に表示する。",
     1890,
     5415,
     "InfoColumnOn",
     {4, 3}},
};

// Place in twips within Frame5(1), the same parent as the check boxes, and the setting bound to
// the list. The array index is the Combo4 number used by gapLists and by the rules in
// followDigitRules.
struct InfoList {
  int left, top;
  const char *setting;
};

// Combo4(0) to (4).
const InfoList kInfoLists[5] = {
    {2865, 405, "InfoStopOrderSlot"},    {1695, 900, "InfoTicketNumberSlot"},
    {1530, 1380, "InfoRouteNumberSlot"}, {3270, 1860, "InfoColumnSlot"},
    {1410, 1875, "InfoColumnIndex"},
};

// For setting names, which are plain ASCII. The Japanese captions go through fromUtf8 instead,
// since Latin-1 would turn each of their bytes into a separate character.
QString latin(const char *text) { return QString::fromLatin1(text); }

}  // namespace

// The order within the lower frame matters: check boxes, then the lists over them, then the gap
// rectangles worked out from both. followDigitRules comes last because its handlers use the lists
// and Check3(4).
void frmOption::buildDigitPage(QGroupBox *page) {
  QGroupBox *colors =
      makeFrame(page, indexed("Frame5", 0),
                QStringLiteral("デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"),
                150, 285, 7710, 825);
  frame5_[0] = colors;
  const QString captions[3] = {QStringLiteral("背景色："), QStringLiteral("未発光時の文字色："),
                               QStringLiteral("発光時の文字色：")};
  const int captionPlaces[3][2] = {{75, 450}, {1740, 465}, {4335, 465}};
  const int buttonPlaces[3][2] = {{705, 390}, {3270, 375}, {5700, 405}};
  for (int i = 0; i < 3; ++i) {
    label6_[size_t(i)] =
        makeLabel(colors, indexed("Label6", i), captions[i], captionPlaces[i][0], captionPlaces[i][1]);
    command8_[size_t(i)] = makeButton(colors, indexed("Command8", i), QString(), buttonPlaces[i][0],
                                      buttonPlaces[i][1], 975, 285);
    bindColorButton(command8_[size_t(i)], latin(kDigitColorSettings[i]));
  }
  label6_[3] = makeLabel(colors, indexed("Label6", 3), QStringLiteral("プレビュー"), 6780, 165);
  mDegit1_ = new M_Degit(colors);
  mDegit1_->setObjectName(QStringLiteral("M_Degit1"));
  mDegit1_->setUserSet(false);
  mDegit1_->move(twipsToPixels(6795), twipsToPixels(390));
  mDegit1_->setValue(DegitValue(123));

  QGroupBox *info =
      makeFrame(page, indexed("Frame5", 1), QStringLiteral("情報用数字の設定"), 150, 1245, 7755, 3060);
  frame5_[1] = info;
  // Keeps the derived type at hand: check3_ stores plain QCheckBox pointers, through which
  // setGapLists can't be called in the last loop.
  std::array<GapCaptionCheckBox *, 4> gapBoxes{};
  for (int i = 0; i < 4; ++i) {
    const InfoLine &line = kInfoLines[i];
    gapBoxes[size_t(i)] = new GapCaptionCheckBox(QString::fromUtf8(line.caption), info);
    check3_[size_t(i)] = gapBoxes[size_t(i)];
    check3_[size_t(i)]->setObjectName(indexed("Check3", i));
    place(check3_[size_t(i)], 285, line.top, line.width, 285);
    binder_->bindCheck(check3_[size_t(i)], latin(line.onSetting));
  }
  // This caption has no gap, so a plain check box will do. It stands to the right of row 0, which
  // ends at 285 + 5100 = 5385.
  check3_[4] = makeCheckBox(info, indexed("Check3", 4), QStringLiteral("0から数える"), 5595, 450, 1245, 285);
  binder_->bindCheck(check3_[4], QStringLiteral("InfoStopOrderFromZero"));
  // The lists stand in front of the gaps of the check boxes' captions.
  for (int i = 0; i < 5; ++i) {
    const InfoList &list = kInfoLists[i];
    // Qt puts a later sibling in front of an earlier one, so the lists must be created after the
    // check boxes or the captions would cover them.
    combo4_[size_t(i)] = makeList(info, indexed("Combo4", i), list.left, list.top, 825, 300);
    binder_->bindList(combo4_[size_t(i)], latin(list.setting));
  }
  for (int i = 0; i < 4; ++i) {
    // geometry() is relative to the frame, while the caption is drawn in the check box's own
    // coordinates, so the box's position is subtracted. For row 0 the list at (2865, 405) and the
    // box at (285, 435) give (2580, -30) in twips: the list begins slightly above its box.
    QList<QRect> lists;
    for (int list : kInfoLines[i].gapLists)
      lists.append(combo4_[size_t(list)]->geometry().translated(-check3_[size_t(i)]->pos()));
    gapBoxes[size_t(i)]->setGapLists(lists);
  }
  label7_ = makeLabel(
      info, QStringLiteral("Label7"),
      QStringLiteral("デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。"
                     "また、これら情報用数字は運賃の表示よりも優先されます。"),
      270, 2505, 6825, 390);

  followDigitRules();
}

void frmOption::followDigitRules() {
  // The preview digit shows the three colours as they are chosen; the board's
  // digits take them only at OK.
  binder_->follow(
      {latin(kDigitColorSettings[0]), latin(kDigitColorSettings[1]), latin(kDigitColorSettings[2])},
      [this] { showPreviewColors(); });
  // One rule per row of kInfoLines: the check box's setting, the lists it enables, and whether it
  // also governs Check3(4). The order within lists has no effect here, unlike in gapLists, because
  // they are all switched alike.
  const struct {
    const char *on;
    std::initializer_list<int> lists;
    bool fromZero;
  } rules[4] = {{"InfoStopOrderOn", {0}, true},
                {"InfoTicketNumberOn", {1}, false},
                {"InfoRouteNumberOn", {2}, false},
                {"InfoColumnOn", {3, 4}, false}};
  for (const auto &rule : rules) {
    const QString on = latin(rule.on);
    // A copy is needed: the initializer_list refers to an array that ends with rules when this
    // function returns, while the handler below runs later. For the same reason the handler
    // captures by value.
    const QList<int> lists(rule.lists);
    const bool fromZero = rule.fromZero;
    binder_->follow({on}, [this, on, lists, fromZero] {
      const bool enabled = settings_.isChecked(on);
      for (int i : lists) combo4_[size_t(i)]->setEnabled(enabled);
      // "0から数える" keeps its check mark while disabled.
      if (fromZero) check3_[4]->setEnabled(enabled);
    });
  }
}

// Reads all three colours afresh, whichever of them changed, so it needs no argument and can be
// run at any time once the preview digit exists.
void frmOption::showPreviewColors() {
  mDegit1_->setBackColor(settings_.color(latin(kDigitColorSettings[0])));
  mDegit1_->setBaseForeColor(settings_.color(latin(kDigitColorSettings[1])));
  mDegit1_->setDegitForeColor(settings_.color(latin(kDigitColorSettings[2])));
}

}  // namespace dez4
