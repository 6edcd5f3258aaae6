// Page 1 of the options dialog: the ticket-number labels (shown or not,
// their colour per backlight state, their style) and the panel pictures.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/frm_option.h"
#include "app/option_layout.h"
#include "app/setting_binder.h"
#include "platform/dialogs/support_dialogs.h"
#include "settings/settings.h"

namespace dez4 {

using namespace option_layout;

namespace {

// Order is OFF, ON1, ON2, the same as the rows of kPictureFrames and the indices of Frame6,
// txtSelectPanel and Command6.
const char *const kPanelFileSettings[3] = {"PanelOffFile", "PanelOn1File", "PanelOn2File"};

// Option3(i) and the setting it shows.
const char *const kPanelOptionSettings[8] = {"PanelAuto",       "PanelIndividual", "PanelOn1User",
                                             "PanelOn1BuiltIn", "PanelOn2BuiltIn", "PanelOn2User",
                                             "PanelOffUser",    "PanelOffBuiltIn"};

// Layout of one backlight state's picture frame. builtIn and user must name the Option3 buttons
// whose settings in kPanelOptionSettings fit the row. Their order isn't regular, so don't compute
// one from the other: ON1 has user 2 and built-in 3, but ON2 has built-in 4 and user 5.
struct PictureFrame {
  const char *caption;
  int top, width, height;
  int builtIn, user;  // Option3 indices
  int builtInLeft, builtInTop, userLeft, userTop;
  int textTop, buttonLeft, buttonTop;
};

const PictureFrame kPictureFrames[3] = {
    {"バックライトOFF時の画像：", 840, 3915, 885, 7, 6, 225, 225, 1635, 225, 480, 3405, 465},
    {"ON1の画像：", 1815, 3915, 945, 3, 2, 240, 270, 1650, 270, 510, 3420, 495},
    {"ON2の画像：", 2880, 3930, 900, 4, 5, 255, 240, 1650, 225, 480, 3405, 480},
};

QString latin(const char *text) { return QString::fromLatin1(text); }

}  // namespace

// Fills the left frame with the ticket-number labels, the right one with the panel pictures, and
// the notes below them. Label4 and Label5 are numbered from 1, so element 0 of both arrays stays
// null.
void frmOption::buildPanelPage(QGroupBox *page) {
  frame3_ = makeFrame(page, QStringLiteral("Frame3"), QString(), 135, 300, 3495, 3885);
  label15_ = makeLabel(
      frame3_, QStringLiteral("Label15"),
      QStringLiteral("※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"),
      105, 300, 3255, 570);
  label4_[1] = makeLabel(frame3_, indexed("Label4", 1),
                         QStringLiteral("整理券番号のバックライトカラー(文字色)"), 150, 990);
  const QString stateCaptions[3] = {QStringLiteral("OFF："), QStringLiteral("ON1："),
                                    QStringLiteral("ON2：")};
  const int captionPlaces[3][2] = {{255, 1260}, {1245, 1275}, {2310, 1275}};
  const int colorLefts[3] = {165, 1215, 2250};
  const char *const colorSettings[3] = {"TicketNumberColorOff", "TicketNumberColorOn1",
                                        "TicketNumberColorOn2"};
  for (int i = 0; i < 3; ++i) {
    // Label4(1) is the heading above the colours and Label4(5) the one for the style list, so the
    // three states take 2 to 4, while their colour buttons count from 0: ON1 has Label4(3) and
    // Command5(1).
    label4_[size_t(i + 2)] = makeLabel(frame3_, indexed("Label4", i + 2), stateCaptions[i],
                                       captionPlaces[i][0], captionPlaces[i][1]);
    command5_[size_t(i)] =
        makeButton(frame3_, indexed("Command5", i), QString(), colorLefts[i], 1455, 960, 270);
    bindColorButton(command5_[size_t(i)], latin(colorSettings[i]));
  }
  label4_[5] = makeLabel(frame3_, indexed("Label4", 5), QStringLiteral("整理券番号表示設定"), 105, 1845);
  combo2_ = makeList(frame3_, QStringLiteral("Combo2"), 135, 2130, 3270, 300);
  // The entries are put in later by AddComboItem, which startUp runs once the pages are built.
  binder_->bindList(combo2_, QStringLiteral("TicketNumberStyle"));
  check2_ = makeCheckBox(frame3_, QStringLiteral("Check2"),
                         QStringLiteral("数字が1桁の番号は頭に0を付け足す"), 165, 2670, 3210, 210);
  binder_->bindCheck(check2_, QStringLiteral("TicketNumberLeadingZero"));

  // The check box stands on the frame's top edge, in front of it, and is not
  // part of it: disabling the frame leaves the check box usable.
  check1_ = makeCheckBox(page, QStringLiteral("Check1"), QStringLiteral("整理券番号自動表示機能を使用"), 285,
                         315, 2835, 210);
  // The check box lies across the frame's border; with its own background filled, the line doesn't
  // run through the caption.
  check1_->setAutoFillBackground(true);
  binder_->bindCheck(check1_, QStringLiteral("ShowTicketNumbers"));

  frame4_ = makeFrame(page, QStringLiteral("Frame4"), QStringLiteral("本体パネル"), 3720, 285, 4185, 3900);
  option3_[0] = makeOption(frame4_, indexed("Option3", 0),
                           QStringLiteral("内蔵しているパネルを自動で割り当てる"), 210, 225);
  option3_[1] = makeOption(frame4_, indexed("Option3", 1), QStringLiteral("個別に設定する"), 210, 510);
  for (int i = 0; i < 3; ++i) {
    const PictureFrame &f = kPictureFrames[i];
    QGroupBox *frame =
        makeFrame(frame4_, indexed("Frame6", i), QString::fromUtf8(f.caption), 150, f.top, f.width, f.height);
    frame6_[size_t(i)] = frame;
    // The parent decides what excludes what: by default Qt makes radio buttons with the same
    // parent exclusive. Each built-in/user pair therefore sits in its own frame, and choosing
    // Option3(3) clears Option3(2) but leaves the OFF and ON2 pairs alone. Option3(0) and (1) form
    // a pair of their own in Frame4.
    option3_[size_t(f.builtIn)] =
        makeOption(frame, indexed("Option3", f.builtIn), QStringLiteral("内蔵"), f.builtInLeft, f.builtInTop);
    option3_[size_t(f.user)] = makeOption(frame, indexed("Option3", f.user), QStringLiteral("ユーザーパネル"),
                                          f.userLeft, f.userTop);
    txtSelectPanel_[size_t(i)] = makeTextBox(frame, indexed("txtSelectPanel", i), 105, f.textTop, 3225, 285);
    command6_[size_t(i)] =
        makeButton(frame, indexed("Command6", i), QStringLiteral("..."), f.buttonLeft, f.buttonTop, 420, 300);
    binder_->bindText(txtSelectPanel_[size_t(i)], latin(kPanelFileSettings[i]));
    connect(command6_[size_t(i)], &QPushButton::clicked, this, [this, i] { Command6_Click(i); });
  }
  // Bound after the loop because the frames create the buttons out of number order: the first pass
  // makes 7 and 6, the last 4 and 5. Before that, some elements would still be null.
  for (int i = 0; i < 8; ++i) binder_->bindOption(option3_[size_t(i)], latin(kPanelOptionSettings[i]));

  label12_ = makeLabel(page, QStringLiteral("Label12"), QString(), 420, 4305, 5040, 195);
  label12_->setAutoFillBackground(true);
  QPalette yellow = label12_->palette();
  // OleColor holds blue in the high byte and red in the low one, so 0x00FFFF is red and green at
  // full strength: yellow, not cyan.
  yellow.setColor(QPalette::Window, toQColor(0x00FFFF));
  label12_->setPalette(yellow);
  label5_[1] = makeLabel(
      page, indexed("Label5", 1),
      QStringLiteral("※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、"
                     "はみ出た部分（右・下）が切り取られます。逆に小さいパネルの場合は左上から表示され、"
                     "余白部分はグレーになりますのでご注意ください。"),
      270, 4320, 7470, 525);
  // This note overlaps Label12, whose strip runs from 4305 to 4500, and lies in front of it as the
  // later sibling. Without a background of its own it lets the yellow show behind the start of its
  // text.
  label5_[1]->setAttribute(Qt::WA_TranslucentBackground);

  followPanelRules();
}

void frmOption::followPanelRules() {
  binder_->follow({QStringLiteral("ShowTicketNumbers")},
                  [this] { frame3_->setEnabled(settings_.isChecked(QStringLiteral("ShowTicketNumbers"))); });
  // Following PanelAuto alone is enough, since Option3(1) is its only partner in the exclusive
  // pair. The picture frames are disabled as well as hidden, but their file names and choices are
  // not touched, so they are still there when the user returns to individual panels. On a page
  // that isn't in front, setVisible(true) takes effect once the page is shown.
  binder_->follow({QStringLiteral("PanelAuto")}, [this] {
    const bool individual = !settings_.isSelected(QStringLiteral("PanelAuto"));
    for (QGroupBox *frame : frame6_) {
      frame->setEnabled(individual);
      frame->setVisible(individual);
    }
  });
}

// Filters are given in pairs, a description followed by its pattern, so a new format needs two
// entries. An empty result leaves the setting as it was. Only the file name is written here; the
// choice between built-in and user panel stays with Option3.
void frmOption::Command6_Click(int i) {
  const QString filters = filterList({QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp"),
                                      QStringLiteral("GIF画像(*.gif)"), QStringLiteral("*.gif"),
                                      QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")});
  const QString file = Zb3FileDlg(this, 0, filters, QString(), QStringLiteral("パネル画像の選択"));
  if (!file.isEmpty()) settings_.setText(latin(kPanelFileSettings[i]), file);
}

}  // namespace dez4
