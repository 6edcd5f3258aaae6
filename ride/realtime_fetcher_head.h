#pragma once

// The head of a feed server's answer (status line and header fields), read
// by the fetcher itself so that every byte of it is bounded: the head is
// kept only up to kMaxAnswerHeadBytes, and a line that never ends is
// refused when it passes that, never held on to. Only what the fetcher needs
// is read; the rest of a field is kept as text.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace dez4 {

inline constexpr qsizetype kMaxAnswerHeadBytes = 64 * 1024;
// More fields than this is no feed server's answer.
inline constexpr int kMaxAnswerHeadFields = 200;

struct FetchedHead {
  int status = 0;                                   // 100..999
  QByteArray reason;                                // as sent (printable ASCII and tabs only)
  QList<std::pair<QByteArray, QByteArray>> fields;  // name (lower case), value trimmed

  // The field's value, or an empty one; a field given twice gives the first.
  QByteArray value(QByteArrayView name) const;
  // All values of the field, in order (for a field that may be repeated).
  QList<QByteArray> values(QByteArrayView name) const;
};

struct FetchedHeadResult {
  std::optional<FetchedHead> head;  // none: see problem
  QString problem;
};

// Where the head ends in the bytes (the index just past its blank line), or
// -1 while no blank line has come. Lines may end in CR LF or in LF alone.
// from: where to start looking (bytes before it were looked at already).
qsizetype findAnswerHeadEnd(QByteArrayView bytes, qsizetype from = 0);

// Reads a whole head (through its blank line). Any fault is a problem
// text, never a crash: a status line that is not HTTP/1.x, a field without
// a name or with a control character, too many fields.
FetchedHeadResult parseAnswerHead(QByteArrayView head);

// A header field name may be only an HTTP token: letters, digits and
// !#$%&'*+-.^_`|~ . Anything else (a line break above all) would let a
// setting write protocol text of its own.
bool isHttpToken(QByteArrayView text);
// A field value we send: printable text and tabs, no line break.
bool isHttpFieldValue(QByteArrayView text);

}  // namespace dez4
