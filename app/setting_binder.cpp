/*
 * Keeps a list of reactions per setting name and runs them when Settings reports that name as
 * changed. Each bind method registers a reaction that copies the setting into a control, and the
 * editable ones also connect the control's user signal to write the setting. Reactions hold plain
 * pointers and are never removed, so bound controls must live as long as the binder can still
 * receive changes.
 */
#include "app/setting_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/option_layout.h"
#include "settings/settings.h"

namespace dez4 {

SettingBinder::SettingBinder(Settings &settings, QObject *parent) : QObject(parent), settings_(settings) {
  connect(&settings_, &Settings::changed, this, &SettingBinder::onChanged);
}

void SettingBinder::onChanged(const QString &name) {
  const auto it = reactions_.constFind(name);
  if (it == reactions_.constEnd()) return;
  // A reaction may change another setting; work on a copy of the list.
  const QList<std::function<void()>> reactions = it.value();
  for (const auto &reaction : reactions) reaction();
}

// The immediate call gives a newly bound control its first value, without waiting for a change.
void SettingBinder::react(const QString &name, const std::function<void()> &reaction) {
  reactions_[name].append(reaction);
  reaction();
}

// The reaction is listed under each name but runs just once here, however many names there are.
void SettingBinder::follow(const QStringList &names, const std::function<void()> &reaction) {
  for (const QString &name : names) reactions_[name].append(reaction);
  reaction();
}

void SettingBinder::bindText(QLineEdit *edit, const QString &name) {
  react(name, [this, edit, name] {
    // An edit comes back as a change of the same setting. Skipping equal text avoids setText,
    // which would move the cursor to the end while the operator types in the middle.
    if (edit->text() != settings_.text(name)) edit->setText(settings_.text(name));
  });
  connect(edit, &QLineEdit::textEdited, this,
          [this, name](const QString &text) { settings_.setText(name, text); });
}

void SettingBinder::bindLabel(QLabel *label, const QString &name) {
  react(name, [this, label, name] { label->setText(settings_.text(name)); });
}

void SettingBinder::bindCheck(QCheckBox *box, const QString &name) {
  react(name, [this, box, name] { box->setChecked(settings_.isChecked(name)); });
  connect(box, &QCheckBox::clicked, this,
          [this, name](bool checked) { settings_.setChecked(name, checked); });
}

void SettingBinder::bindOption(QRadioButton *button, const QString &name) {
  react(name, [this, button, name] { button->setChecked(settings_.isSelected(name)); });
  // A click selects the button; clicking a selected one leaves it selected.
  connect(button, &QRadioButton::clicked, this, [this, button, name] {
    settings_.setSelected(name, true);
    button->setChecked(settings_.isSelected(name));
  });
}

void SettingBinder::bindList(QComboBox *list, const QString &name) {
  // The entries must be there before react runs, since an index cannot be selected in an empty
  // list.
  list->addItems(settings_.listEntries(name));
  react(name, [this, list, name] {
    if (list->currentIndex() != settings_.listIndex(name)) list->setCurrentIndex(settings_.listIndex(name));
  });
  connect(list, &QComboBox::activated, this,
          [this, name](int index) { settings_.setListIndex(name, index); });
}

// One-way: no click is connected here.
void SettingBinder::bindColor(QPushButton *button, const QString &name) {
  react(name, [this, button, name] { option_layout::showButtonColor(button, settings_.color(name)); });
}

}  // namespace dez4
