/*
 * Finds and parses the head of an HTTP answer. findAnswerHeadEnd() is called on the growing buffer
 * until it returns the head's length, and parseAnswerHead() then turns those bytes into a status,
 * a reason and a list of fields, or into a problem text. The character checks used on the answer
 * are also offered to the request builder.
 */
#include "ride/realtime_fetcher_head.h"

namespace dez4 {

namespace {

bool isTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// Visible ASCII, space, tab and bytes of UTF-8 or Latin-1 text; no control.
bool isFieldChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u == '\t' || (u >= 0x20 && u != 0x7f);
}

QString problemAt(const char *what) {
  return QStringLiteral("運行情報のサーバーの応答が HTTP になっていません (%1)。")
      .arg(QString::fromLatin1(what));
}

}  // namespace

// An empty name is no token, whereas isHttpFieldValue() accepts empty text, since a value or a
// reason may be empty.
bool isHttpToken(QByteArrayView text) {
  if (text.isEmpty()) return false;
  for (const char c : text)
    if (!isTokenChar(c)) return false;
  return true;
}

bool isHttpFieldValue(QByteArrayView text) {
  for (const char c : text)
    if (!isFieldChar(c)) return false;
  return true;
}

// Names are stored in lower case, so name must be given that way. The first of several equal
// fields wins; values() gives them all.
QByteArray FetchedHead::value(QByteArrayView name) const {
  for (const auto &[n, v] : fields)
    if (n == name) return v;
  return {};
}

QList<QByteArray> FetchedHead::values(QByteArrayView name) const {
  QList<QByteArray> all;
  for (const auto &[n, v] : fields)
    if (n == name) all << v;
  return all;
}

// Returns the index just past the blank line, or -1 if there is none yet: for "A\r\n\r\nB" it is
// 5, where B stands.
qsizetype findAnswerHeadEnd(QByteArrayView bytes, qsizetype from) {
  // A blank line is LF (CR) LF; look back a little so one split across two
  // reads is found.
  qsizetype i = std::max<qsizetype>(0, from - 2);
  while (true) {
    const qsizetype lf = bytes.indexOf('\n', i);
    if (lf < 0) return -1;
    qsizetype next = lf + 1;
    if (next < bytes.size() && bytes[next] == '\r') ++next;
    if (next < bytes.size() && bytes[next] == '\n') return next + 1;
    i = lf + 1;
  }
}

FetchedHeadResult parseAnswerHead(QByteArrayView head) {
  FetchedHeadResult result;
  if (head.size() > kMaxAnswerHeadBytes) {
    result.problem = problemAt("見出しが長すぎます");
    return result;
  }
  // The lines are views into the caller's bytes. What the result keeps is copied out of them,
  // because the caller clears its buffer after parsing.
  QList<QByteArrayView> lines;
  qsizetype start = 0;
  while (start < head.size()) {
    qsizetype lf = head.indexOf('\n', start);
    if (lf < 0) lf = head.size();
    QByteArrayView line = head.sliced(start, lf - start);
    // A line may end in CR LF or in LF alone, as in findAnswerHeadEnd().
    if (line.endsWith('\r')) line.chop(1);
    lines << line;
    start = lf + 1;
  }
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  if (lines.isEmpty()) {
    result.problem = problemAt("応答が空です");
    return result;
  }
  // HTTP/1.0 or HTTP/1.1, a space, three digits, then an optional reason.
  const QByteArrayView status = lines.front();
  // In "HTTP/1.1 200 OK" the spaces are at 8 and 12, the digits at 9 to 11 and the reason from 13.
  // "HTTP/1.1 200", exactly 12 long, passes without a reason.
  if (!status.startsWith("HTTP/1.") || status.size() < 12 || status[8] != ' ' ||
      (status.size() > 12 && status[12] != ' ')) {
    result.problem = problemAt("状態行が読めません");
    return result;
  }
  int code = 0;
  for (int i = 9; i < 12; ++i) {
    if (status[i] < '0' || status[i] > '9') {
      result.problem = problemAt("状態番号が読めません");
      return result;
    }
    code = code * 10 + (status[i] - '0');
  }
  if (code < 100) {
    result.problem = problemAt("状態番号が読めません");
    return result;
  }
  FetchedHead fetched;
  fetched.status = code;
  const QByteArrayView reason = status.size() > 13 ? status.sliced(13) : QByteArrayView();
  if (!isHttpFieldValue(reason)) {
    result.problem = problemAt("状態行に制御文字があります");
    return result;
  }
  fetched.reason = reason.toByteArray();
  // The status line is not counted as a field.
  if (lines.size() - 1 > kMaxAnswerHeadFields) {
    result.problem = problemAt("見出しの項目が多すぎます");
    return result;
  }
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArrayView line = lines[i];
    const qsizetype colon = line.indexOf(':');
    // A line folded onto the one before (obsolete) or without a name is
    // refused: it is how one field is smuggled in as two.
    if (colon <= 0 || !isHttpToken(line.first(colon))) {
      result.problem = problemAt("見出しの項目名が読めません");
      return result;
    }
    const QByteArrayView value = line.sliced(colon + 1).trimmed();
    if (!isHttpFieldValue(value)) {
      result.problem = problemAt("見出しに制御文字があります");
      return result;
    }
    // Lower case here is what lets value() and values() compare names exactly.
    fetched.fields.append({line.first(colon).toByteArray().toLower(), value.toByteArray()});
  }
  result.head = std::move(fetched);
  return result;
}

}  // namespace dez4
