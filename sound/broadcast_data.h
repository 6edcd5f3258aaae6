#pragma once

// The broadcast data file of a route (<route>tp.csv): one announcement a line,
// in code page 932 or UTF-8, as text, link flag, sound flag and English text. The reader is plain
// code without windows; the announcements apply what it found in the steps of
// their load, so it tells how far a read came, not only whether it worked.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>

namespace dez4 {

// A link flag of our own: the entry is an approach line (「まもなく、〇〇です。」)
// that an automatic ride speaks as the bus nears the stop; by hand it is an
// unlinked line, as every flag but 1 is.
constexpr qint16 kApproachLinkFlag = 2;

struct BroadcastEntry {
  QString Text;
  qint16 LinkFlag = 0;
  qint16 SoundFlag = 0;
  // A field of our own after the three: what the English voice says after
  // Text when English is on; empty says nothing.
  QString English;
};

// Files beyond these bounds are refused before their lines are counted, so
// that a wrong file chosen as broadcast data cannot hold the program.
constexpr qint64 kMaxBroadcastFileBytes = 1024 * 1024;
constexpr qint32 kMaxBroadcastLines = 10000;

struct BroadcastFileRead {
  enum class Outcome {
    Loaded,        // every line read
    NotCounted,    // missing, unreadable, too large: nothing was counted
    Empty,         // counted 0 lines
    RecordFailed,  // counted, then a line could not be read
  };
  Outcome outcome = Outcome::NotCounted;
  qint32 lineCount = 0;
  // lineCount entries; after a failed record those from it on stay empty.
  QVector<BroadcastEntry> entries;
  // The 1-based number of the line that failed (RecordFailed only).
  qint32 failedRecord = 0;
};

// The lines of the file as byte ranges: CR LF, LF and CR each end a line; a
// line end at the very end of the file starts no further line. Stops after
// kMaxBroadcastLines + 1 lines.
QVector<QByteArrayView> broadcastLines(const QByteArray &bytes);

// A file saved in UTF-8 (with or without a byte-order mark) is read as UTF-8.
bool isUtf8BroadcastData(const QByteArray &bytes);

// Reads the file at path. Only a regular file is read, and at most
// kMaxBroadcastFileBytes + 1 bytes of it.
BroadcastFileRead readBroadcastFile(const QString &path);

// The same for the file's bytes.
BroadcastFileRead parseBroadcastData(const QByteArray &bytes);

}  // namespace dez4
