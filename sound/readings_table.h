#pragma once

// The readings file (readings.csv beside the broadcast data): written forms
// with the reading the simulator must speak for them, applied before the
// dictionary. The longest written form that starts at a position wins.

#include <QByteArray>
#include <QHash>
#include <QString>

namespace dez4 {

constexpr qint64 kMaxReadingsFileBytes = 1024 * 1024;
constexpr int kMaxReadingsLines = 20000;

class ReadingsTable {
 public:
  // The entries of the file at path; an empty table when there is no such
  // file or it is beyond the bounds.
  static ReadingsTable fromFile(const QString &path);
  // The same for the file's bytes: UTF-8, or code page 932 when they are not
  // valid UTF-8.
  static ReadingsTable fromBytes(const QByteArray &bytes);

  // A later entry for the same written form replaces the earlier one. spoken
  // is how the voice says it (long vowels as ー) when that is not what the
  // usual rule makes of the reading; empty for the rule.
  void add(const QString &written, const QString &reading, const QString &spoken = QString());

  // The length of the longest written form that starts at pos of text (0 when
  // none does), its reading and its spoken form (empty when the entry has
  // none). The text must be in the form normalise() gives.
  qsizetype match(const QString &text, qsizetype pos, QString *reading, QString *spoken = nullptr) const;

  int size() const { return int(entries_.size()); }
  bool isEmpty() const { return entries_.isEmpty(); }

  // Written forms and texts are compared in Unicode's compatibility form, so
  // that full-width and half-width letters and digits match.
  static QString normalise(const QString &text);

 private:
  struct Entry {
    QString reading;
    QString spoken;
  };
  QHash<QString, Entry> entries_;
  // The longest written form that starts with a given character.
  QHash<QChar, qsizetype> longestFrom_;
};

}  // namespace dez4
