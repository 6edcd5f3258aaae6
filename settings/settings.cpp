/*
 * Keeps one Entry per setting definition in a hash keyed by name, filled once by the constructor
 * and never grown afterwards. Getters and setters look the name up through find(), which reports
 * an unknown name and returns null, so callers fall back to an empty or zero result. The numeric
 * setters check the kind first and then end in store(), which writes and emits changed() only when
 * the value differs; setText() follows the same rule on its own. The misuse handler is shared by
 * all Settings objects.
 */
#include "settings/settings.h"

#include <cstdio>

#include "platform/failure.h"
#include "platform/system_services.h"

namespace dez4 {

namespace {

// The function-local static is built on first use, so a handler can be installed before any
// Settings object exists.
Settings::MisuseHandler &misuseHandler() {
  static Settings::MisuseHandler handler;
  return handler;
}

// A wrong name or kind is a programming error, seen in every build: the
// tests' handler fails the test; without one it is written to standard error.
void reportMisuse(const QString &problem, const QString &name) {
  if (misuseHandler()) {
    misuseHandler()(problem, name);
    return;
  }
  std::fprintf(stderr, "Settings: %s %s\n", qPrintable(problem), qPrintable(name));
}

}  // namespace

void Settings::setMisuseHandler(MisuseHandler handler) { misuseHandler() = std::move(handler); }

// The date is read once here, so a program left running past midnight keeps the day it started on.
Settings::Settings(QObject *parent) : QObject(parent) {
  const QString today = currentDateTime().toString(QStringLiteral("yyyy/MM/dd"));
  for (const SettingDefinition &d : settingDefinitions()) {
    const QString name = QString::fromLatin1(d.name);
    Entry entry;
    entry.kind = d.kind;
    entry.control = QString::fromLatin1(d.control);
    entry.group = QString::fromLatin1(d.group);
    entry.list = d.list;
    entry.value = d.startValue;
    // The only label is the fixed ticket date, which starts as today.
    if (d.kind == Kind::Label) entry.text = today;
    names_.append(name);
    // Only named groups are recorded, so looking up an empty group name later gives an empty list.
    if (!entry.group.isEmpty()) groups_[entry.group].append(name);
    entries_.insert(name, entry);
  }
}

// The pointer refers into entries_ and stays good because no entry is added or removed after
// construction.
const Settings::Entry *Settings::find(const QString &name) const {
  const auto it = entries_.constFind(name);
  if (it == entries_.constEnd()) reportMisuse(QStringLiteral("no setting"), name);
  return it == entries_.constEnd() ? nullptr : &it.value();
}

// An unknown name is reported once, by the inner find(); a known name of another kind is reported
// here and also yields null.
const Settings::Entry *Settings::find(const QString &name, Kind expected) const {
  const Entry *entry = find(name);
  if (entry && entry->kind != expected) reportMisuse(QStringLiteral("wrong kind of setting"), name);
  return entry && entry->kind == expected ? entry : nullptr;
}

// An unknown name also gives Text, so the result alone does not prove that the setting exists;
// contains() does.
Settings::Kind Settings::kind(const QString &name) const {
  const Entry *entry = find(name);
  return entry ? entry->kind : Kind::Text;
}

QString Settings::control(const QString &name) const {
  const Entry *entry = find(name);
  return entry ? entry->control : QString();
}

QString Settings::group(const QString &name) const {
  const Entry *entry = find(name);
  return entry ? entry->group : QString();
}

QStringList Settings::groupMembers(const QString &name) const { return groups_.value(group(name)); }

QStringList Settings::listEntries(const QString &name) const {
  const Entry *entry = find(name);
  return entry ? settingListEntries(entry->list) : QStringList();
}

QString Settings::text(const QString &name) const {
  const Entry *entry = find(name);
  if (entry && entry->kind != Kind::Text && entry->kind != Kind::Label)
    reportMisuse(QStringLiteral("not a text setting"), name);
  return entry ? entry->text : QString();
}

void Settings::setText(const QString &name, const QString &text) {
  const Entry *entry = find(name);
  if (entry && entry->kind != Kind::Text && entry->kind != Kind::Label)
    reportMisuse(QStringLiteral("not a text setting"), name);
  // Text equal to the held one returns early, so a slot that writes back what it just received
  // does not start a loop of signals.
  if (!entry || (entry->kind != Kind::Text && entry->kind != Kind::Label) || entry->text == text) return;
  entries_[name].text = text;
  emit changed(name);
}

// An unknown name gives 0, which for a list is also its first position; listIndex() gives -1
// instead.
int Settings::value(const QString &name) const {
  const Entry *entry = find(name);
  if (entry && (entry->kind == Kind::Text || entry->kind == Kind::Label))
    reportMisuse(QStringLiteral("not a value setting"), name);
  return entry ? entry->value : 0;
}

void Settings::setValue(const QString &name, int value) {
  const Entry *entry = find(name);
  if (!entry) return;
  switch (entry->kind) {
    case Kind::Check:
      // Tested before store(), so a refused value such as 2 or -1 changes nothing and emits
      // nothing.
      if (value != 0 && value != 1) raiseFailure(FailureCode::InvalidPropertyValue);
      store(name, value);
      break;
    case Kind::Option:
      // Goes through setSelected() so the group is cleared too; a value of 1 is therefore held as
      // -1.
      setSelected(name, value != 0);
      break;
    case Kind::List:
      setListIndex(name, value);
      break;
    case Kind::Colour:
      store(name, value);
      break;
    case Kind::Text:
    case Kind::Label:
      reportMisuse(QStringLiteral("not a value setting"), name);
      break;
  }
}

bool Settings::isChecked(const QString &name) const {
  const Entry *entry = find(name, Kind::Check);
  return entry && entry->value == 1;
}

void Settings::setChecked(const QString &name, bool checked) {
  if (find(name, Kind::Check)) store(name, checked ? 1 : 0);
}

bool Settings::isSelected(const QString &name) const {
  const Entry *entry = find(name, Kind::Option);
  return entry && entry->value == -1;
}

void Settings::setSelected(const QString &name, bool selected) {
  const Entry *entry = find(name, Kind::Option);
  if (!entry) return;
  if (selected) {
    // The others are cleared before this one is set, so a slot on changed() may see no button
    // selected but never two. With A at -1 and B and C at 0, selecting B emits for A and then B; C
    // is already 0 and stays silent.
    for (const QString &other : groups_.value(entry->group))
      if (other != name) store(other, 0);
  }
  store(name, selected ? -1 : 0);
}

int Settings::listIndex(const QString &name) const {
  const Entry *entry = find(name, Kind::List);
  return entry ? entry->value : -1;
}

void Settings::setListIndex(const QString &name, int index) {
  const Entry *entry = find(name, Kind::List);
  if (!entry) return;
  // For a list of 40 entries, -1 to 39 pass and 40 fails.
  if (index < -1 || index >= settingListEntries(entry->list).size())
    raiseFailure(FailureCode::InvalidPropertyValue);
  store(name, index);
}

OleColor Settings::color(const QString &name) const {
  const Entry *entry = find(name, Kind::Colour);
  return entry ? OleColor(quint32(entry->value)) : 0;
}

// The 32 bits are kept as they are in the signed field: 0x80000005 is held as -2147483643, and
// color() turns it back into the same colour.
void Settings::setColor(const QString &name, OleColor color) {
  if (find(name, Kind::Colour)) store(name, int(quint32(color)));
}

// Callers must have found the name first, since operator[] would add a blank entry for an unknown
// one. The value is written before the signal, so a slot that reads the setting gets the new
// value.
void Settings::store(const QString &name, int value) {
  Entry &entry = entries_[name];
  if (entry.value == value) return;
  entry.value = value;
  emit changed(name);
}

}  // namespace dez4
