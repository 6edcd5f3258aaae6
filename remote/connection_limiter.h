#pragma once

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "remote/server_limits.h"

namespace dez4 {

// A TCP server that shares its places out among its clients. At most
// maxConnections at once; of them at most maxPlainConnections plain (not yet
// handed on as a page's WebSocket), and the WebSockets in the places the
// plain ones leave, so that a new page can always start. Each client address,
// loopback as any other, holds at most its share of the plain places and of
// the keyless WebSockets; a WebSocket opened with a key always finds a
// place, a plain place among a few kept for such connections when every
// other is taken. A connection refused is told so at once (503 with Retry-After) and
// closed. A place is free again as soon as its socket has closed or is gone,
// however it ended and whoever holds it by then: the count is taken from the
// sockets themselves, never from signals someone else could disconnect.
class ConnectionLimiter : public QTcpServer {
  Q_OBJECT

 public:
  explicit ConnectionLimiter(const ServerLimits &limits, QObject *parent = nullptr);

  int openConnections() const;
  int plainConnections() const;
  int refusedConnections() const { return refused_; }
  // The WebSockets opened without a key that the address holds.
  int keylessSockets(const QHostAddress &address) const;
  // Whether the plain connection came in a place kept for keyed requests:
  // a request without a key gets no answer but a refusal there.
  bool onReserve(const QTcpSocket *socket) const;

  // The plain connection asks to become a page's WebSocket, keyed when it
  // brings the operator's or the stop page's key. False when refused: the
  // address holds its share of keyless ones, or every place is keyed. A keyed
  // one that finds every place taken is given the place of the newest keyless
  // WebSocket of the address holding the most, returned in givenUp for the
  // caller to close; it no longer counts.
  bool admitWebSocket(QTcpSocket *socket, bool keyed, QTcpSocket **givenUp);

  // The address a client is counted under (an IPv4 client of a dual-stack
  // server as its IPv4 address).
  static QHostAddress clientAddress(const QAbstractSocket &socket);

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  enum class Stage { Plain, Keyless, Keyed, GivenUp };
  struct Held {
    QPointer<QTcpSocket> socket;
    QHostAddress address;
    Stage stage = Stage::Plain;
    bool reserve = false;
    bool open() const { return socket && socket->state() != QAbstractSocket::UnconnectedState; }
  };
  void forgetClosed();
  int count(Stage stage, const QHostAddress *address = nullptr) const;
  int socketPlaces() const;
  void refuse(QTcpSocket *socket, const QHostAddress &address);

  ServerLimits limits_;
  int refused_ = 0;
  QList<Held> held_;
  struct Refusing {
    QPointer<QTcpSocket> socket;
    QHostAddress address;
  };
  QList<Refusing> refusing_;
};

}  // namespace dez4
