/*
 * Builds the options dialog's shell and the steps its pages share. The constructor makes the
 * column of page buttons, then six frames in one and the same rectangle, and hands each frame to
 * its page builder. The builders fill the pointer members that start-up and the click handlers use
 * without null checks, so they must run first. Option1_Click then keeps the page number, the
 * checked button and the visible frame in step. Colour buttons are registered in colorSettings_
 * while the pages are built and looked up there on a click. OK passes the settings to the board
 * through SetProp, then hides the dialog.
 */
#include "app/frm_option.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/accessible_board.h"
#include "app/option_layout.h"
#include "app/option_page_button.h"
#include "app/setting_binder.h"
#include "app/ticket_page_window.h"
#include "display/m_degit.h"
#include "platform/dialogs/support_dialogs.h"
#include "platform/font_mapping.h"
#include "platform/system_services.h"
#include "platform/system_shell.h"
#include "platform/twips.h"
#include "settings/set_prop.h"
#include "settings/settings.h"
#include "ticket/ticket_plugin_page.h"

namespace dez4 {

using namespace option_layout;

namespace {

// Indexed by page number, in the order of the builder calls in the constructor. Moving a page
// means changing this table, kPageButtonCaptions and those calls together.
const QString kPageCaptions[frmOption::kPageCount] = {
    QStringLiteral("運賃データと放送用データ"),
    QStringLiteral("パネルと整理券番号表示"),
    QStringLiteral("デジタル部品と情報用数字"),
    QStringLiteral("停名の設定"),
    QStringLiteral("サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）"),
    QStringLiteral("整理券プレビュー"),
};

const QString kPageButtonCaptions[frmOption::kPageCount] = {
    QStringLiteral("運賃データと　放送用データ"),
    QStringLiteral("パネルと整理券番号表示"),
    QStringLiteral("デジタル部品と情報用数字"),
    QStringLiteral("停名の設定"),
    QStringLiteral("サウンド"),
    QStringLiteral("　　整理券　　　プレビュー"),
};

// Twips. The buttons are 833 high and at least 840 apart, so they don't overlap; the last ends at
// 4260 + 833 = 5093, which buildPageButtons uses as the height of the tab list.
constexpr int kPageButtonTops[frmOption::kPageCount] = {45, 900, 1740, 2580, 3420, 4260};

}  // namespace

frmOption::frmOption(Settings &settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      settings_(settings),
      binder_(new SettingBinder(settings, this)) {
  BoardAccessibility::installFactory();
  setObjectName(QStringLiteral("frmOption"));
  setWindowTitle(QStringLiteral("オプション"));
  setFixedSize(twipsSize(9570, 5610));
  setFont(systemFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, toQColor(0xC0C0C0));
  palette.setColor(QPalette::Button, toQColor(0xC0C0C0));
  // Locked captions in the system's grey text (0x808080): Qt's own disabled
  // grey all but vanishes on this grey.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, toQColor(0x808080));
  setPalette(palette);
  setAutoFillBackground(true);
  // The page buttons come first in the Tab order, before the page they show.
  buildPageButtons();
  for (int i = 0; i < kPageCount; ++i) {
    frame1_[size_t(i)] = makeFrame(this, indexed("Frame1", i), kPageCaptions[i], 1455, 75, 8000, 5000);
    frame1_[size_t(i)]->setAutoFillBackground(true);
  }
  buildFolderPage(frame1_[0]);
  buildPanelPage(frame1_[1]);
  buildDigitPage(frame1_[2]);
  buildStopNamePage(frame1_[3]);
  buildSoundPage(frame1_[4]);
  buildTicketPage(frame1_[5]);

  command4_ = makeButton(this, QStringLiteral("Command4"), QStringLiteral("OK"), 7995, 5145, 1380, 375);
  connect(command4_, &QPushButton::clicked, this, [this] { Command4_Click(); });

  nameControls();
  setReadingOrder();
  addPageKeys();
  // startUp uses mDegit1_ and combo2_, made by the digit and panel pages, so it can't move above
  // the builders. The call after it gives the first consistent view: button 0 checked, frame 0
  // shown, the other five hidden.
  startUp();
  Option1_Click(0);
}

// Defined here because the unique_ptr members point to classes that the header merely declares;
// deleting them needs the full types included above.
frmOption::~frmOption() = default;

void frmOption::buildPageButtons() {
  option1Group_ = new QButtonGroup(this);
  option1Group_->setExclusive(true);
  // A tab list for screen readers, over the column of buttons only, placed
  // at the dialog's corner so that the buttons keep the dialog's places.
  auto *tabs = new OptionPageTabs(this);
  tabs->setObjectName(QStringLiteral("pageTabs"));
  tabs->setAccessibleName(QStringLiteral("設定のページ"));
  place(tabs, 0, 0, 90 + 1250, kPageButtonTops[kPageCount - 1] + 833);
  pageTabs_ = tabs;
  for (int i = 0; i < kPageCount; ++i) {
    auto *button = new OptionPageButton(kPageButtonCaptions[i], tabs);
    button->setObjectName(indexed("Option1", i));
    place(button, 90, kPageButtonTops[i], 1250, 833);
    option1Group_->addButton(button, i);
    option1_[size_t(i)] = button;
    // Connected to clicked, which setChecked doesn't emit, so Option1_Click can check the button
    // itself without calling itself again.
    connect(button, &QPushButton::clicked, this, [this, i] { Option1_Click(i); });
  }
}

// The dialog's start-up, once, when it is created.
void frmOption::startUp() {
  mDegit1_->setDegitSize(0);
  for (const char *list : {"InfoStopOrderSlot", "InfoTicketNumberSlot", "InfoRouteNumberSlot",
                           "InfoColumnSlot", "StepSoundColumn", "InfoColumnIndex"})
    settings_.setListIndex(QString::fromLatin1(list), 0);
  AddComboItem();
  settings_.setText(QStringLiteral("TicketFixedDate"),
                    currentDateTime().toString(QStringLiteral("yyyy/MM/dd")));
}

// Clearing first lets this run again without doubling the entries. The index is written to the
// settings and read back from them, so the list shows what they hold.
void frmOption::AddComboItem() {
  combo2_->clear();
  combo2_->addItems(settings_.listEntries(QStringLiteral("TicketNumberStyle")));
  settings_.setListIndex(QStringLiteral("TicketNumberStyle"), 0);
  combo2_->setCurrentIndex(settings_.listIndex(QStringLiteral("TicketNumberStyle")));
}

void frmOption::Option1_Click(int i) {
  currentPage_ = i;
  option1_[size_t(i)]->setChecked(true);
  // The pages lie on each other; only the one in front is shown at all, so
  // that none shows through another's caption edge.
  for (int k = 0; k < kPageCount; ++k) frame1_[size_t(k)]->setVisible(k == i);
  frame1_[size_t(i)]->raise();
}

// The same switch for the two halves of the sound page. i must be 0 or 1; the arrays aren't
// range-checked.
void frmOption::Option5_Click(int i) {
  currentSoundPage_ = i;
  option5_[size_t(i)]->setChecked(true);
  for (int k = 0; k < 2; ++k) frame2_[size_t(k)]->setVisible(k == i);
  frame2_[size_t(i)]->raise();
}

// Call once per button: a second call would replace the name in the map but connect another click
// handler, and one click would then open the colour dialog twice.
void frmOption::bindColorButton(QPushButton *button, const QString &name) {
  colorSettings_.insert(button, name);
  binder_->bindColor(button, name);
  connect(button, &QPushButton::clicked, this, [this, button] { GetBtnColor(button); });
}

QString frmOption::GetPathString() {
  return Zb3FolderDlg(this, QStringLiteral("フォルダーを選択してください"));
}

// A button that was never registered yields an empty name and nothing happens. The dialog starts
// from the current colour, and the setting is written only when the result is non-zero, so a
// cancelled choice keeps the old one.
void frmOption::GetBtnColor(QPushButton *button) {
  const QString name = colorSettings_.value(button);
  if (name.isEmpty()) return;
  OleColor color = settings_.color(name);
  if (Zb3ChooseColor(this, color, settings_.customColors()) != 0) settings_.setColor(name, color);
}

void frmOption::SetProp() {
  // The dez4:: is needed: inside the class, plain SetProp finds this member, which takes no
  // arguments.
  if (boardLooks_) dez4::SetProp(settings_, *boardLooks_);
}

// No cancel: Escape and the window manager's close leave the dialog open.
void frmOption::reject() {}

void frmOption::Command4_Click() {
  SetProp();
  hide();
}

}  // namespace dez4
