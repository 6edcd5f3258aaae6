/*
 * Serves HTTP/1.1 requests without bodies on one socket, leaving the content of the answers to the
 * router. readRequests() runs on new data and again when written bytes have left; it peeks at a
 * head, parses it, routes it and removes it from the socket once answered. state_ goes from
 * Reading to Idle after a kept-alive answer, or to Draining before a close, and one timer serves
 * whichever state is current. end() or a WebSocket upgrade sets Closed, emits finished and
 * schedules deletion.
 */
#include "remote/http_connection.h"

#include <QTcpSocket>

namespace dez4 {

namespace {

QByteArray reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Content Too Large";
    case 421:
      return "Misdirected Request";
    case 431:
      return "Request Header Fields Too Large";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

// Every answer's own fields: nothing is kept or sniffed, and the operator
// page's address, which holds its key, is never passed on.
const QList<std::pair<QByteArray, QByteArray>> &pageFields() {
  static const QList<std::pair<QByteArray, QByteArray>> fields = {
      {"Cache-Control", "no-store"},
      {"X-Content-Type-Options", "nosniff"},
      {"Referrer-Policy", "no-referrer"},
      {"Content-Security-Policy",
       "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
       "connect-src 'self'; img-src 'self' data: blob:; frame-ancestors 'none'"},
  };
  return fields;
}

}  // namespace

HttpAnswer textAnswer(int status, const QByteArray &text) {
  HttpAnswer answer;
  answer.status = status;
  answer.body = text + '\n';
  return answer;
}

HttpAnswer htmlAnswer(int status, const QByteArray &html) {
  HttpAnswer answer;
  answer.status = status;
  answer.contentType = "text/html; charset=utf-8";
  answer.body = html;
  return answer;
}

HttpAnswer busyAnswer(int retryAfterSeconds) {
  HttpAnswer answer =
      textAnswer(503,
                 "503 ただいま接続が混み合っています。しばらくしてから開き直してください。\n"
                 "503 The board has no free place just now: open the page again in a moment.");
  answer.fields.emplaceBack("Retry-After", QByteArray::number(retryAfterSeconds));
  return answer;
}

// Content-Length is the body's size even when the body is left out, as for HEAD. Names and values
// are written as they are, so a line break in one would split the head.
QByteArray answerBytes(const HttpAnswer &answer, bool withBody, bool keepAlive) {
  QByteArray out =
      "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
  out += "Content-Type: " + answer.contentType + "\r\n";
  out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
  for (const auto &[name, value] : pageFields()) out += name + ": " + value + "\r\n";
  for (const auto &[name, value] : answer.fields) out += name + ": " + value + "\r\n";
  out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  out += "\r\n";
  if (withBody) out += answer.body;
  return out;
}

HttpConnection::HttpConnection(QTcpSocket *socket, const ServerLimits &limits, Router router, QObject *parent)
    : QObject(parent), socket_(socket), limits_(limits), router_(std::move(router)) {
  // The socket stops reading from the system once a head's worth waits.
  socket->setReadBufferSize(limits_.maxRequestHeadBytes);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &HttpConnection::onTimeout);
  connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
  // The loop stops while an answer is still queued; without this connection, a second request
  // already waiting would get no turn until more data came.
  connect(socket, &QTcpSocket::bytesWritten, this, &HttpConnection::readRequests);
  connect(socket, &QTcpSocket::disconnected, this, &HttpConnection::end);
  startTimer(limits_.requestTimeoutMs);
  if (socket->state() != QAbstractSocket::ConnectedState) {
    // A socket that has already closed will not emit disconnected again. The call is queued so
    // that the creator can connect to finished first.
    QMetaObject::invokeMethod(this, &HttpConnection::end, Qt::QueuedConnection);
    return;
  }
  // Bytes that came before the connections above were made have already had their readyRead, so
  // they are looked for once here.
  QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}

HttpConnection::~HttpConnection() {
  // After an upgrade the socket belongs to the receiver of upgradeRequested, and after end() it is
  // already due for deletion; both leave state_ Closed.
  if (socket_ && state_ != State::Closed) socket_->deleteLater();
}

void HttpConnection::startTimer(int ms) { timer_.start(std::max(ms, 0)); }

void HttpConnection::readRequests() {
  if (!socket_ || state_ == State::Closed) return;
  if (state_ == State::Draining) {
    socket_->skip(socket_->bytesAvailable());
    return;
  }
  // One answer at a time: a client that does not read its answers gets no
  // more of them queued.
  while (socket_ && state_ != State::Closed && state_ != State::Draining && socket_->bytesToWrite() == 0) {
    const qint64 available = socket_->bytesAvailable();
    if (available == 0) return;
    if (state_ == State::Idle) {
      state_ = State::Reading;
      // Later bytes do not restart this timer, so a head sent one byte at a time must still be
      // complete within requestTimeoutMs.
      startTimer(limits_.requestTimeoutMs);
    }
    // Peeked, not read: an incomplete head stays in the socket and is scanned again from its start
    // when more arrives.
    const QByteArray received = socket_->peek(std::min<qint64>(available, limits_.maxRequestHeadBytes));
    const HeadScan scan = scanRequestHead(received, limits_.maxRequestHeadBytes);
    if (scan.progress == HeadProgress::Incomplete) return;
    if (scan.progress == HeadProgress::TooLarge) {
      refuse(431, "431 要求のヘッダーが大きすぎます / Request Header Fields Too Large");
      return;
    }
    const std::optional<HttpRequestHead> request = parseRequestHead(received.first(scan.length));
    if (!request) {
      refuse(400, "400 不正な要求です / Bad Request");
      return;
    }
    // Body bytes left in the stream would be taken for the next request's head.
    if (request->hasBody()) {
      refuse(413, "413 本文は受け付けません / No request takes a body");
      return;
    }
    if (request->method != "GET" && request->method != "HEAD") {
      HttpAnswer refused =
          textAnswer(405, "405 GET と HEAD だけを受け付けます / Only GET and HEAD are allowed");
      refused.fields.emplaceBack("Allow", "GET, HEAD");
      socket_->skip(scan.length);
      answer(&*request, refused, false);
      return;
    }
    const HttpAnswer routed = router_(*request, *static_cast<QTcpSocket *>(socket_.data()));
    if (routed.upgrade) {
      auto *socket = static_cast<QTcpSocket *>(socket_.data());
      // Closed is set before the signals so that the destructor leaves the socket alone and a
      // nested call does nothing. The request is still unread in the socket, for the receiver to
      // answer.
      state_ = State::Closed;
      socket->disconnect(this);
      timer_.stop();
      emit upgradeRequested(socket);
      emit finished(this);
      deleteLater();
      return;
    }
    // Removes this head alone: of two 200-byte requests sent together, the second stays for a
    // later pass.
    socket_->skip(scan.length);
    // A client refused for want of a place gives its place up at once.
    answer(&*request, routed, request->keepsAlive() && routed.status != 503);
  }
}

void HttpConnection::answer(const HttpRequestHead *request, const HttpAnswer &answer, bool keepAlive) {
  // A HEAD is answered as its GET, without the body.
  socket_->write(answerBytes(answer, !request || request->method != "HEAD", keepAlive));
  if (keepAlive) {
    state_ = State::Idle;
    // This also bounds a client that does not read: if the answer is still queued when the time
    // runs out, the connection is aborted.
    startTimer(limits_.keepAliveTimeoutMs);
    return;
  }
  // What the client still sends is read and dropped for a moment, until it
  // closes: closing at once with its data unread would reset the connection
  // and could lose the answer on the way.
  state_ = State::Draining;
  startTimer(limits_.closeGraceMs);
  socket_->skip(socket_->bytesAvailable());
}

void HttpConnection::refuse(int status, const QByteArray &text) {
  answer(nullptr, textAnswer(status, text), false);
}

void HttpConnection::onTimeout() {
  if (!socket_) return end();
  switch (state_) {
    case State::Reading:
      // Part of a head has come, so the client is told; when nothing is waiting, the connection is
      // cut without an answer.
      if (socket_->bytesAvailable() > 0) {
        refuse(408, "408 要求が届くのが遅すぎます / Request Timeout");
        return;
      }
      [[fallthrough]];
    case State::Idle:
    case State::Draining:
      socket_->abort();
      // abort() may already have run end() through disconnected; this second call then finds
      // Closed and returns.
      end();
      return;
    case State::Closed:
      return;
  }
}

void HttpConnection::end() {
  if (state_ == State::Closed) return;
  state_ = State::Closed;
  timer_.stop();
  if (socket_) {
    socket_->disconnect(this);
    socket_->deleteLater();
  }
  emit finished(this);
  deleteLater();
}

}  // namespace dez4
