#include "remote/connection_limiter.h"

#include <QTcpSocket>

namespace dez4 {

ConnectionLimiter::ConnectionLimiter(int limit, QObject *parent) : QTcpServer(parent), limit_(limit) {}

void ConnectionLimiter::incomingConnection(qintptr descriptor) {
  auto *socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  if (open_.size() >= limit_) {
    ++refused_;
    socket->abort();
    socket->deleteLater();
    return;
  }
  open_.insert(socket);
  connect(socket, &QTcpSocket::disconnected, this, [this, socket] { release(socket); });
  connect(socket, &QObject::destroyed, this, [this](QObject *gone) { release(gone); });
  addPendingConnection(socket);
}

void ConnectionLimiter::release(QObject *socket) { open_.remove(socket); }

}  // namespace dez4
