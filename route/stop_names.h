#pragma once

// The names file (names.csv beside the readings file): a stop's name in other
// languages, one "Japanese name,language,text" a line. The board and the
// announcements use the English one when English is switched on; a stop the
// file does not name stays Japanese only.

#include <QByteArray>
#include <QHash>
#include <QString>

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
  bool isEmpty() const { return entries_.isEmpty(); }

  // Names are compared in Unicode's compatibility form, so the board's
  // full-width form of a name finds the feed's half-width one.
  static QString key(const QString &japanese);

 private:
  // By key and language code in lower case (one flat table: a file is read
  // in a few milliseconds). A regional code ("en-us") is also kept under its
  // language for the names the file gives no plain entry: the first code in
  // code order wins there.
  struct Regional {
    QString code;
    QString text;
  };
  QHash<QString, QString> entries_;
  QHash<QString, Regional> regional_;
};

// One line of the file for a writer, quoting the fields that need it.
QByteArray stopNamesLine(const QString &japanese, const QString &language, const QString &text);

}  // namespace dez4
