#pragma once

// The names file (names.csv beside the readings file): a stop's name in other
// languages, one "Japanese name,language,text" a line. The board and the
// announcements use the English one when English is switched on; a stop the
// file does not name stays Japanese only.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

#include "platform/user_file.h"

namespace dez4 {

constexpr qint64 kMaxNamesFileBytes = 1024 * 1024;
constexpr int kMaxNamesLines = 20000;

class StopNames {
 public:
  // The entries of the file at path. A missing file is an empty table;
  // *error (when given) tells why a file that is there was not used (too
  // large, too many lines, not a regular file...).
  static StopNames fromFile(const QString &path, UserFileError *error = nullptr);
  // The same for the file's bytes (UTF-8, a byte-order mark allowed). An
  // empty table when they are beyond the bounds; *tooLarge then says so.
  static StopNames fromBytes(const QByteArray &bytes, bool *tooLarge = nullptr);

  // A later entry for the same name and language replaces the earlier one.
  void add(const QString &japanese, const QString &language, const QString &text);

  // The name in the language ("en" also takes "en-US" and the like when the
  // file has no plain "en"); empty when the file does not name the stop.
  QString name(const QString &japanese, const QString &language) const;

  // Entries: one for each name and language.
  int size() const { return int(entries_.size()); }
  bool isEmpty() const { return entries_.empty(); }

  // Names are compared in Unicode's compatibility form, so the board's
  // full-width form of a name finds the feed's half-width one.
  static QString key(const QString &japanese);
  // Whether a name is its own compatibility form for certain, without
  // normalising it: printable ASCII, kana and the common ideographs (what
  // nearly every stop name is made of).
  static bool isPlainName(QStringView japanese);

 private:
  // Every entry's key (the name's compatibility form, a 0, the language code
  // in lower case) and text lie back to back in one UTF-8 buffer, found
  // through an open-addressed table of their places: a full file costs a few
  // allocations, not several a line, and a plain line is copied, not decoded.
  struct Entry {
    quint32 hash;
    quint32 keyAt;
    quint32 keySize;
    quint32 textAt;
    quint32 textSize;
  };
  // A regional code ("en-us") is also kept under its language for the names
  // the file gives no plain entry: the first code in code order wins there.
  struct Regional {
    QByteArray code;
    QByteArray text;
  };
  // A slot holds an index into entries_ (-1 where free) and the entry's hash,
  // so a probe reads no entry but the one it finds.
  struct Slot {
    int entry = -1;
    quint32 hash = 0;
  };
  // Takes the entry whose key and text were just appended to chars_ from
  // keyAt, or drops them when a part is empty.
  void putAt(qsizetype keyAt, qsizetype nameSize, qsizetype keySize, qsizetype textAt, qsizetype textSize);
  const Entry *find(QByteArrayView key, quint32 hash) const;
  QByteArrayView keyOf(const Entry &entry) const {
    return QByteArrayView(chars_).sliced(entry.keyAt, entry.keySize);
  }
  void reserve(qsizetype entries, qsizetype chars);
  void rehash(size_t slotCount);
  void place(size_t index);

  QByteArray chars_;
  std::vector<Entry> entries_;
  std::vector<Slot> slots_;  // a power of two long
  QHash<QByteArray, Regional> regional_;
};

// One line of the file for a writer, quoting the fields that need it.
QByteArray stopNamesLine(const QString &japanese, const QString &language, const QString &text);

}  // namespace dez4
