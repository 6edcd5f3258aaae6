#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <utility>

#include "remote/http_request_head.h"
#include "remote/server_limits.h"

class QAbstractSocket;
class QTcpSocket;

namespace dez4 {

// What the server answers to one request.
struct HttpAnswer {
  int status = 200;
  QByteArray contentType = "text/plain; charset=utf-8";
  QByteArray body;
  QList<std::pair<QByteArray, QByteArray>> fields;
  // The request opens a WebSocket: nothing is answered here, the connection
  // is handed on with the request still unread in it.
  bool upgrade = false;
};

// An answer of plain text, in Japanese and English.
HttpAnswer textAnswer(int status, const QByteArray &text);
// An answer of an HTML page, sent as it is.
HttpAnswer htmlAnswer(int status, const QByteArray &html);
// The answer to a client that finds no free place: 503, and when to try
// again.
HttpAnswer busyAnswer(int retryAfterSeconds);
// The bytes that go out for an answer, with every answer's own fields; a
// HEAD's answer has no body.
QByteArray answerBytes(const HttpAnswer &answer, bool withBody, bool keepAlive);

// One connection that has not become a WebSocket: reads requests one at a
// time, each only as far as its head, and answers them. It never holds more
// than a head's worth of what the client sends, never waits for it, and
// closes the connection when a request is too large, has a body, takes too
// long, or when a kept-alive connection stays idle. Every answer, a refusal
// as well as a page, carries the same header fields.
class HttpConnection : public QObject {
  Q_OBJECT

 public:
  // Answers a request that came on the socket (whose peer the router may
  // look at; it reads and writes nothing on it).
  using Router = std::function<HttpAnswer(const HttpRequestHead &, QTcpSocket &)>;

  // Takes the socket over; it is deleted when the connection ends.
  HttpConnection(QTcpSocket *socket, const ServerLimits &limits, Router router, QObject *parent = nullptr);
  ~HttpConnection() override;

 signals:
  // The socket, its WebSocket request not yet read, is now the receiver's.
  void upgradeRequested(QTcpSocket *socket);
  // The connection has ended (closed or handed on); the object is deleted
  // later.
  void finished(dez4::HttpConnection *connection);

 private:
  enum class State { Reading, Idle, Draining, Closed };

  void readRequests();
  void answer(const HttpRequestHead *request, const HttpAnswer &answer, bool keepAlive);
  void refuse(int status, const QByteArray &text);
  void onTimeout();
  void startTimer(int ms);
  void end();

  // Held as its base: a socket being destroyed says it disconnected from
  // ~QAbstractSocket, when it is no longer a QTcpSocket.
  QPointer<QAbstractSocket> socket_;
  ServerLimits limits_;
  Router router_;
  QTimer timer_;
  State state_ = State::Reading;
};

}  // namespace dez4
