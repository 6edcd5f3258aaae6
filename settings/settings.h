#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "platform/ole_color.h"
#include "settings/own_settings.h"
#include "settings/setting_definitions.h"

namespace dez4 {

// The live settings: every setting of the options dialog by its name, holding
// what the dialog shows. Other parts read a setting here at the moment they use
// it; the dialog binds its controls to this model through changed().
// A name that is not a setting, or a setting used as another kind, is a
// programming error: it goes to the misuse handler (the tests install one that
// fails the test), then reads as empty or 0 and ignores writes.
class Settings : public QObject {
  Q_OBJECT

 public:
  using Kind = SettingKind;

  // Every setting at its start-up value; TicketFixedDate is today's date.
  explicit Settings(QObject *parent = nullptr);

  // Receives every misuse: what is wrong ("no setting", "not a text
  // setting" ...) and the name. An empty handler writes it to standard error.
  using MisuseHandler = std::function<void(const QString &problem, const QString &name)>;
  static void setMisuseHandler(MisuseHandler handler);

  QStringList names() const { return names_; }
  bool contains(const QString &name) const { return entries_.contains(name); }
  Kind kind(const QString &name) const;
  // The dialog control that shows the setting, as "Option3(7)".
  QString control(const QString &name) const;
  // The option group a button belongs to (empty for other kinds), and its members.
  QString group(const QString &name) const;
  QStringList groupMembers(const QString &name) const;
  // A list's entries in list order; empty for other kinds.
  QStringList listEntries(const QString &name) const;

  // Text boxes and the label.
  QString text(const QString &name) const;
  void setText(const QString &name, const QString &text);

  // Check 0/1, option -1/0, list position (-1 none), colour as its 32-bit value.
  int value(const QString &name) const;
  // As the control takes the stored value: a check box takes 0 or 1, an option
  // button is selected by any value but 0, a list as setListIndex. A value the
  // control does not take is an invalid-property-value failure (380).
  void setValue(const QString &name, int value);

  bool isChecked(const QString &name) const;
  void setChecked(const QString &name, bool checked);

  bool isSelected(const QString &name) const;
  // Selecting a button clears the others of its group; clearing one clears only
  // itself, so a group can end with none selected.
  void setSelected(const QString &name, bool selected);

  int listIndex(const QString &name) const;
  // -1 (nothing selected) or a position the list has; any other position is an
  // invalid-property-value failure (380) and leaves the setting unchanged.
  void setListIndex(const QString &name, int index);

  OleColor color(const QString &name) const;
  void setColor(const QString &name, OleColor color);

  // The colour dialog's 17 custom colours, handed to it at every colour
  // choice; the dialog may change them. All 0 until a settings file is read.
  std::array<OleColor, 17> &customColors() { return customColors_; }
  const std::array<OleColor, 17> &customColors() const { return customColors_; }

  // The settings of our own features (own_settings.h), kept in the settings
  // file's block of our own.
  OwnSettings &own() { return own_; }
  const OwnSettings &own() const { return own_; }

 signals:
  void changed(const QString &name);

 private:
  struct Entry {
    Kind kind = Kind::Text;
    QString control;
    QString group;
    SettingList list = SettingList::None;
    QString text;
    int value = 0;
  };

  const Entry *find(const QString &name, Kind expected) const;
  const Entry *find(const QString &name) const;
  void store(const QString &name, int value);

  QStringList names_;
  QHash<QString, Entry> entries_;
  QHash<QString, QStringList> groups_;
  std::array<OleColor, 17> customColors_{};
  OwnSettings own_;
};

}  // namespace dez4
