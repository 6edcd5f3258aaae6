/*
 * Keeps accepted sockets in a list of weak pointers and turns a new connection away once either
 * count has reached its limit. An upgraded connection leaves the plain count but still takes a
 * place in the total.
 */
#include "remote/connection_limiter.h"

#include <algorithm>

namespace dez4 {

ConnectionLimiter::ConnectionLimiter(int limit, int plainLimit, QObject *parent)
    : QTcpServer(parent), limit_(limit), plainLimit_(plainLimit) {}

void ConnectionLimiter::forgetClosed() {
  held_.removeIf([](const Held &h) { return !h.open(); });
}

int ConnectionLimiter::openConnections() const {
  return int(std::count_if(held_.cbegin(), held_.cend(), [](const Held &h) { return h.open(); }));
}

int ConnectionLimiter::plainConnections() const {
  return int(
      std::count_if(held_.cbegin(), held_.cend(), [](const Held &h) { return h.open() && !h.upgraded; }));
}

void ConnectionLimiter::markUpgraded(QTcpSocket *socket) {
  for (Held &h : held_)
    if (h.socket == socket) h.upgraded = true;
}

void ConnectionLimiter::incomingConnection(qintptr descriptor) {
  // Without this the list would keep an entry for each connection ever accepted.
  forgetClosed();
  auto *socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  if (openConnections() >= limit_ || plainConnections() >= plainLimit_) {
    ++refused_;
    socket->abort();
    socket->deleteLater();
    return;
  }
  // Listed before it becomes pending, so the next arrival already counts it.
  held_.append({socket, false});
  addPendingConnection(socket);
}

}  // namespace dez4
