/*
 * Finds and parses the head of an HTTP/1 request. scanRequestHead tells whether the received bytes
 * hold a whole head and how long it is; exactly those bytes go to parseRequestHead, which gives up
 * at the first malformed line. The methods of HttpRequestHead then answer questions about the
 * result. Field names are stored in lower case, so lookups must pass them that way.
 */
#include "remote/http_request_head.h"

namespace dez4 {

namespace {

const QByteArrayView kLineEnd("\r\n");
const QByteArrayView kHeadEnd("\r\n\r\n");

bool isTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text) {
  if (text.isEmpty()) return false;
  for (const char c : text)
    if (!isTokenChar(c)) return false;
  return true;
}

// Visible ASCII only: a target is never raw UTF-8 or white space.
bool isTarget(QByteArrayView text) {
  if (text.isEmpty() || text.front() != '/') return false;
  for (const char c : text)
    if (c <= ' ' || c >= 0x7f) return false;
  return true;
}

// Tab is the one control character let through; bytes from 0x80 up pass unchanged.
bool isFieldValue(QByteArrayView text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7f) return false;
  }
  return true;
}

}  // namespace

// Repeated fields are joined in order: values "a" and "b" give "a, b", which fieldHasToken splits
// again.
QByteArray HttpRequestHead::field(QByteArrayView lowerCaseName) const {
  QByteArray value;
  for (const auto &[name, text] : fields) {
    if (name != lowerCaseName) continue;
    if (!value.isEmpty()) value += ", ";
    value += text;
  }
  return value;
}

bool HttpRequestHead::hasField(QByteArrayView lowerCaseName) const {
  for (const auto &f : fields)
    if (f.first == lowerCaseName) return true;
  return false;
}

bool HttpRequestHead::fieldHasToken(QByteArrayView lowerCaseName, QByteArrayView token) const {
  for (const QByteArray &part : field(lowerCaseName).split(','))
    if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QByteArray HttpRequestHead::path() const {
  const qsizetype mark = target.indexOf('?');
  return mark < 0 ? target : target.left(mark);
}

QByteArray HttpRequestHead::query() const {
  const qsizetype mark = target.indexOf('?');
  return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

bool HttpRequestHead::keepsAlive() const {
  // A "close" wins even beside "keep-alive"; with neither, HTTP/1.1 stays open and HTTP/1.0
  // closes.
  if (fieldHasToken("connection", "close")) return false;
  if (version == "HTTP/1.0") return fieldHasToken("connection", "keep-alive");
  return true;
}

bool HttpRequestHead::hasBody() const {
  if (hasField("transfer-encoding")) return true;
  if (!hasField("content-length")) return false;
  // Anything but a plain "0" counts as a body, even two fields of "0", which join to "0, 0".
  return field("content-length").trimmed() != "0";
}

HeadScan scanRequestHead(QByteArrayView received, qsizetype maxBytes) {
  // With maxBytes at 100, a head ending on byte 100 is Complete, while 100 bytes without the blank
  // line are TooLarge.
  const QByteArrayView looked = received.first(std::min(received.size(), maxBytes));
  const qsizetype end = looked.indexOf(kHeadEnd);
  if (end >= 0) return {HeadProgress::Complete, end + kHeadEnd.size()};
  if (received.size() >= maxBytes) return {HeadProgress::TooLarge, 0};
  return {};
}

std::optional<HttpRequestHead> parseRequestHead(QByteArrayView head) {
  if (!head.endsWith(kHeadEnd)) return std::nullopt;
  // Drops only the final line end, so the last field line keeps its own and the loop can cut each
  // line alike.
  head.chop(kLineEnd.size());
  HttpRequestHead result;
  bool first = true;
  while (!head.isEmpty()) {
    const qsizetype end = head.indexOf(kLineEnd);
    if (end < 0) return std::nullopt;
    const QByteArrayView line = head.first(end);
    head = head.sliced(end + kLineEnd.size());
    if (line.contains('\r') || line.contains('\n')) return std::nullopt;
    if (first) {
      first = false;
      const QList<QByteArray> parts = line.toByteArray().split(' ');
      // Splitting at each single space makes a doubled space yield an empty fourth part, so such a
      // line is refused.
      if (parts.size() != 3 || !isToken(parts[0]) || !isTarget(parts[1])) return std::nullopt;
      if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0") return std::nullopt;
      result.method = parts[0];
      result.target = parts[1];
      result.version = parts[2];
      continue;
    }
    const qsizetype colon = line.indexOf(':');
    // White space before the colon or at the start of the line fails the token check, which also
    // rules out folded continuation lines.
    if (colon <= 0 || !isToken(line.first(colon))) return std::nullopt;
    const QByteArray value = line.sliced(colon + 1).toByteArray().trimmed();
    if (!isFieldValue(value)) return std::nullopt;
    result.fields.emplaceBack(line.first(colon).toByteArray().toLower(), value);
  }
  if (first) return std::nullopt;
  return result;
}

}  // namespace dez4
