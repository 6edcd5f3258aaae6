#pragma once

// Binds the options dialog's controls to the live settings: a control shows
// its setting from the start, an edit by the operator goes into the settings
// at once, and a change of the setting from elsewhere (a settings file being
// read, another control) shows in the control. No control keeps a value of
// its own.

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dez4 {

class Settings;

class SettingBinder : public QObject {
  Q_OBJECT

 public:
  SettingBinder(Settings &settings, QObject *parent);

  void bindText(QLineEdit *edit, const QString &name);
  void bindLabel(QLabel *label, const QString &name);
  void bindCheck(QCheckBox *box, const QString &name);
  void bindOption(QRadioButton *button, const QString &name);
  // Fills the list with the setting's entries.
  void bindList(QComboBox *list, const QString &name);
  // The button's face shows the colour; choosing one is the dialog's affair.
  void bindColor(QPushButton *button, const QString &name);

  // Runs the reaction now and after every change of one of the settings.
  void follow(const QStringList &names, const std::function<void()> &reaction);

 private:
  void onChanged(const QString &name);
  void react(const QString &name, const std::function<void()> &reaction);

  Settings &settings_;
  QHash<QString, QList<std::function<void()>>> reactions_;
};

}  // namespace dez4
