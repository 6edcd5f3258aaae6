/*
 * Decides whether an incoming TCP connection gets a place, and later whether a plain one may turn
 * into a WebSocket. incomingConnection() records an accepted socket in held_ as plain;
 * admitWebSocket() moves it on to keyless or keyed, and may mark another one as given up. Counts
 * are worked out from held_ at each question, skipping sockets that have closed, so nothing has to
 * be decremented. Refused sockets still being told so sit in refusing_ and take no place.
 */
#include "remote/connection_limiter.h"

#include <QTimer>
#include <algorithm>

#include "remote/http_connection.h"

namespace dez4 {

ConnectionLimiter::ConnectionLimiter(const ServerLimits &limits, QObject *parent)
    : QTcpServer(parent), limits_(limits) {}

QHostAddress ConnectionLimiter::clientAddress(const QAbstractSocket &socket) {
  const QHostAddress peer = socket.peerAddress();
  bool isV4 = false;
  const quint32 v4 = peer.toIPv4Address(&isV4);
  return isV4 ? QHostAddress(v4) : peer;
}

// A closed socket leaves held_ even while its object exists; one in refusing_ stays until the
// object is deleted.
void ConnectionLimiter::forgetClosed() {
  held_.removeIf([](const Held &h) { return !h.open(); });
  refusing_.removeIf([](const Refusing &r) { return !r.socket; });
}

int ConnectionLimiter::count(Stage stage, const QHostAddress *address) const {
  return int(std::count_if(held_.cbegin(), held_.cend(), [&](const Held &h) {
    return h.open() && h.stage == stage && (!address || h.address == *address);
  }));
}

int ConnectionLimiter::openConnections() const {
  return int(std::count_if(held_.cbegin(), held_.cend(),
                           [](const Held &h) { return h.open() && h.stage != Stage::GivenUp; }));
}

int ConnectionLimiter::plainConnections() const { return count(Stage::Plain); }

int ConnectionLimiter::keylessSockets(const QHostAddress &address) const {
  return count(Stage::Keyless, &address);
}

bool ConnectionLimiter::onReserve(const QTcpSocket *socket) const {
  for (const Held &h : held_)
    if (h.socket == socket) return h.reserve && h.stage == Stage::Plain;
  return false;
}

// With 100 connections of which 40 may be plain, 60 places are left; one remains even when the
// plain limit takes them all.
int ConnectionLimiter::socketPlaces() const {
  return std::max(limits_.maxConnections - limits_.maxPlainConnections, 1);
}

bool ConnectionLimiter::admitWebSocket(QTcpSocket *socket, bool keyed, QTcpSocket **givenUp) {
  *givenUp = nullptr;
  forgetClosed();
  const auto self =
      std::find_if(held_.begin(), held_.end(), [&](const Held &h) { return h.socket == socket; });
  if (self == held_.end() || self->stage != Stage::Plain) return false;
  const int sockets = count(Stage::Keyless) + count(Stage::Keyed);
  if (!keyed) {
    if (keylessSockets(self->address) >= limits_.maxBoardSocketsPerAddress || sockets >= socketPlaces())
      return false;
    self->stage = Stage::Keyless;
    return true;
  }
  if (sockets >= socketPlaces()) {
    // The newest keyless WebSocket of the address that holds the most.
    Held *chosen = nullptr;
    int most = 0;
    for (Held &h : held_) {
      if (!h.open() || h.stage != Stage::Keyless) continue;
      const int held = keylessSockets(h.address);
      // The >= lets later entries win, and held_ is in order of arrival: if two addresses hold 3
      // each, the last of those 6 to connect is chosen.
      if (held >= most) {
        most = held;
        chosen = &h;
      }
    }
    if (!chosen) return false;
    // GivenUp frees the place in the counts at once, though the socket stays open until the caller
    // closes it.
    chosen->stage = Stage::GivenUp;
    *givenUp = chosen->socket;
  }
  self->stage = Stage::Keyed;
  return true;
}

void ConnectionLimiter::refuse(QTcpSocket *socket, const QHostAddress &address) {
  ++refused_;
  // Those being told are bounded in all and for each address, so that one
  // client refused again and again does not silence the refusals of others.
  const auto fromThere = std::count_if(refusing_.cbegin(), refusing_.cend(),
                                       [&](const Refusing &r) { return r.address == address; });
  if (int(refusing_.size()) >= limits_.maxRefusing || fromThere >= limits_.maxPlainPerAddress) {
    socket->abort();
    socket->deleteLater();
    return;
  }
  refusing_.append({socket, address});
  // Told at once, whatever it has sent; what it sends is read and dropped
  // until it closes, since closing on unread data would reset the
  // connection and could lose the answer on the way.
  socket->write(answerBytes(busyAnswer(limits_.retryAfterSeconds), true, false));
  connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->skip(socket->bytesAvailable()); });
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  QTimer::singleShot(limits_.closeGraceMs, socket, [socket] {
    socket->abort();
    socket->deleteLater();
  });
}

void ConnectionLimiter::incomingConnection(qintptr descriptor) {
  forgetClosed();
  auto *socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  const QHostAddress address = clientAddress(*socket);
  // Past the limit, connections are still let in while fewer than keyedReserve hold a reserve
  // place: with 10 plain places and a reserve of 2, the 11th and 12th are marked reserve and the
  // 13th is refused. The share of one address applies even there.
  const bool full =
      openConnections() >= limits_.maxConnections || plainConnections() >= limits_.maxPlainConnections;
  const auto reserved = std::count_if(held_.cbegin(), held_.cend(), [](const Held &h) {
    return h.open() && h.reserve && h.stage == Stage::Plain;
  });
  if (count(Stage::Plain, &address) >= limits_.maxPlainPerAddress ||
      (full && reserved >= limits_.keyedReserve)) {
    refuse(socket, address);
    return;
  }
  // Recorded before it is handed on, so that it counts from the start; held_ does not own the
  // socket but watches it through a QPointer.
  held_.append({socket, address, Stage::Plain, full});
  addPendingConnection(socket);
}

}  // namespace dez4
