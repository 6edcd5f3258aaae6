#pragma once

#include <QSet>
#include <QTcpServer>

namespace dez4 {

// A TCP server that holds at most a given number of connections at once.
// A connection beyond it is closed as soon as it is accepted; one place is
// freed when a connection ends, whoever holds the socket by then (the HTTP
// server or, after an upgrade, a WebSocket).
class ConnectionLimiter : public QTcpServer {
  Q_OBJECT

 public:
  explicit ConnectionLimiter(int limit, QObject *parent = nullptr);

  int openConnections() const { return int(open_.size()); }
  int refusedConnections() const { return refused_; }

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  void release(QObject *socket);

  int limit_;
  int refused_ = 0;
  QSet<QObject *> open_;
};

}  // namespace dez4
