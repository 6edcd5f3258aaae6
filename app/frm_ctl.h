#pragma once

// The control panel (集中操作盤): the operator's window. It holds the two route
// entry panels, the stop buttons and the display-clear switch, the backlight
// buttons, the scroll sliders and the late-night switch, the announcement
// group, the options and version buttons, and the ticket preview folded away
// to the right. Closing it ends the program.

#include <QImage>
#include <QList>
#include <QRegion>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/digit_list.h"
#include "app/panel_feature_host.h"
#include "panel/panel_commands.h"
#include "platform/failure.h"
#include "route/route_operation.h"
#include "route/route_operation_host.h"
#include "route/route_state.h"
#include "settings/settings_file_records.h"
#include "sound/mdl_m_tape.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace dez4 {

class Form1;
class Settings;
class EntryPanelFrame;
class KeypadDisplay;
class TapeGroup;
class ReversedScrollBar;
class TicketPreview;

class frmCtl : public QWidget, public PanelFeatureHost, private RouteOperationHost {
  Q_OBJECT

 public:
  frmCtl(Form1 &board, Settings &settings, QWidget *parent = nullptr);
  ~frmCtl() override;

  // The window's start-up: the board's caption, the keypad shapes, speech.
  void startUp();

  // Brings the board to a row of the loaded route (1-based).
  void DispData(int row);

  void GetCtrlDataInfo(ControlPanelInfo &info) const;
  // Applies the record; a slider value outside its range is a FailureError.
  void SetCtrlDataInfo(const ControlPanelInfo &info);

  RouteState &routeState() { return route_; }
  const RouteState &routeState() const { return route_; }
  qint16 KeypadTarget() const { return keypadTarget_; }
  qint16 EntryPanel() const { return entryPanel_; }

  // Controls by the system's names, for the other windows and the tests.
  QFrame *Frame1(int i) const;
  DigitList *List2(int i) const { return list2_[size_t(i)]; }
  DigitList *List3(int i) const { return list3_[size_t(i)]; }
  QPushButton *Command1(int i) const { return command1_[size_t(i)]; }
  QPushButton *CommandButton1(int i) const { return commandButton1_[size_t(i)]; }
  QLabel *Label2(int i) const { return label2_[size_t(i)]; }
  QPushButton *Command2(int i) const { return command2_[size_t(i)]; }
  QPushButton *Check1() const { return check1_; }
  QGroupBox *grpM_Tape() const { return grpMTape_; }
  QPushButton *cmdTapeBack() const { return cmdTapeBack_; }
  QPushButton *cmdTapeNext() const { return cmdTapeNext_; }
  QPushButton *cmdTapeStop() const { return cmdTapeStop_; }
  QPushButton *cmdTapeSet() const { return cmdTapeSet_; }
  QGroupBox *Frame2() const { return frame2_; }
  QPushButton *Option4(int i) const { return option4_[size_t(i)]; }
  QFrame *Frame6() const { return frame6_; }
  QLabel *Label1(int i) const { return label1_[size_t(i)]; }
  ReversedScrollBar *HScroll1(int i) const { return hScroll1_[size_t(i)]; }
  QCheckBox *Check2() const { return check2_; }
  QPushButton *Command4() const { return command4_; }
  QPushButton *Command8() const { return command8_; }
  QPushButton *Check4() const { return check4_; }
  QLabel *Label4() const { return label4_; }
  TicketPreview *picSeirikenPrev() const { return picSeirikenPrev_; }
  QComboBox *Combo1() const { return combo1_; }
  QMenu *MnuHide() const { return mnuHide_; }
  // PanelFeatureHost
  QWidget &panelWindow() override { return *this; }
  QMenu *ownFeaturesMenu() const override { return ownFeatures_; }
  void setSecondNameSource(std::function<QString(const QString &)> source) override {
    secondNameFor_ = std::move(source);
  }
  void setBroadcastFolderListener(std::function<void(const QString &)> listener) override {
    broadcastFolderLoaded_ = std::move(listener);
  }
  QString typedRouteText() const override;
  const QList<QRegion> &KeypadRegions() const { return keypadRegions_; }

  // Shows the options dialog modally; replaceable so that tests answer it.
  void setOptionsDialogRunner(std::function<void()> runner) { runOptionsDialog_ = std::move(runner); }
  // Writes the settings file at exit; replaceable for tests.
  void setSettingsSaver(std::function<void()> saver) { saveSettings_ = std::move(saver); }
  // Ends the program after a confirmed close; replaceable for tests.
  void setProgramEnder(std::function<void()> ender) { endProgram_ = std::move(ender); }
  // Creates the speech engine at start-up (on a worker thread); replaceable
  // for tests. The default is the program's own engine.
  void setSpeechEngineFactory(mdlM_Tape::EngineFactory factory) { speechEngineFactory_ = std::move(factory); }
  TapeGroup &tapeGroup() override { return *tapeGroup_; }

  // The version text's note: the board's addresses when it is served to a
  // browser; its picture: the operator page's address as a QR code.
  void setVersionNote(const QString &lines) override { versionNote_ = lines; }
  void setVersionPicture(const QImage &picture) override { versionPicture_ = picture; }

  // The board window's background is the panel picture of the backlight state.
  int backlightState() const;
  // The backlight handler: the state's panel picture and label colour.
  void Option4_Click(std::int16_t state);

  // For the automatic ride: route setting as the keypad's リセット does it,
  // with the route and section shown on the keypad's displays, but handing
  // its message back instead of showing a box; and the stop buttons' handler.
  RouteSettingResult keypadRouteSetting(const QString &route, const QString &section);
  void stepStop(int index) { Command2_Click(index); }

  // Runs a handler of the panel in its turn (PanelCommands::runInTurn): a
  // dialog asked for while another handler runs opens afterwards.
  void runInTurn(std::function<void()> handler) { commands_.runInTurn(std::move(handler)); }

  // The operator's actions and the panel's state, for every caller outside
  // the panel; the buttons show and take them (frm_ctl_commands.cpp).
  PanelCommands &commands() override { return commands_; }
  // The button that stands for an action (nullptr for none).
  QAbstractButton *buttonFor(PanelAction action) const;

 protected:
  void closeEvent(QCloseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // RouteOperationHost
  void setSlotValue(int slot, const DegitValue &value) override;
  void resetSlot(int slot, bool lit) override;
  int tsugiwaMode() const override;
  void setTsugiwaMode(int mode) override;
  void setChimei(const QString &name) override;
  void clearTicketPreview() override;
  void drawTicket(const TicketDrawRequest &request) override;
  bool lateNightFare() const override;
  int ticketCompanyPosition() const override;
  void loadBroadcastData(const QString &folder, const QString &routeNumber) override;
  void enableStopControls() override;

  void buildEntryPanels();
  void buildListPanel(QFrame *panel);
  void buildKeypadPanel(QFrame *panel);
  void buildRouteButtons();
  void buildAnnouncementGroup();
  void buildBacklight();
  void buildScrollFrame();
  void buildBottomButtons();
  void connectHandlers();
  // Names for screen readers, the Tab order and the keys (frm_ctl_accessible_names.cpp).
  void nameControls();
  void setReadingOrder();
  void addPanelKeys();
  KeypadDisplay *keypadDisplay(int i) const;
  // Binds the commands to the buttons and keeps their state as the buttons
  // show it (frm_ctl_commands.cpp).
  void bindCommands();
  void tellKeypad();

  void Command1_Click(int index);
  void showRouteStatus(const RouteSettingResult &result);
  void CommandButton1_Click(int index);
  void List2_Click();
  void List3_Click();
  void Frame1_DblClick(int index);
  void Command2_Click(int index);
  void Check1_Click();
  void HScroll1_Change(int index);
  void Command4_Click();
  void Command8_Click();
  void Check4_Click();
  void releaseKeypadRegions();
  void showFailure(const FailureError &failure);
  // Asks whether to end; on Yes runs the exit order up to the settings file.
  bool confirmClose();

  Form1 &board_;
  Settings &settings_;
  RouteState route_;
  RouteOperation operation_;
  PanelCommands commands_;

  qint16 keypadTarget_ = 0;
  qint16 entryPanel_ = 0;

  std::array<EntryPanelFrame *, 2> frame1_{};
  std::array<DigitList *, 5> list2_{};
  std::array<DigitList *, 3> list3_{};
  std::array<QPushButton *, 2> command1_{};
  std::array<QPushButton *, 12> commandButton1_{};
  std::array<QLabel *, 3> label2_{};
  std::array<QPushButton *, 2> command2_{};
  QPushButton *check1_ = nullptr;
  QGroupBox *grpMTape_ = nullptr;
  QPushButton *cmdTapeBack_ = nullptr;
  QPushButton *cmdTapeNext_ = nullptr;
  QPushButton *cmdTapeStop_ = nullptr;
  QPushButton *cmdTapeSet_ = nullptr;
  QGroupBox *frame2_ = nullptr;
  std::array<QPushButton *, 3> option4_{};
  QButtonGroup *option4Group_ = nullptr;
  QFrame *frame6_ = nullptr;
  std::array<QLabel *, 2> label1_{};
  std::array<ReversedScrollBar *, 2> hScroll1_{};
  QCheckBox *check2_ = nullptr;
  QPushButton *command4_ = nullptr;
  QPushButton *command8_ = nullptr;
  QPushButton *check4_ = nullptr;
  QLabel *label4_ = nullptr;
  TicketPreview *picSeirikenPrev_ = nullptr;
  QComboBox *combo1_ = nullptr;
  QMenu *mnuHide_ = nullptr;
  QMenu *ownFeatures_ = nullptr;
  QList<QRegion> keypadRegions_;
  QString versionNote_;
  QImage versionPicture_;

  mdlM_Tape::EngineFactory speechEngineFactory_;
  std::function<void()> runOptionsDialog_;
  std::function<void()> saveSettings_;
  std::function<void()> endProgram_;
  bool closing_ = false;
  // How far ">>" moved the window left to keep its widened right edge on the
  // screen; "<<" moves it back by as much.
  int widenedLeftBy_ = 0;

  std::function<QString(const QString &)> secondNameFor_;
  std::function<void(const QString &)> broadcastFolderLoaded_;

  // Last, so that it goes first, while the controls it works on still exist.
  std::unique_ptr<TapeGroup> tapeGroup_;
};

}  // namespace dez4
