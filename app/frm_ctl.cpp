/*
 * Builds the operating panel and turns its controls into actions on the board. Clicks and slider
 * moves go through runInTurn to a handler, which passes route and stop work to operation_;
 * operation_ in turn calls back the small setters at the end, which write to the board's digits,
 * the stop-name line and the ticket preview. The two entry panels share one place, so what is read
 * as the route depends on which is in front. After construction, startUp gives the board its
 * scroll values and starts the announcement group; closing asks first, then releases sounds and
 * saves the settings.
 */
#include "app/frm_ctl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "app/accessible_board.h"
#include "app/control_panel_style.h"
#include "app/digit_list.h"
#include "app/entry_panel_frame.h"
#include "app/focus_mark.h"
#include "app/frame_placement.h"
#include "app/reversed_scroll_bar.h"
#include "app/tape_group.h"
#include "app/form1.h"
#include "app/keypad_display.h"
#include "app/panel_backlight.h"
#include "app/panel_check_box_style.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "platform/app_info.h"
#include "platform/failure.h"
#include "platform/font_mapping.h"
#include "platform/dialogs/support_dialogs.h"
#include "platform/message_box.h"
#include "platform/screen_area.h"
#include "platform/twips.h"
#include "settings/settings.h"
#include "sound/espeak_speech_engine.h"
#include "sound/mdl_snd_api.h"
#include "ticket/ticket_entry_points.h"
#include "ticket/ticket_preview.h"

namespace dez4 {

using namespace control_panel_style;

namespace {

// Slots are numbered from 1, so a loop over them runs from 1 to 40 inclusive.
constexpr int kSlots = 40;

// The keypad keys are clipped to a rounded rectangle from pixel (2, 2) to
// (28, 25) with 2 x 2 corners, which cuts off their raised border.
QRegion keypadKeyRegion() {
  // The last pixel inside is 2 + 26 - 1 = 27 across and 2 + 23 - 1 = 24 down, which is why the
  // corners taken out lie at 27 and 24 and not at 28 and 25.
  QRegion region(2, 2, 26, 23);
  for (const QPoint corner : {QPoint(2, 2), QPoint(27, 2), QPoint(2, 24), QPoint(27, 24)})
    region -= QRegion(corner.x(), corner.y(), 1, 1);
  return region;
}

// The digits a row of lists reads, from the first list with a selection on:
// a list after it that was never turned shows a digit (its "0") and counts
// as that digit, so the route set is the one the panel reads (00305 with the
// fourth list untouched is 305, not 35). Lists before the first selected one
// add nothing, as leading zeros; no selection at all reads as "".
template <std::size_t N>
QString shownDigits(const std::array<DigitList *, N> &lists) {
  // A non-empty string doubles as the sign that a selection has been met. With the third list on
  // 3, the fourth untouched and the fifth on 5, it grows as "", "", "3", "30", "305". A 0 that is
  // really selected in the first list does count, and stays as a leading zero.
  QString digits;
  for (const DigitList *list : lists)
    if (!digits.isEmpty() || !list->selectedItems().isEmpty()) digits += QString::number(list->shownDigit());
  return digits;
}

}  // namespace

// The panel hands itself to operation_ as the board it works on, so operation_ may call the
// setters at the end of this file.
frmCtl::frmCtl(Form1 &board, Settings &settings, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      board_(board),
      settings_(settings),
      operation_(route_, settings, *this) {
  BoardAccessibility::installFactory();
  setObjectName(QStringLiteral("frmCtl"));
  setWindowTitle(QStringLiteral("集中操作盤"));
  setFixedSize(twipsSize(5295, 2595));
  setFont(systemFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  setBackground(this, 0x000000);

  // The controls are built before connectHandlers, which dereferences them. A control added to one
  // of these steps must exist before the steps that connect, name or order it.
  buildEntryPanels();
  buildRouteButtons();
  buildAnnouncementGroup();
  buildBacklight();
  buildScrollFrame();
  buildBottomButtons();
  connectHandlers();
  nameControls();
  setReadingOrder();
  addPanelKeys();
  bindCommands();

  // The hooks get harmless defaults because calling an empty std::function throws. Their owner may
  // replace them; endProgram_ by default ends the event loop with exit code 0.
  runOptionsDialog_ = [] {};
  saveSettings_ = [] {};
  endProgram_ = [] { QCoreApplication::exit(0); };
  speechEngineFactory_ = [] { return std::unique_ptr<SpeechEngine>(EspeakSpeechEngine::create()); };
  // The board's own handlers share this panel's turns, so a handler of one window does not run
  // inside a handler of the other.
  board_.setTurnRunner([this](std::function<void()> handler) { runInTurn(std::move(handler)); });
}

// The runner given to the board captures this, and the board is held by reference and not owned
// here. It is taken back so that the board cannot call into a destroyed panel.
frmCtl::~frmCtl() { board_.setTurnRunner({}); }

// Index 0 is the panel with the digit lists, 1 the one with the keypad; i must be one of the two.
QFrame *frmCtl::Frame1(int i) const { return frame1_[size_t(i)]; }

// Both panels get the same rectangle, so they cover each other, and Frame1_DblClick swaps them by
// showing one and hiding the other.
void frmCtl::buildEntryPanels() {
  for (int i = 0; i < 2; ++i) {
    frame1_[size_t(i)] = new EntryPanelFrame(this);
    frame1_[size_t(i)]->setObjectName(QStringLiteral("Frame1_%1").arg(i));
    place(frame1_[size_t(i)], 30, -60, 1995, 2625);
    setBackground(frame1_[size_t(i)], 0x000000);
  }
  // The keypad panel is built first so that the list panel stands in front;
  // the panel behind is hidden, so that no key reaches its controls.
  buildKeypadPanel(frame1_[1]);
  buildListPanel(frame1_[0]);
  frame1_[0]->raise();
  frame1_[1]->hide();
}

// The lists are stored from left to right, and shownDigits reads them in that order, so index 0 is
// the most significant digit.
void frmCtl::buildListPanel(QFrame *panel) {
  QLabel *title = makeLabel(panel, QStringLiteral("系統設定"), 225, 255, 1530, 375, 0xFFFFFF);
  title->setObjectName(QStringLiteral("Label5"));
  title->setFont(systemFont(QStringLiteral("ＭＳ Ｐゴシック"), 14.25));
  title->setAlignment(Qt::AlignCenter);
  makeLabel(panel, QStringLiteral("系　統"), 240, 705, 705, 240, 0xFFFFFF)->setAlignment(Qt::AlignCenter);
  makeLabel(panel, QStringLiteral("区間"), 1425, 705, 360, 240, 0xFFFFFF);

  // Each list is 465 wide but the next starts 195 further right and, being created later, lies
  // over it. So 195 of each of the first four stays in view.
  const int routeLefts[5] = {90, 285, 480, 675, 870};
  for (int i = 0; i < 5; ++i) {
    list2_[size_t(i)] = makeDigitList(panel, routeLefts[i], 915, 465, 315);
    list2_[size_t(i)]->setObjectName(QStringLiteral("List2_%1").arg(i));
  }
  // Created after the five route lists, the divider covers them from 1065 to 1230. That cuts the
  // fifth list, which starts at 870, to the same visible 195 as the others. The first section list
  // begins where the divider ends.
  QWidget *divider = new QWidget(panel);
  divider->setObjectName(QStringLiteral("Picture1"));
  place(divider, 1065, 825, 165, 465);
  setBackground(divider, 0x000000);
  const int sectionLefts[3] = {1230, 1470, 1710};
  for (int i = 0; i < 3; ++i) {
    list3_[size_t(i)] = makeDigitList(panel, sectionLefts[i], 915, 225, 315);
    list3_[size_t(i)]->setObjectName(QStringLiteral("List3_%1").arg(i));
  }
  command1_[0] = makeButton(panel, QStringLiteral("リセット"), 105, 1455, 1845, 315);
  command1_[0]->setObjectName(QStringLiteral("Command1_0"));
}

// Label2 holds the typed route at index 0, a fixed "-" at 1 and the typed section at 2.
// Command1_Click and typedRouteText read the texts straight from these labels.
void frmCtl::buildKeypadPanel(QFrame *panel) {
  QLabel *border = makeLabel(panel, QString(), 255, 165, 1545, 330, 0xFFFFFF);
  border->setObjectName(QStringLiteral("Label9"));
  border->setFrameShape(QFrame::Box);
  border->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #c0c0c0; background: transparent; }"));

  const QFont displayFont = systemFont(QStringLiteral("ＭＳ ゴシック"), 14.25);
  const int displayPlaces[3][4] = {{225, 180, 810, 315}, {1125, 180, 150, 150}, {1290, 180, 465, 270}};
  for (int i = 0; i < 3; ++i) {
    const int *p = displayPlaces[i];
    if (i == 1) {
      label2_[size_t(i)] = makeLabel(panel, QStringLiteral("-"), p[0], p[1], p[2], p[3], 0x0080FF);
    } else {
      label2_[size_t(i)] = new KeypadDisplay(panel);
      place(label2_[size_t(i)], p[0], p[1], p[2], p[3]);
      setTextColor(label2_[size_t(i)], 0x0080FF);
    }
    label2_[size_t(i)]->setObjectName(QStringLiteral("Label2_%1").arg(i));
    label2_[size_t(i)]->setFont(displayFont);
    label2_[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }

  const int lefts[3] = {330, 810, 1290};
  const int rowTops[4] = {570, 975, 1395, 1815};
  // Keys by row, top to bottom: 7 8 9 / 4 5 6 / 1 2 3 / 0 系統 区間.
  const int layout[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, 10, 11}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      // The index is the key's position in commandButton1_ and also what CommandButton1_Click
      // receives: 0 to 9 are the digits themselves, 10 starts a route and 11 a section.
      const int index = layout[r][c];
      const bool digit = index <= 9;
      const QString caption = digit ? QString::number(index)
                                    : (index == 10 ? QStringLiteral("系統") : QStringLiteral("区間"));
      QPushButton *key = makeFlatButton(panel, caption, lefts[c], rowTops[r], 450, index == 0 ? 405 : 390,
                                        digit ? 0xE0E0E0 : 0x00FFFF);
      key->setFont(digit ? systemFont(QStringLiteral("ＭＳ Ｐゴシック"), 15.75, true)
                         : systemFont(QStringLiteral("ＭＳ Ｐゴシック"), 8.25));
      key->setObjectName(QStringLiteral("CommandButton1_%1").arg(index));
      commandButton1_[size_t(index)] = key;
    }
  }
  command1_[1] = makeButton(panel, QStringLiteral("リセット"), 330, 2250, 1380, 315);
  command1_[1]->setObjectName(QStringLiteral("Command1_1"));
}

// These three buttons start disabled, since there is no stop to step to or clear before a route is
// set; enableStopControls turns them on.
void frmCtl::buildRouteButtons() {
  check1_ = makeButton(this, QStringLiteral("表示消去"), 2130, 75, 1275, 375);
  check1_->setObjectName(QStringLiteral("Check1"));
  check1_->setCheckable(true);
  check1_->setEnabled(false);

  command2_[0] = makeFlatButton(this, QStringLiteral("データ戻し"), 2070, 495, 645, 750, 0x00FFFF);
  command2_[1] = makeFlatButton(this, QStringLiteral("データ送り"), 2730, 495, 690, 750, 0x00FFFF);
  for (int i = 0; i < 2; ++i) {
    command2_[size_t(i)]->setObjectName(QStringLiteral("Command2_%1").arg(i));
    command2_[size_t(i)]->setEnabled(false);
  }
}

void frmCtl::buildAnnouncementGroup() {
  grpMTape_ = makeGroup(this, QStringLiteral("音合使用不可"), 2085, 1260, 1290, 1275, 0x969696, 0x00FFFF);
  grpMTape_->setObjectName(QStringLiteral("grpM_Tape"));
  grpMTape_->setEnabled(false);
  cmdTapeBack_ = makeFlatButton(grpMTape_, QStringLiteral("戻し"), 75, 225, 585, 690, 0x00C000);
  cmdTapeNext_ = makeFlatButton(grpMTape_, QStringLiteral("送り"), 660, 225, 570, 690, 0x00C000);
  cmdTapeStop_ = makeButton(grpMTape_, QStringLiteral("■"), 75, 930, 585, 300);
  cmdTapeSet_ = makeButton(grpMTape_, QStringLiteral("調整"), 660, 930, 570, 300);
  cmdTapeBack_->setObjectName(QStringLiteral("cmdTapeBack"));
  cmdTapeNext_->setObjectName(QStringLiteral("cmdTapeNext"));
  cmdTapeStop_->setObjectName(QStringLiteral("cmdTapeStop"));
  cmdTapeSet_->setObjectName(QStringLiteral("cmdTapeSet"));
  // The buttons are disabled one by one as well as through their group. Qt keeps a child that was
  // disabled itself disabled when its parent is enabled, so enabling the group alone does not
  // bring them to life.
  for (QPushButton *b : {cmdTapeBack_, cmdTapeNext_, cmdTapeStop_, cmdTapeSet_}) b->setEnabled(false);
  // The group is given its controls here, so they must have been made above. Its callback leads to
  // Command2_Click, so a stop step it asks for takes the same path as the two route buttons.
  tapeGroup_ = std::make_unique<TapeGroup>(
      this, TapeGroup::Controls{grpMTape_, cmdTapeBack_, cmdTapeNext_, cmdTapeStop_, cmdTapeSet_}, settings_,
      [this](int index) { Command2_Click(index); });
  tapeGroup_->setTurnRunner([this](std::function<void()> handler) { runInTurn(std::move(handler)); });
}

void frmCtl::buildBacklight() {
  frame2_ = makeGroup(this, QStringLiteral("バックライト"), 3465, 60, 1695, 720, 0x000000, 0xFFFFFF);
  frame2_->setObjectName(QStringLiteral("Frame2"));
  option4Group_ = new QButtonGroup(this);
  option4Group_->setExclusive(true);
  const QString captions[3] = {QStringLiteral("OFF"), QStringLiteral("ON1"), QStringLiteral("ON2")};
  const OleColor textColors[3] = {0x000000, 0x0000FF, 0xFF0000};
  const int lefts[3] = {75, 615, 1140};
  for (int i = 0; i < 3; ++i) {
    QPushButton *b = makeButton(frame2_, captions[i], lefts[i], 330, 510, 330);
    b->setObjectName(QStringLiteral("Option4_%1").arg(i));
    b->setCheckable(true);
    setTextColor(b, textColors[i]);
    option4Group_->addButton(b, i);
    option4_[size_t(i)] = b;
  }
  // setChecked does not emit clicked, so OFF is marked as the starting state without running
  // Option4_Click.
  option4_[0]->setChecked(true);
}

void frmCtl::buildScrollFrame() {
  frame6_ = new QFrame(this);
  frame6_->setObjectName(QStringLiteral("Frame6"));
  place(frame6_, 3450, 780, 1725, 1410);
  setBackground(frame6_, 0x000000);

  makeLabel(frame6_, QStringLiteral("ｽｸﾛｰﾙ速度"), 60, 150, 975, 210, 0xFFFFFF)->setAlignment(Qt::AlignCenter);
  makeLabel(frame6_, QStringLiteral("ｽｸﾛｰﾙ間隔"), 60, 645, 960, 210, 0xFFFFFF)->setAlignment(Qt::AlignCenter);
  const int valueTops[2] = {135, 615};
  // These texts repeat the sliders' starting values, 1 and 0; from startUp on, HScroll1_Change
  // writes the labels from the sliders.
  const QString startValues[2] = {QStringLiteral("1"), QStringLiteral("0")};
  for (int i = 0; i < 2; ++i) {
    QLabel *value = makeLabel(frame6_, startValues[i], 1050, valueTops[i], 570, 240, 0x80C0FF);
    value->setObjectName(QStringLiteral("Label1_%1").arg(i));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setStyleSheet(QStringLiteral("QLabel { color: #ffc080; background: black; border: 1px solid #808080; }"));
    label1_[size_t(i)] = value;
  }
  // Both sliders run from their largest value at the left end to their
  // smallest at the right end.
  hScroll1_[0] = makeSlider(frame6_, 1, 2000, 1, 120, 405, 1440, 180);
  // The interval may be 0, while the speed above starts at 1. SetCtrlDataInfo checks stored values
  // against these same limits, so changing them also changes which settings records are accepted.
  hScroll1_[1] = makeSlider(frame6_, 0, 3000, 0, 135, 900, 1410, 180);
  hScroll1_[0]->setObjectName(QStringLiteral("HScroll1_0"));
  hScroll1_[1]->setObjectName(QStringLiteral("HScroll1_1"));

  check2_ = new QCheckBox(QStringLiteral("深夜料金"), frame6_);
  check2_->setObjectName(QStringLiteral("Check2"));
  place(check2_, 105, 1125, 1515, 270);
  check2_->setStyleSheet(QStringLiteral("QCheckBox { color: #ffffc0; background: #000080; padding-left: 2px; }"));
  // The box in the panel's colours, so that it is seen unchecked too.
  auto *check2Style = new PanelCheckBoxStyle(QColor(0x00, 0x00, 0x80), QColor(0xff, 0xff, 0xc0));
  // QWidget::setStyle does not take ownership of the style, so the check box is made its parent
  // and deletes it when it goes.
  check2Style->setParent(check2_);
  check2_->setStyle(check2Style);
  FocusMark::attach(check2_);
}

void frmCtl::buildBottomButtons() {
  command4_ = makeButton(this, QStringLiteral("設定..."), 3450, 2250, 840, 300);
  command4_->setObjectName(QStringLiteral("Command4"));
  command8_ = makeButton(this, QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), 4290, 2250, 870, 300);
  command8_->setObjectName(QStringLiteral("Command8"));
  check4_ = makeButton(this, QStringLiteral(">>"), 4935, 45, 330, 300);
  check4_->setObjectName(QStringLiteral("Check4"));
  check4_->setCheckable(true);
  check4_->setToolTip(QStringLiteral("整理券プレビューを開きます"));

  // From here on the controls lie right of 5295, the narrow window's width. The preview reaches
  // 5415 + 3300 = 8715, inside the 8910 that Check4_Click widens the window to.
  label4_ = makeLabel(this, QStringLiteral("整理券プレビュー"), 5370, 135, 1350, 225, 0xFFFFFF);
  label4_->setObjectName(QStringLiteral("Label4"));
  picSeirikenPrev_ = new TicketPreview(this);
  picSeirikenPrev_->setObjectName(QStringLiteral("picSeirikenPrev"));
  place(picSeirikenPrev_, 5415, 390, 3300, 1395);
  combo1_ = new QComboBox(this);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  place(combo1_, 5430, 2160, 3000, 300);
  // It lies beyond the right edge until ">>" opens the preview; the Tab key
  // must not land on a control that cannot be seen.
  combo1_->setFocusPolicy(Qt::NoFocus);
  mnuHide_ = new QMenu(this);
  mnuHide_->setObjectName(QStringLiteral("MnuHide"));
  mnuHide_->addAction(QStringLiteral("コピー(&C)"))->setObjectName(QStringLiteral("MnuHideCopy"));
  // The menu starts without entries, and contextMenuEvent offers it once something has been added.
  ownFeatures_ = new QMenu(this);
  ownFeatures_->setObjectName(QStringLiteral("ownFeatures"));
}

// Every handler runs in its turn (runInTurn), so none runs inside another.
void frmCtl::connectHandlers() {
  for (int i = 0; i < 2; ++i) {
    connect(command1_[size_t(i)], &QPushButton::clicked, this, [this, i] { runInTurn([this, i] { Command1_Click(i); }); });
    connect(command2_[size_t(i)], &QPushButton::clicked, this, [this, i] { runInTurn([this, i] { Command2_Click(i); }); });
    connect(frame1_[size_t(i)], &EntryPanelFrame::doubleClicked, this,
            [this, i] { runInTurn([this, i] { Frame1_DblClick(i); }); });
    connect(hScroll1_[size_t(i)], &ReversedScrollBar::valueChanged, this,
            [this, i] { runInTurn([this, i] { HScroll1_Change(i); }); });
  }
  // The keys' indices are captured by value, one for each connection, so each key brings its own
  // number to the shared handler.
  for (int i = 0; i < 12; ++i)
    connect(commandButton1_[size_t(i)], &QPushButton::clicked, this,
            [this, i] { runInTurn([this, i] { CommandButton1_Click(i); }); });
  for (DigitList *list : list2_)
    connect(list, &DigitList::digitChosen, this, [this] { runInTurn([this] { List2_Click(); }); });
  for (DigitList *list : list3_)
    connect(list, &DigitList::digitChosen, this, [this] { runInTurn([this] { List3_Click(); }); });
  for (int i = 0; i < 3; ++i)
    connect(option4_[size_t(i)], &QPushButton::clicked, this,
            [this, i] { runInTurn([this, i] { Option4_Click(std::int16_t(i)); }); });
  connect(check1_, &QPushButton::clicked, this, [this] { runInTurn([this] { Check1_Click(); }); });
  connect(command4_, &QPushButton::clicked, this, [this] { runInTurn([this] { Command4_Click(); }); });
  connect(command8_, &QPushButton::clicked, this, [this] { runInTurn([this] { Command8_Click(); }); });
  // Uses toggled and not clicked, so that the setChecked in SetCtrlDataInfo also widens or narrows
  // the window. It is not emitted when the state stays the same.
  connect(check4_, &QPushButton::toggled, this, [this] { runInTurn([this] { Check4_Click(); }); });
  // The preview's copy menu: a right-button press offers it, its entry copies.
  connect(picSeirikenPrev_, &TicketPreview::rightButtonPressed, mnuHide_, [this](QPoint at) { mnuHide_->popup(at); });
  // Takes the menu's first action, so the copy entry must stay the first one added to mnuHide_.
  connect(mnuHide_->actions().constFirst(), &QAction::triggered, picSeirikenPrev_, &TicketPreview::copyToClipboard);
}

void frmCtl::startUp() {
  board_.setWindowTitle(QStringLiteral("ミチシルベ盤 - 型番:") + executableBaseName());

  // Cleared first so that the list holds one region for each key, even if startUp is run again.
  keypadRegions_.clear();
  for (QPushButton *key : commandButton1_) {
    keypadRegions_.append(keypadKeyRegion());
    key->setMask(keypadRegions_.last());
    key->update();
  }

  // The stop-name line scrolls as the sliders say from the start, not only
  // after a slider has first been moved.
  HScroll1_Change(0);
  // Either call sends both values to the board, but each refreshes just the label of its own
  // slider, so both are made.
  HScroll1_Change(1);

  // The factory is used as it stands at this moment; a replacement for it must be set before
  // startUp is called.
  tapeGroup_->TapeInit(speechEngineFactory_);
}

void frmCtl::releaseKeypadRegions() {
  for (QPushButton *key : commandButton1_) key->clearMask();
  keypadRegions_.clear();
}

// The buttons form an exclusive group with one checked from the start, so when neither of the
// first two is checked the state is 2.
int frmCtl::backlightState() const {
  if (option4_[0]->isChecked()) return 0;
  if (option4_[1]->isChecked()) return 1;
  return 2;
}

void frmCtl::Option4_Click(std::int16_t state) { runBacklight(board_, settings_, state, this); }

// --- route entry -----------------------------------------------------------

// The panel in front is the one in use (EntryPanel names the one behind,
// and only after a double-click).
QString frmCtl::typedRouteText() const {
  // isVisibleTo asks whether the list panel itself has been hidden, not whether it is on screen,
  // so the right panel is read even while the whole window is hidden.
  return frame1_[0]->isVisibleTo(this) ? shownDigits(list2_) : label2_[0]->text();
}

void frmCtl::contextMenuEvent(QContextMenuEvent *event) {
  if (ownFeatures_->actions().isEmpty()) return;
  ownFeatures_->popup(event->globalPos());
  event->accept();
}

// Index 0 belongs to the list panel's button and 1 to the keypad's. The digits are read now, when
// the button is pressed, and not when a list or key is used.
void frmCtl::Command1_Click(int index) {
  QString routeText;
  QString sectionText;
  if (index == 0) {
    routeText = shownDigits(list2_);
    sectionText = shownDigits(list3_);
  } else {
    routeText = label2_[0]->text();
    sectionText = label2_[2]->text();
  }
  const RouteSettingResult result = operation_.RouteSetting(routeText, sectionText);
  // The box appears just when there is a message, but the status is passed on in either case, so
  // that a successful setting clears the one left by an earlier failure.
  if (!result.message.isEmpty())
    showMessage(result.message, QString(), MessageButtons::Ok, MessageIcon::None, this);
  showRouteStatus(result);
}

// The original message names no file. Our own status says which one was
// looked for, on standard error and in the tooltip of the route-entry
// panels, until the next route setting.
void frmCtl::showRouteStatus(const RouteSettingResult &result) {
  QString status;
  if (!result.missingFareFile.isEmpty()) {
    // The route shown is the file's name without its last suffix. The two-argument arg calls below
    // fill every %1 and %2 in one pass, so a percent sign in the path is not taken for a place
    // marker.
    const QString route = QFileInfo(result.missingFareFile).completeBaseName();
    const QString file = QDir::toNativeSeparators(QFileInfo(result.missingFareFile).absoluteFilePath());
    status = settings_.text(QStringLiteral("FareDataFolder")).isEmpty()
                 ? QStringLiteral(
                       "系統 %1 の運賃データがありません（運賃データのフォルダーが設定されていません）: %2 / "
                       "no fare data for route %1 (no fare data folder is set): %2")
                       .arg(route, file)
                 : QStringLiteral("系統 %1 の運賃データがありません: %2 / no fare data for route %1: %2")
                       .arg(route, file);
  } else {
    // A damaged file: which one, and where it ended.
    status = result.detail;
  }
  if (!status.isEmpty()) std::fputs((QStringLiteral("dez4: ") + status + u'\n').toLocal8Bit().constData(), stderr);
  // An empty status removes the tooltip. Both panels get it, so it is still there after they are
  // swapped.
  for (EntryPanelFrame *frame : frame1_) frame->setToolTip(status);
}

// The cast holds for indices 0 and 2 alone; index 1 is the plain "-" label.
KeypadDisplay *frmCtl::keypadDisplay(int i) const { return static_cast<KeypadDisplay *>(label2_[size_t(i)]); }

// Sets a route as if it had been typed: the digits are put on the keypad's displays, then the same
// strings go to RouteSetting. No message box is shown here; the caller gets the result and decides
// what to do with its message.
RouteSettingResult frmCtl::keypadRouteSetting(const QString &route, const QString &section) {
  keypadDisplay(0)->setDigits(route);
  keypadDisplay(2)->setDigits(section);
  tellKeypad();
  const RouteSettingResult result = operation_.RouteSetting(route, section);
  showRouteStatus(result);
  return result;
}

void frmCtl::CommandButton1_Click(int index) {
  mdlSndAPI::Play(settings_.text(QStringLiteral("ResetSound")), QStringLiteral("S1"), 0, 0);
  if (index <= 9) {
    // keypadTarget_ is -1 while the route is being typed and 0 for the section. The limits, 5 and
    // 3 digits, match the number of route and section lists on the other panel.
    KeypadDisplay *display = keypadDisplay(keypadTarget_ == -1 ? 0 : 2);
    const int limit = keypadTarget_ == -1 ? 5 : 3;
    // A digit beyond the limit is dropped, though its key sound has been played: with "12345" as
    // the route, pressing 6 leaves "12345".
    if (display->text().size() >= limit) return;
    display->setDigits(display->text() + QString::number(index));
  } else if (index == 10) {
    // Choosing a field also empties it, so the digits that follow start a new number and are not
    // appended to the old one.
    keypadTarget_ = -1;
    keypadDisplay(0)->setDigits(QString());
  } else {
    keypadTarget_ = 0;
    keypadDisplay(2)->setDigits(QString());
  }
  tellKeypad();
}

// Choosing a digit just plays a sound; no route is set until Command1_Click reads the lists.
void frmCtl::List2_Click() {
  mdlSndAPI::Play(settings_.text(QStringLiteral("ResetSound")), QStringLiteral("S1"), 0, 0);
}

void frmCtl::List3_Click() {
  mdlSndAPI::Play(settings_.text(QStringLiteral("RouteSetSound")), QStringLiteral("S1"), 0, 0);
}

// The double-clicked panel goes behind and is hidden; the keyboard focus
// moves to the panel now in front, whose first control takes it.
void frmCtl::Frame1_DblClick(int index) {
  // This records the panel that goes behind: 0 means the lists are hidden and the keypad is in
  // use. The same number is saved by GetCtrlDataInfo and given back to this method by
  // SetCtrlDataInfo.
  entryPanel_ = qint16(index);
  EntryPanelFrame *behind = frame1_[size_t(index)];
  EntryPanelFrame *front = frame1_[size_t(1 - index)];
  front->show();
  front->raise();
  behind->lower();
  behind->hide();
  // The target must be on the panel just shown: key 7, at the keypad's top left, when the lists
  // went behind, or else the first route list.
  QWidget *first = index == 0 ? static_cast<QWidget *>(commandButton1_[7]) : list2_[0];
  first->setFocus(Qt::OtherFocusReason);
}

// --- stop advance and display clear ---------------------------------------

void frmCtl::showFailure(const FailureError &failure) {
  showMessage(failure.failure().description, QString(), MessageButtons::Ok, MessageIcon::None, this);
}

// A FailureError passes through to the caller here, while Command2_Click and Check1_Click catch
// theirs and show it.
void frmCtl::DispData(int row) { operation_.DispData(row); }

void frmCtl::Command2_Click(int index) {
  try {
    const int before = route_.CurrentStop;
    operation_.StepStop(index);
    // An advance is noted when the stop really changed: a forward step that leaves CurrentStop
    // where it was is not, nor is a step back. A failure in StepStop skips this line.
    if (index == 1 && route_.CurrentStop != before) commands_.noteStopAdvanced();
  } catch (const FailureError &failure) {
    showFailure(failure);
  }
}

// The click has already flipped the button, so isChecked gives the new state: checked clears the
// board and locks the controls, unchecked brings them back.
void frmCtl::Check1_Click() {
  if (check1_->isChecked()) {
    operation_.noteBoardChanged();
    setChimei(QString());
    for (int slot = 1; slot <= kSlots; ++slot) board_.Degit(slot)->ResetDegit(false);
    board_.Timer1()->stop();
    board_.TimeDegit(0)->setValue(DegitValue(QString()));
    board_.TimeDegit(1)->setValue(DegitValue(QString()));
    // check1_ is left out because it is the way back from the cleared state. The list's element
    // type is spelled out since the pointers are of different widget classes and could not be
    // deduced as one.
    for (QWidget *w : std::initializer_list<QWidget *>{frame1_[0], frame1_[1], command2_[0], command2_[1],
                                                       grpMTape_, frame6_})
      w->setEnabled(false);
    return;
  }
  for (QWidget *w : std::initializer_list<QWidget *>{frame1_[0], frame1_[1], command2_[0], command2_[1], frame6_})
    w->setEnabled(true);
  // The clock's timer was stopped on clearing. It runs again unless the clock digits themselves
  // have been hidden.
  if (!board_.TimeDegit(0)->isHidden()) board_.Timer1()->start();
  // The announcement group is not in the list above because it comes back just when TapeAvailable
  // reports -1.
  grpMTape_->setEnabled(tapeGroup_->tape().TapeAvailable() == -1);
  try {
    // The row shown is one past CurrentStop: with CurrentStop at 4, row 5 is drawn. This fills the
    // slots that clearing had emptied.
    operation_.DispData(route_.CurrentStop + 1);
  } catch (const FailureError &failure) {
    showFailure(failure);
  }
}

// --- sliders, options, version --------------------------------------------

void frmCtl::HScroll1_Change(int index) {
  // The label follows the slider named by index, while the two lines below send both sliders'
  // values each time. The speed ends at 2000, so it fits in 16 bits.
  label1_[size_t(index)]->setText(QString::number(hScroll1_[size_t(index)]->value()));
  board_.ChimeiCtl()->setSpeed(qint16(hScroll1_[0]->value()));
  board_.ChimeiCtl()->setScrollStartWait(hScroll1_[1]->value());
}

void frmCtl::Command4_Click() {
  // Both windows are disabled while the dialog hook runs, so that neither the board nor the panel
  // can be operated behind it.
  board_.setEnabled(false);
  setEnabled(false);
  runOptionsDialog_();
  board_.setEnabled(true);
  setEnabled(true);
  operation_.noteBoardChanged();
  // The line is emptied first and then given the name from row CurrentStop + 1 again, the row that
  // Check1_Click also displays.
  setChimei(QString());
  setChimei(route_.fareTable.row(route_.CurrentStop + 1).StopName);
}

void frmCtl::Command8_Click() {
  const ProgramVersion v = programVersion();
  const QString text = QStringLiteral("機種：") + executableBaseName() + QStringLiteral("\r\n") +
                       QStringLiteral("バージョン：%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision) +
                       QStringLiteral("  ServiceRelease 1") + QStringLiteral("\r\n") + QStringLiteral("\r\n") +
                       versionNote_;
  board_.setEnabled(false);
  Call_dlg110(this, 1, text, versionPicture_);
  board_.setEnabled(true);
}

// The preview switch widens the window to show the ticket preview at its
// right. The widths are the window's outer ones; its frame takes 90 twips.
// Where the widened window would pass the right edge of the screen's
// available area, it widens to the left instead, and narrows back to where
// it stood.
void frmCtl::Check4_Click() {
  const bool open = check4_->isChecked();
  // Width and right edge are taken before the resize below, since the overshoot is worked out from
  // where the narrow window stood.
  const int narrowWidth = width();
  const int narrowRight = frameGeometry().right();
  // Open gives 9000 - 90 = 8910 twips and closed 5385 - 90 = 5295, the width set in the
  // constructor.
  setFixedSize(twipsSize((open ? 9000 : 5385) - 90, 2595));
  if (open) {
    const int widenedBy = width() - narrowWidth;
    const QRect area = availableScreenArea(screen());
    // With the narrow right edge at 1900, a gain of 241 and the area ending at 1919, the overshoot
    // is 1900 + 241 - 1919 = 222, and the window moves 222 to the left. The cap at widenedBy
    // matters when the window already stood past the edge: its right side then stays put and is
    // not pulled in.
    const int overshoot = narrowRight + widenedBy - area.right();
    widenedLeftBy_ = area.isValid() && overshoot > 0 ? std::min(overshoot, widenedBy) : 0;
    if (widenedLeftBy_ > 0) placeFrameAt(*this, QPoint(x() - widenedLeftBy_, y()));
  } else if (widenedLeftBy_ > 0) {
    placeFrameAt(*this, QPoint(x() + widenedLeftBy_, y()));
    widenedLeftBy_ = 0;
  }
  combo1_->setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
  check4_->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
  check4_->setToolTip(open ? QStringLiteral("整理券プレビューを隠します") : QStringLiteral("整理券プレビューを開きます"));
}

// --- settings file record ---------------------------------------------------

void frmCtl::GetCtrlDataInfo(ControlPanelInfo &info) const {
  info.EntryPanel = entryPanel_;
  info.ScrollSpeed = hScroll1_[0]->value();
  info.ScrollInterval = hScroll1_[1]->value();
  info.LateNightFare = check2_->isChecked() ? 1 : 0;
  info.PreviewOpen = check4_->isChecked() ? 1 : 0;
  info.CtlLeft = pixelsToWholeTwips(pos().x());
  info.CtlTop = pixelsToWholeTwips(pos().y());
}

void frmCtl::SetCtrlDataInfo(const ControlPanelInfo &info) {
  // The frame's corner, as saved.
  placeFrameAt(*this, QPoint(twipsToPixels(info.CtlLeft), twipsToPixels(info.CtlTop)));
  const qint32 values[2] = {info.ScrollSpeed, info.ScrollInterval};
  for (int i = 0; i < 2; ++i) {
    ReversedScrollBar *slider = hScroll1_[size_t(i)];
    // Checked before setValue, because a Qt slider silently pulls a value outside its range to the
    // nearest limit. A stored speed of 0 or 2001 is refused here and not turned into 1 or 2000.
    if (values[i] < slider->minimum() || values[i] > slider->maximum())
      raiseFailure(FailureCode::InvalidPropertyValue);
    slider->setValue(int(values[i]));
    // Called directly because valueChanged is not emitted when the stored value equals the current
    // one.
    HScroll1_Change(i);
  }
  // The stored panel names one of the two entry panels, or the record is
  // damaged: it is refused before it is stored, so it is never written back.
  if (info.EntryPanel != 0 && info.EntryPanel != 1) raiseFailure(FailureCode::ControlArrayElementMissing);
  entryPanel_ = info.EntryPanel;
  // Opening the preview runs Check4_Click through toggled. The window has been given its saved
  // position by then, so the room to the screen's edge is measured from there.
  check4_->setChecked(info.PreviewOpen != 0);
  check2_->setChecked(info.LateNightFare != 0);
  Frame1_DblClick(entryPanel_);
}

// --- closing -----------------------------------------------------------------

// A close request is asked about in its turn, like a click: one that comes
// while a handler runs is asked after it, and then closes the window itself.
void frmCtl::closeEvent(QCloseEvent *event) {
  // closing_ is set once confirmClose has been answered with Yes, so the close() made from the
  // waiting turn below is let through without a second question.
  if (closing_) {
    event->accept();
    return;
  }
  if (commands_.handlerRunning()) {
    event->ignore();
    runInTurn([this] {
      if (!confirmClose()) return;
      close();
      endProgram_();
    });
    return;
  }
  bool confirmed = false;
  // No handler is running at this point, so the question has to be answered before runInTurn
  // returns: the lambda writes to a local variable by reference, and the result is read on the
  // next line.
  runInTurn([this, &confirmed] { confirmed = confirmClose(); });
  if (!confirmed) {
    event->ignore();
    return;
  }
  event->accept();
  endProgram_();
}

// Asks whether to quit and, on Yes, also does the shutdown work. Any other answer returns before
// anything is touched, so the program goes on as it was.
bool frmCtl::confirmClose() {
  const MessageAnswer answer = showMessage(QStringLiteral("ミチシルベを終了しますか？"),
                                           QStringLiteral("ミチシルベの終了確認"), MessageButtons::YesNo,
                                           MessageIcon::Question, this);
  if (answer != MessageAnswer::Yes) return false;
  setChimei(QString());
  releaseKeypadRegions();
  mdlSndAPI::CloseAll();
  tapeGroup_->tape().TapeRelease();
  // The settings are saved while the window and its controls still exist, so their position and
  // values can be read.
  saveSettings_();
  closing_ = true;
  return true;
}

// --- the board, as route operation sees it -------------------------------

void frmCtl::setSlotValue(int slot, const DegitValue &value) { board_.Degit(slot)->setValue(value); }
void frmCtl::resetSlot(int slot, bool lit) { board_.Degit(slot)->ResetDegit(lit); }
int frmCtl::tsugiwaMode() const { return board_.ChimeiCtl()->TsugiwaMode(); }
void frmCtl::setTsugiwaMode(int mode) { board_.ChimeiCtl()->setTsugiwaMode(qint16(mode)); }
void frmCtl::setChimei(const QString &name) {
  // The second name is set before the name it belongs to. An empty name clears it without asking
  // the hook, so no second name is left over on an empty line.
  if (secondNameFor_) board_.ChimeiCtl()->setSecondName(name.isEmpty() ? QString() : secondNameFor_(name));
  board_.ChimeiCtl()->SetChimei(name);
}
void frmCtl::clearTicketPreview() { picSeirikenPrev_->clear(); }

// The ticket is drawn onto the preview's surface outside a paint event, so update() is needed to
// bring the new picture to the screen.
void frmCtl::drawTicket(const TicketDrawRequest &r) {
  ZB4_DrawSeiriken(r.pluginPath, &picSeirikenPrev_->surface(), r.stopName, r.dateText, r.timeText, r.routeNo,
                   r.ticketNo, r.row, r.companyPosition);
  picSeirikenPrev_->update();
}

bool frmCtl::lateNightFare() const { return check2_->isChecked(); }
// Qt gives -1 while the combo box has no current entry, so the caller may receive that as well as
// a position from 0 up.
int frmCtl::ticketCompanyPosition() const { return combo1_->currentIndex(); }

void frmCtl::loadBroadcastData(const QString &folder, const QString &routeNumber) {
  // The hook may be unset, hence the test; when set, it hears of the folder before the
  // announcement data is loaded from it.
  if (broadcastFolderLoaded_) broadcastFolderLoaded_(folder);
  tapeGroup_->tape().TapeLoad(folder, routeNumber);
}

// Undoes the disabling done in buildRouteButtons; the announcement group is not touched here.
void frmCtl::enableStopControls() {
  command2_[0]->setEnabled(true);
  command2_[1]->setEnabled(true);
  check1_->setEnabled(true);
}

}  // namespace dez4
