#pragma once

// The options dialog (オプション). Its first page, the data folders, is here;
// the other pages join it as their settings reach the board.

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;

namespace dez4 {

class Settings;

class frmOption : public QDialog {
  Q_OBJECT

 public:
  explicit frmOption(Settings &settings, QWidget *parent = nullptr);

  QLineEdit *Text2(int i) const { return text2_[size_t(i)]; }
  QPushButton *Command3(int i) const { return command3_[size_t(i)]; }
  QPushButton *Command10(int i) const { return command10_[size_t(i)]; }
  QPushButton *Command4() const { return command4_; }

  // The folder dialog; the chosen folder or "" when cancelled.
  QString GetPathString();

 private:
  void Command3_Click(int i);
  void Command10_Click(int i);
  void Command4_Click();

  Settings &settings_;
  std::array<QLineEdit *, 2> text2_{};
  std::array<QPushButton *, 2> command3_{};
  std::array<QPushButton *, 2> command10_{};
  QPushButton *command4_ = nullptr;
};

}  // namespace dez4
