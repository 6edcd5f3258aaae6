#pragma once

// The settings of our own features. They are kept in a keyed block of their
// own after the settings file's eleven blocks (own_settings_block.h), so the
// original layout stays as it is and a file without the block reads as
// defaults. A setting is a key with a default and bounds, declared in one
// line beside the others in own_setting_keys.h:
//
//   inline constexpr OwnNumber kVoiceSpeed{"voice.speed", 100, 50, 250};
//
//   int speed = settings.own().value(kVoiceSpeed);
//   settings.own().setValue(kVoiceSpeed, 120);
//
// Values are held as the text the block stores. A key this program does not
// know (written by a newer one) is therefore kept and written back as it was,
// and a stored value that is not of its key's kind or lies outside its
// bounds reads as that key's default, alone; it too is written back as it
// was until something sets the key.

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringView>

namespace dez4 {

// On or off; stored as "1" or "0".
struct OwnFlag {
  const char *key;
  bool byDefault;
};

// A whole number from minimum to maximum; stored in decimal.
struct OwnNumber {
  const char *key;
  int byDefault;
  int minimum;
  int maximum;
};

// What a text must be where it becomes protocol text of its own (a header
// name, an address): the check, and what it asks for, as refusal() says it.
// A stored value that fails the check reads as the default, as one out of
// bounds does, so a settings file never writes a request's lines.
struct OwnTextForm {
  bool (*accepts)(QStringView text) = nullptr;  // none: any text
  const char *asks = "";
};

// A text of at most maxLength characters (a path, a URL, a line to speak);
// stored as UTF-8, so it keeps every character.
struct OwnText {
  const char *key;
  const char *byDefault = "";
  int maxLength = 4096;
  OwnTextForm form = {};
};

// A text that grants access (a feed's key). It is stored as a text is, but a
// settings file that holds one is written readable by its owner only, and
// the value is never part of a message. Empty by default.
struct OwnSecret {
  const char *key;
  int maxLength = 1024;
  OwnTextForm form = {};
};

// One stored value, as the block holds it.
struct OwnEntry {
  QByteArray value;  // UTF-8
  bool secret = false;

  bool operator==(const OwnEntry &) const = default;
};

// Every stored value by key, in key order (the order they are written in).
using OwnEntries = QMap<QByteArray, OwnEntry>;

// Keys beginning so are the block's own copies of the original blocks' texts
// (see settings_file_format.h); no setting of our own may use it.
inline constexpr char kKeptTextKeyPrefix[] = "text.";

class OwnSettings : public QObject {
  Q_OBJECT

 public:
  explicit OwnSettings(QObject *parent = nullptr) : QObject(parent) {}

  bool value(const OwnFlag &setting) const;
  int value(const OwnNumber &setting) const;
  QString value(const OwnText &setting) const;
  QString value(const OwnSecret &setting) const;
  // Why the stored text is not read (it fails its form), naming the key; empty
  // when it is read or nothing is stored. A secret's value is never in it.
  QString refusal(const OwnText &setting) const;
  QString refusal(const OwnSecret &setting) const;
  // The refusal's text for a key and what its form asks for.
  static QString refusalMessage(const char *key, const char *asks);

  // A value outside the bounds is brought to the nearest bound (a number) or
  // cut to the longest length (a text).
  void setValue(const OwnFlag &setting, bool value);
  void setValue(const OwnNumber &setting, int value);
  void setValue(const OwnText &setting, const QString &value);
  void setValue(const OwnSecret &setting, const QString &value);

  // Whether the key is stored at all (an unset key reads as its default).
  bool contains(const char *key) const { return entries_.contains(QByteArray(key)); }
  // Forgets the key: it reads as its default and is not written.
  void reset(const char *key);

  // Everything stored, for the settings file.
  const OwnEntries &entries() const { return entries_; }
  // Replaces everything stored (the settings file's block was read).
  void setEntries(const OwnEntries &entries);
  // True when a non-empty secret is stored.
  bool holdsSecret() const;

 signals:
  // A stored value changed, was added or went; also for each key a loaded
  // block changes.
  void changed(const QString &key);

 private:
  void store(const char *key, const QByteArray &value, bool secret);

  OwnEntries entries_;
};

}  // namespace dez4
