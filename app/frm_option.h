#pragma once

// The options dialog (オプション): six pages of settings stacked at the right,
// chosen by the six page buttons at the left, and "OK", which applies the
// settings to the board and hides the dialog. It is created hidden at the
// start of the program and lives until its end. Every control is bound to the
// live settings (SettingBinder): what a control shows is the setting, and an
// edit is in the settings at once. The board changes only at OK (SetProp).
// Each page is built in a file of its own (frm_option_*_page.cpp).

#include <QDialog>
#include <QHash>
#include <array>
#include <memory>

#include "platform/ole_color.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace dez4 {

class BoardLooksHost;
class M_Degit;
class SettingBinder;
class Settings;
class TicketPageWindow;
class TicketPluginPage;
class TicketPreview;

class frmOption : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPageCount = 6;

  // Builds the dialog hidden and runs its start-up.
  explicit frmOption(Settings &settings, QWidget *parent = nullptr);
  ~frmOption() override;

  // What SetProp works on: the board and the control panel's backlight.
  void setBoardLooks(BoardLooksHost *looks) { boardLooks_ = looks; }

  // Applies the settings to the board. Does nothing before setBoardLooks.
  void SetProp();
  // Fills Combo2 with the twelve ticket-number styles and selects the first.
  void AddComboItem();
  // The folder dialog; the chosen folder or "" when cancelled.
  QString GetPathString();
  // The colour dialog for a colour button; a chosen colour becomes its setting.
  void GetBtnColor(QPushButton *button);

  // Takes a ticket plug-in: its properties, notes, preview size and company
  // names. 0 when the path is empty or not a plug-in (nothing changes), 2
  // when taken. Run by the plug-in choice and by loading the settings.
  int SetPlgin(const QString &path);
  // The control panel's company list and preview picture that SetPlgin fills.
  void setTicketPreview(QComboBox *companyList, TicketPreview *preview);

  // The page in front.
  int currentPage() const { return currentPage_; }

  // --- controls by the system's names ---
  QPushButton *Option1(int i) const { return option1_[size_t(i)]; }
  QGroupBox *Frame1(int i) const { return frame1_[size_t(i)]; }
  QPushButton *Command4() const { return command4_; }

  // Page 0: the data folders.
  QLabel *Label3(int i) const { return label3_[size_t(i)]; }
  QLineEdit *Text2(int i) const { return text2_[size_t(i)]; }
  QPushButton *Command3(int i) const { return command3_[size_t(i)]; }
  QPushButton *Command10(int i) const { return command10_[size_t(i)]; }

  // Page 1: panel pictures and ticket-number labels.
  QCheckBox *Check1() const { return check1_; }
  QGroupBox *Frame3() const { return frame3_; }
  QLabel *Label15() const { return label15_; }
  QLabel *Label4(int i) const { return label4_[size_t(i)]; }  // 1..5
  QPushButton *Command5(int i) const { return command5_[size_t(i)]; }
  QComboBox *Combo2() const { return combo2_; }
  QCheckBox *Check2() const { return check2_; }
  QGroupBox *Frame4() const { return frame4_; }
  QRadioButton *Option3(int i) const { return option3_[size_t(i)]; }
  QGroupBox *Frame6(int i) const { return frame6_[size_t(i)]; }
  QLineEdit *txtSelectPanel(int i) const { return txtSelectPanel_[size_t(i)]; }
  QPushButton *Command6(int i) const { return command6_[size_t(i)]; }
  QLabel *Label12() const { return label12_; }
  QLabel *Label5(int i) const { return label5_[size_t(i)]; }  // 1

  // Page 2: digit colours and information digits.
  QGroupBox *Frame5(int i) const { return frame5_[size_t(i)]; }
  QLabel *Label6(int i) const { return label6_[size_t(i)]; }
  QPushButton *Command8(int i) const { return command8_[size_t(i)]; }
  M_Degit *M_Degit1() const { return mDegit1_; }
  QCheckBox *Check3(int i) const { return check3_[size_t(i)]; }
  QComboBox *Combo4(int i) const { return combo4_[size_t(i)]; }
  QLabel *Label7() const { return label7_; }

  // Page 3: the stop-name line.
  QGroupBox *Frame11() const { return frame11_; }
  QLabel *Label8(int i) const { return label8_[size_t(i)]; }
  QPushButton *Command9(int i) const { return command9_[size_t(i)]; }
  QLabel *Label9() const { return label9_; }
  QComboBox *Combo3() const { return combo3_; }
  QCheckBox *Check4() const { return check4_; }
  QGroupBox *Frame12() const { return frame12_; }
  QLabel *Label17() const { return label17_; }
  QComboBox *Combo6() const { return combo6_; }
  QLabel *Label16() const { return label16_; }
  QComboBox *Combo5() const { return combo5_; }
  QCheckBox *Check5() const { return check5_; }

  // Page 4: sounds. txtSelectSound(2), cmdSelectSound(2), Label1(6) and
  // Label1(8) do not exist (null).
  QLabel *Label1(int i) const { return label1_[size_t(i)]; }
  QLineEdit *txtSelectSound(int i) const { return txtSelectSound_[size_t(i)]; }
  QPushButton *cmdSelectSound(int i) const { return cmdSelectSound_[size_t(i)]; }
  QComboBox *Combo1() const { return combo1_; }
  QPushButton *Option5(int i) const { return option5_[size_t(i)]; }
  QGroupBox *Frame2(int i) const { return frame2_[size_t(i)]; }
  QGroupBox *Frame8() const { return frame8_; }
  QRadioButton *Option6(int i) const { return option6_[size_t(i)]; }
  QRadioButton *Option2(int i) const { return option2_[size_t(i)]; }
  QGroupBox *Frame9() const { return frame9_; }
  QRadioButton *Option7(int i) const { return option7_[size_t(i)]; }
  int currentSoundPage() const { return currentSoundPage_; }

  // Page 5: the ticket preview.
  QCheckBox *chkUseSeiriPrev() const { return chkUseSeiriPrev_; }
  QGroupBox *Frame10() const { return frame10_; }
  QLabel *Label2() const { return label2_; }
  QLineEdit *txtSeiriPlgDir() const { return txtSeiriPlgDir_; }
  QPushButton *Command1() const { return command1_; }
  QPushButton *Command11() const { return command11_; }
  QLabel *Label11() const { return label11_; }
  QListWidget *List1() const { return list1_; }
  QLabel *Label13() const { return label13_; }
  QPlainTextEdit *txtPlginComment() const { return txtPlginComment_; }
  QGroupBox *Frame7() const { return frame7_; }
  QRadioButton *Option4(int i) const { return option4_[size_t(i)]; }
  QLabel *Label14() const { return label14_; }
  QLabel *Label10() const { return label10_; }
  QPushButton *Command7() const { return command7_; }

 public slots:
  // The dialog is left only through OK.
  void reject() override;

 private:
  void buildPageButtons();
  void buildFolderPage(QGroupBox *page);
  void buildPanelPage(QGroupBox *page);
  void buildDigitPage(QGroupBox *page);
  void buildStopNamePage(QGroupBox *page);
  void buildSoundPage(QGroupBox *page);
  void buildTicketPage(QGroupBox *page);
  void connectTicketPage();
  // Names for screen readers and the page keys (frm_option_accessible_names.cpp).
  void nameControls();
  void setReadingOrder();
  void addPageKeys();
  void followPanelRules();
  void followDigitRules();
  void startUp();

  void Option1_Click(int i);
  void Option5_Click(int i);
  void Command3_Click(int i);
  void Command10_Click(int i);
  void Command6_Click(int i);
  void cmdSelectSound_Click(int i);
  void Command4_Click();
  void showPreviewColors();
  // A colour button and the setting it shows.
  void bindColorButton(QPushButton *button, const QString &name);

  Settings &settings_;
  SettingBinder *binder_ = nullptr;
  BoardLooksHost *boardLooks_ = nullptr;
  QHash<QPushButton *, QString> colorSettings_;
  int currentPage_ = 0;
  int currentSoundPage_ = 1;

  QWidget *pageTabs_ = nullptr;
  std::array<QPushButton *, kPageCount> option1_{};
  QButtonGroup *option1Group_ = nullptr;
  std::array<QGroupBox *, kPageCount> frame1_{};
  QPushButton *command4_ = nullptr;

  std::array<QLabel *, 2> label3_{};
  std::array<QLineEdit *, 2> text2_{};
  std::array<QPushButton *, 2> command3_{};
  std::array<QPushButton *, 2> command10_{};

  QCheckBox *check1_ = nullptr;
  QGroupBox *frame3_ = nullptr;
  QLabel *label15_ = nullptr;
  std::array<QLabel *, 6> label4_{};
  std::array<QPushButton *, 3> command5_{};
  QComboBox *combo2_ = nullptr;
  QCheckBox *check2_ = nullptr;
  QGroupBox *frame4_ = nullptr;
  std::array<QRadioButton *, 8> option3_{};
  std::array<QGroupBox *, 3> frame6_{};
  std::array<QLineEdit *, 3> txtSelectPanel_{};
  std::array<QPushButton *, 3> command6_{};
  QLabel *label12_ = nullptr;
  std::array<QLabel *, 2> label5_{};

  std::array<QGroupBox *, 2> frame5_{};
  std::array<QLabel *, 4> label6_{};
  std::array<QPushButton *, 3> command8_{};
  M_Degit *mDegit1_ = nullptr;
  std::array<QCheckBox *, 5> check3_{};
  std::array<QComboBox *, 5> combo4_{};
  QLabel *label7_ = nullptr;

  QGroupBox *frame11_ = nullptr;
  std::array<QLabel *, 3> label8_{};
  std::array<QPushButton *, 3> command9_{};
  QLabel *label9_ = nullptr;
  QComboBox *combo3_ = nullptr;
  QCheckBox *check4_ = nullptr;
  QGroupBox *frame12_ = nullptr;
  QLabel *label17_ = nullptr;
  QComboBox *combo6_ = nullptr;
  QLabel *label16_ = nullptr;
  QComboBox *combo5_ = nullptr;
  QCheckBox *check5_ = nullptr;

  std::array<QLabel *, 12> label1_{};
  std::array<QLineEdit *, 11> txtSelectSound_{};
  std::array<QPushButton *, 11> cmdSelectSound_{};
  QComboBox *combo1_ = nullptr;
  std::array<QPushButton *, 2> option5_{};
  QButtonGroup *option5Group_ = nullptr;
  std::array<QGroupBox *, 2> frame2_{};
  QGroupBox *frame8_ = nullptr;
  std::array<QRadioButton *, 2> option6_{};
  std::array<QRadioButton *, 4> option2_{};
  QGroupBox *frame9_ = nullptr;
  std::array<QRadioButton *, 2> option7_{};

  QCheckBox *chkUseSeiriPrev_ = nullptr;
  QGroupBox *frame10_ = nullptr;
  QLabel *label2_ = nullptr;
  QLineEdit *txtSeiriPlgDir_ = nullptr;
  QPushButton *command1_ = nullptr;
  QPushButton *command11_ = nullptr;
  QLabel *label11_ = nullptr;
  QListWidget *list1_ = nullptr;
  QLabel *label13_ = nullptr;
  QPlainTextEdit *txtPlginComment_ = nullptr;
  QGroupBox *frame7_ = nullptr;
  std::array<QRadioButton *, 3> option4_{};
  QLabel *label14_ = nullptr;
  QLabel *label10_ = nullptr;
  QPushButton *command7_ = nullptr;
  std::unique_ptr<TicketPageWindow> ticketWindow_;
  std::unique_ptr<TicketPluginPage> ticketPage_;
};

}  // namespace dez4
