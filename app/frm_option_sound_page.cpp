// Page 4 of the options dialog: the sounds of route setting and reset, and
// two sub-pages for the step sounds and the pre-announcement sounds.

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/frm_option.h"
#include "app/gap_caption.h"
#include "app/option_layout.h"
#include "app/option_page_button.h"
#include "app/setting_binder.h"
#include "platform/dialogs/support_dialogs.h"
#include "settings/settings.h"

namespace dez4 {

using namespace option_layout;

namespace {

// A sound line: its caption label (-1 for none), its text box and the "..."
// button to the right of it.
struct SoundLine {
  // Index into label1_ and the number in the label's object name. It must be tested before use,
  // because -1 turned into size_t would index far outside the array.
  int label;
  const char *caption;
  int labelLeft, labelTop;
  // The one index shared by txtSelectSound_, cmdSelectSound_ and kSoundSettings. Entry 2 of
  // kSoundSettings is null, so no line may use 2.
  int sound;
  int textLeft, textTop, textWidth;
  int buttonLeft, buttonTop;
};

// The rightmost button in a sub-page starts at 7230 and so ends at 7665, inside the frame's width
// of 7725.
constexpr int kSoundButtonWidth = 435;
constexpr int kSoundButtonHeight = 330;

// txtSelectSound(i) and the setting it shows.
const char *const kSoundSettings[11] = {"RouteSetSound",      "ResetSound",         nullptr,
                                        "PreBroadcastSound",  "PreBroadcastSound1", "PreBroadcastSound2",
                                        "PreBroadcastSound3", "StepSound",          "StepSound1",
                                        "StepSound2",         "StepSound3"};

}  // namespace

// Builds the frames first, because the sound lines need them as parents, then runs the three line
// tables through addLine, binds the options to their settings and adds the sub-page buttons.
// label1_ is filled out of order: most entries come from the tables, 2 and 7 are made separately.
void frmOption::buildSoundPage(QGroupBox *page) {
  // The values follow the field order of SoundLine. In the first line the text box starts at 2070
  // and is 5385 wide, so it ends at 7455, 45 before its button at 7500.
  const SoundLine pageLines[2] = {
      {0, "系統設定時のサウンド：", 225, 315, 0, 2070, 285, 5385, 7500, 270},
      {1, "リセット時のサウンド：", 255, 720, 1, 2070, 675, 5385, 7500, 660},
  };

  frame2_[1] =
      makeFrame(page, indexed("Frame2", 1), QStringLiteral("送り・戻し時のサウンド"), 180, 1530, 7725, 2925);
  frame2_[0] = makeFrame(
      page, indexed("Frame2", 0),
      QStringLiteral("放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"),
      180, 1530, 7725, 2925);
  // Both frames take the same rectangle. Without a filled background, the controls of the frame
  // behind would show through the one in front.
  for (QGroupBox *frame : frame2_) frame->setAutoFillBackground(true);

  // The step sounds.
  QGroupBox *step = frame2_[1];
  // The playback options get a frame of their own because Qt radio buttons exclude their siblings
  // by default: directly in the sub-page they would compete with option2_. For the same reason
  // option2_[0] and [1] form one choice and option2_[2] and [3], which have another parent, form a
  // second.
  frame8_ = makeFrame(step, QStringLiteral("Frame8"), QStringLiteral("再生方法"), 165, 225, 7380, 660);
  option6_[0] =
      makeOption(frame8_, indexed("Option6", 0),
                 QStringLiteral("同期再生(サウンドが完全に再生された後で運賃切り替え)"), 180, 210, 3690, 405);
  option6_[1] =
      makeOption(frame8_, indexed("Option6", 1),
                 QStringLiteral("非同期再生(サウンドを再生しながら運賃切り替え)"), 4065, 210, 3120, 390);
  option2_[0] =
      makeOption(step, indexed("Option2", 0), QStringLiteral("常に右記のサウンドを鳴らす"), 165, 1020);
  option2_[1] = makeOption(
      step, indexed("Option2", 1),
      QStringLiteral("運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす"
                     "（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）"),
      165, 1275, 7335, 450);
  // "運賃データの" above the list, "列目" right of it, "のデータが、" below it.
  auto *columnCaption = new GapCaptionLabel(
      QStringLiteral(
          "運賃データの                        　　　　　　　　　列目                     のデータが、"),
      step);
  columnCaption->setObjectName(indexed("Label1", 2));
  place(columnCaption, 165, 1800, 1320, 975);
  label1_[2] = columnCaption;
  // Created after the caption, whose rectangle covers the same spot, so that the list is stacked
  // above it and takes the mouse.
  combo1_ = makeList(step, QStringLiteral("Combo1"), 240, 2115, 840, 300);
  // The list's rectangle in the caption's own coordinates, as setPiecePlaces expects. In the units
  // passed to place, 240, 2115 less 165, 1800 gives 75, 315. Both widgets must already be placed.
  const QRect list = combo1_->geometry().translated(-columnCaption->pos());
  const int lineHeight = columnCaption->fontMetrics().height();
  // One point for each of the three pieces the caption splits into; changing its blanks changes
  // that count. With a list top of 21 and a line height of 12, the first piece starts at 21 - 12 -
  // 2 = 7 and ends 2 pixels above the list.
  columnCaption->setPiecePlaces({QPoint(0, list.top() - lineHeight - 2),
                                 QPoint(list.right() + 2, list.center().y() - lineHeight / 2),
                                 QPoint(0, list.bottom() + 3)});
  binder_->bindList(combo1_, QStringLiteral("StepSoundColumn"));
  // Box 7 has no label because it stands beside option2_[0], whose text nameControls uses as its
  // name. Boxes 8 to 10 belong to the column values 1 to 3.
  const SoundLine stepLines[4] = {
      {-1, nullptr, 0, 0, 7, 2625, 945, 4575, 7230, 930},
      {3, "「1」の場合", 1605, 1815, 8, 2505, 1770, 4635, 7185, 1755},
      {4, "「2」の場合", 1605, 2190, 9, 2505, 2145, 4635, 7185, 2145},
      {5, "「3」の場合", 1605, 2550, 10, 2520, 2520, 4635, 7185, 2520},
  };

  // The pre-announcement sounds.
  QGroupBox *pre = frame2_[0];
  frame9_ = makeFrame(pre, QStringLiteral("Frame9"), QStringLiteral("再生方法"), 255, 240, 7290, 720);
  option7_[0] =
      makeOption(frame9_, indexed("Option7", 0),
                 QStringLiteral("同期再生(サウンドが完全に再生された後で放送開始)"), 195, 225, 3600, 405);
  option7_[1] =
      makeOption(frame9_, indexed("Option7", 1), QStringLiteral("非同期再生(サウンドを再生しながら放送開始)"),
                 4005, 225, 3135, 420);
  option2_[2] =
      makeOption(pre, indexed("Option2", 2), QStringLiteral("常に右記のサウンドを鳴らす"), 120, 1095);
  option2_[3] =
      makeOption(pre, indexed("Option2", 3),
                 QStringLiteral("放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす"
                                "（フラグの内容が1～3以外の場合はサウンドは鳴りません）"),
                 120, 1395, 7410, 375);
  // Box 3 likewise takes its name from option2_[2]; boxes 4 to 6 belong to the flag values 1 to 3.
  const SoundLine preLines[4] = {
      {-1, nullptr, 0, 0, 3, 2580, 1020, 4575, 7185, 1005},
      {9, "「1」の場合", 105, 1905, 4, 1005, 1845, 6135, 7185, 1800},
      {10, "「2」の場合", 105, 2235, 5, 1005, 2175, 6135, 7185, 2145},
      {11, "「3」の場合", 105, 2565, 6, 1005, 2520, 6135, 7185, 2490},
  };

  // Makes the label, text box and button of one line, then ties the box to its setting and the
  // button to the file dialog. Positions are relative to the parent passed in.
  const auto addLine = [this](QWidget *parent, const SoundLine &line) {
    if (line.label >= 0)
      label1_[size_t(line.label)] = makeLabel(parent, indexed("Label1", line.label),
                                              QString::fromUtf8(line.caption), line.labelLeft, line.labelTop);
    const int i = line.sound;
    txtSelectSound_[size_t(i)] =
        makeTextBox(parent, indexed("txtSelectSound", i), line.textLeft, line.textTop, line.textWidth, 285);
    cmdSelectSound_[size_t(i)] =
        makeButton(parent, indexed("cmdSelectSound", i), QStringLiteral("..."), line.buttonLeft,
                   line.buttonTop, kSoundButtonWidth, kSoundButtonHeight);
    // nameControls finds a box's caption by searching label1_ for the label whose buddy it is, so
    // without this link the box would not get its name there.
    if (line.label >= 0) label1_[size_t(line.label)]->setBuddy(txtSelectSound_[size_t(i)]);
    binder_->bindText(txtSelectSound_[size_t(i)], QString::fromLatin1(kSoundSettings[i]));
    // The index is captured by value, since both it and the line are gone by the time the button
    // is clicked.
    connect(cmdSelectSound_[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdSelectSound_Click(i); });
  };
  for (const SoundLine &line : pageLines) addLine(page, line);
  for (const SoundLine &line : stepLines) addLine(step, line);
  for (const SoundLine &line : preLines) addLine(pre, line);

  // Each option has a setting of its own, so a choice between two options is stored under two
  // names, not as one value.
  binder_->bindOption(option6_[0], QStringLiteral("StepSoundSync"));
  binder_->bindOption(option6_[1], QStringLiteral("StepSoundAsync"));
  binder_->bindOption(option2_[0], QStringLiteral("StepSoundAlways"));
  binder_->bindOption(option2_[1], QStringLiteral("StepSoundByColumn"));
  binder_->bindOption(option2_[2], QStringLiteral("PreBroadcastAlways"));
  binder_->bindOption(option2_[3], QStringLiteral("PreBroadcastByFlag"));
  binder_->bindOption(option7_[0], QStringLiteral("PreBroadcastSync"));
  binder_->bindOption(option7_[1], QStringLiteral("PreBroadcastAsync"));

  // The sub-page buttons, drawn as push buttons that stay down.
  option5Group_ = new QButtonGroup(this);
  option5Group_->setExclusive(true);
  const QString subPageCaptions[2] = {QStringLiteral("放送前のサウンド..."),
                                      QStringLiteral("送り・戻し時のサウンド...")};
  // Index 1 is the left button and index 0 the right one: 210 + 2655 = 2865, so they touch.
  // setReadingOrder visits them in that visual order, 1 before 0.
  const int subPageLefts[2] = {2865, 210};
  for (int i = 0; i < 2; ++i) {
    auto *button = new OptionPageButton(subPageCaptions[i], page);
    button->setObjectName(indexed("Option5", i));
    place(button, subPageLefts[i], 1080, 2655, 375);
    option5Group_->addButton(button, i);
    option5_[size_t(i)] = button;
    connect(button, &QPushButton::clicked, this, [this, i] { Option5_Click(i); });
  }
  // Calls the handler directly to start on the left button's sub-page, once both frames and both
  // buttons exist.
  Option5_Click(1);

  label1_[7] =
      makeLabel(page, indexed("Label1", 7),
                QStringLiteral("「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、"
                               "あらかじめご了承ください。"),
                255, 4500, 6240, 450);
}

// Lets the user pick the file for sound i. The filter list alternates a description with its
// pattern, so a new format needs both strings.
void frmOption::cmdSelectSound_Click(int i) {
  const QString filters = filterList({QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav"),
                                      QStringLiteral("MP3サウンド(*.mp3)"), QStringLiteral("*.mp3"),
                                      QStringLiteral("MIDIシーケンス(*.mid)"), QStringLiteral("*.mid")});
  const QString file = Zb3FileDlg(this, 0, filters, QString(), QStringLiteral("サウンドの選択"));
  // An empty result leaves the setting as it was. The choice is written to the setting that
  // addLine bound to the text box, not to the box itself.
  if (!file.isEmpty()) settings_.setText(QString::fromLatin1(kSoundSettings[i]), file);
}

}  // namespace dez4
