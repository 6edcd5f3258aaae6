#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>
#include <utility>

namespace dez4 {

// The request line and header fields of one HTTP/1.x request, as a client
// sent them. Nothing of a body is ever read: no page of the board's server
// takes one.
struct HttpRequestHead {
  QByteArray method;   // "GET"
  QByteArray target;   // "/panel?key=…"
  QByteArray version;  // "HTTP/1.1"
  // Field names in lower case, values without the white space around them.
  QList<std::pair<QByteArray, QByteArray>> fields;

  // The field's value; repeated fields joined by ", "; empty when absent.
  QByteArray field(QByteArrayView lowerCaseName) const;
  bool hasField(QByteArrayView lowerCaseName) const;
  // True when a comma-separated field holds the token (any case).
  bool fieldHasToken(QByteArrayView lowerCaseName, QByteArrayView token) const;

  QByteArray path() const;   // the target before any '?'
  QByteArray query() const;  // after the '?', or empty
  // Whether the connection stays open after the answer.
  bool keepsAlive() const;
  // Whether a body follows the head (a length other than 0, or chunks).
  bool hasBody() const;
};

// Where the head ends in what a client has sent so far.
enum class HeadProgress { Incomplete, Complete, TooLarge };
struct HeadScan {
  HeadProgress progress = HeadProgress::Incomplete;
  qsizetype length = 0;  // of a complete head, its blank line included
};
// A head longer than maxBytes (its blank line included) is TooLarge as soon
// as maxBytes have come without its end.
HeadScan scanRequestHead(QByteArrayView received, qsizetype maxBytes);

// Reads a complete head (its blank line included). Nothing for a malformed
// one: a bad request line, a field without a name or colon, a line ending
// that is not CR LF, a control character in a value.
std::optional<HttpRequestHead> parseRequestHead(QByteArrayView head);

}  // namespace dez4
