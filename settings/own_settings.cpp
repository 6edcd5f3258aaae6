/*
 * Keeps settings as raw bytes in one map and gives them a type only when they are read. Each
 * reader looks its key up in the map, checks the bytes against the descriptor passed in, and falls
 * back to that descriptor's default without touching the map. The typed setters bring a value
 * within its bounds and hand it to store(), which writes the map and signals a real change.
 * setEntries() swaps the whole map without checking it, so the readers have to cope with whatever
 * a file held.
 */
#include "settings/own_settings.h"

#include <QStringDecoder>
#include <algorithm>
#include <optional>
#include <utility>

namespace dez4 {

namespace {

std::optional<QString> validUtf8(const QByteArray &bytes) {
  // Stateless makes a sequence cut off at the end of the bytes an error; otherwise the decoder
  // would hold it back for a next call.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

// The text, or nothing when it is not UTF-8 or longer than allowed.
std::optional<QString> storedText(const OwnEntries &entries, const char *key, int maxLength) {
  const auto it = entries.constFind(QByteArray(key));
  if (it == entries.constEnd()) return std::nullopt;
  const std::optional<QString> text = validUtf8(it->value);
  // Counted in UTF-16 units, not in bytes. A stored text that is too long is passed over whole,
  // not cut as cutText() does for a new value.
  if (!text || text->size() > maxLength) return std::nullopt;
  return text;
}

// Cut to the longest length, never between the two halves of a character
// outside the basic plane.
QByteArray cutText(const QString &value, int maxLength) {
  if (value.size() <= maxLength) return value.toUtf8();
  int length = maxLength;
  // With maxLength 4 and "abc" followed by an emoji (5 units), unit 3 is the emoji's first half,
  // so only "abc" is kept.
  if (length > 0 && value[length - 1].isHighSurrogate()) --length;
  return value.left(length).toUtf8();
}

// The stored text when it passes its form too.
std::optional<QString> formedText(const OwnEntries &entries, const char *key, int maxLength,
                                  const OwnTextForm &form) {
  std::optional<QString> text = storedText(entries, key, maxLength);
  if (text && form.accepts && !form.accepts(*text)) return std::nullopt;
  return text;
}

// Only a failed form gives a message: a text that is absent, not UTF-8 or too long returns empty
// here, though it reads as the default too.
QString refused(const OwnEntries &entries, const char *key, int maxLength, const OwnTextForm &form) {
  const std::optional<QString> text = storedText(entries, key, maxLength);
  if (!text || !form.accepts || form.accepts(*text)) return {};
  return OwnSettings::refusalMessage(key, form.asks);
}

}  // namespace

bool OwnSettings::value(const OwnFlag &setting) const {
  const auto it = entries_.constFind(QByteArray(setting.key));
  if (it == entries_.constEnd()) return setting.byDefault;
  if (it->value == "1") return true;
  if (it->value == "0") return false;
  return setting.byDefault;
}

int OwnSettings::value(const OwnNumber &setting) const {
  const auto it = entries_.constFind(QByteArray(setting.key));
  if (it == entries_.constEnd()) return setting.byDefault;
  bool ok = false;
  const int number = it->value.toInt(&ok);
  // Out of bounds means the default, not the nearest bound: for bounds 50 to 250 and default 83, a
  // stored 300 reads as 83, while setValue() with 300 stores 250.
  if (!ok || number < setting.minimum || number > setting.maximum) return setting.byDefault;
  return number;
}

QString OwnSettings::value(const OwnText &setting) const {
  return formedText(entries_, setting.key, setting.maxLength, setting.form)
      .value_or(QString::fromUtf8(setting.byDefault));
}

QString OwnSettings::value(const OwnSecret &setting) const {
  return formedText(entries_, setting.key, setting.maxLength, setting.form).value_or(QString());
}

QString OwnSettings::refusalMessage(const char *key, const char *asks) {
  return QStringLiteral("設定 %1 の値は使えません (%2)。")
      .arg(QString::fromLatin1(key), QString::fromUtf8(asks));
}

QString OwnSettings::refusal(const OwnText &setting) const {
  return refused(entries_, setting.key, setting.maxLength, setting.form);
}

QString OwnSettings::refusal(const OwnSecret &setting) const {
  return refused(entries_, setting.key, setting.maxLength, setting.form);
}

void OwnSettings::setValue(const OwnFlag &setting, bool value) {
  store(setting.key, value ? QByteArray("1") : QByteArray("0"), false);
}

void OwnSettings::setValue(const OwnNumber &setting, int value) {
  store(setting.key, QByteArray::number(std::clamp(value, setting.minimum, setting.maximum)), false);
}

void OwnSettings::setValue(const OwnText &setting, const QString &value) {
  // The form is not checked on the way in: a text that fails it is stored, reads as the default
  // and is reported by refusal().
  store(setting.key, cutText(value, setting.maxLength), false);
}

void OwnSettings::setValue(const OwnSecret &setting, const QString &value) {
  store(setting.key, cutText(value, setting.maxLength), true);
}

void OwnSettings::store(const char *key, const QByteArray &value, bool secret) {
  Q_ASSERT(!QByteArray(key).startsWith(kKeptTextKeyPrefix));
  const OwnEntry entry{value, secret};
  auto it = entries_.find(QByteArray(key));
  // The secret mark is compared as well, so the same bytes with a different mark still count as a
  // change.
  if (it != entries_.end() && *it == entry) return;
  entries_.insert(QByteArray(key), entry);
  emit changed(QString::fromLatin1(key));
}

void OwnSettings::reset(const char *key) {
  if (entries_.remove(QByteArray(key)) > 0) emit changed(QString::fromLatin1(key));
}

void OwnSettings::setEntries(const OwnEntries &entries) {
  // The new map is in place before the first signal, so a slot that reads any setting sees the
  // loaded values. The first loop reports keys changed or gone, the second those added, so no key
  // is reported twice.
  const OwnEntries before = std::exchange(entries_, entries);
  for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
    const auto now = entries_.constFind(it.key());
    if (now == entries_.constEnd() || *now != *it) emit changed(QString::fromUtf8(it.key()));
  }
  for (auto it = entries_.constBegin(); it != entries_.constEnd(); ++it)
    if (!before.contains(it.key())) emit changed(QString::fromUtf8(it.key()));
}

bool OwnSettings::holdsSecret() const {
  return std::any_of(entries_.cbegin(), entries_.cend(),
                     [](const OwnEntry &entry) { return entry.secret && !entry.value.isEmpty(); });
}

}  // namespace dez4
