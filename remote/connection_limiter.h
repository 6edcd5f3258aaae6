#pragma once

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace dez4 {

// A TCP server that holds at most a given number of connections at once, and
// fewer of them still plain (not yet handed on as a page's WebSocket). A
// connection beyond either is closed as soon as it is accepted. A place is
// free again as soon as its socket has closed or is gone, however it ended
// and whoever holds it by then: the count is taken from the sockets
// themselves, never from signals someone else could disconnect.
class ConnectionLimiter : public QTcpServer {
  Q_OBJECT

 public:
  ConnectionLimiter(int limit, int plainLimit, QObject *parent = nullptr);

  int openConnections() const;
  int plainConnections() const;
  int refusedConnections() const { return refused_; }

  // The connection is no longer plain: it has become a WebSocket.
  void markUpgraded(QTcpSocket *socket);

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  struct Held {
    QPointer<QTcpSocket> socket;
    bool upgraded = false;
    bool open() const { return socket && socket->state() != QAbstractSocket::UnconnectedState; }
  };
  void forgetClosed();

  int limit_;
  int plainLimit_;
  int refused_ = 0;
  QList<Held> held_;
};

}  // namespace dez4
