#pragma once

#include <QByteArrayView>
#include <QHostAddress>
#include <QStringList>

namespace dez4 {

// The names under which the board's server may be asked for: its own
// address, "localhost" and the address it prints (when it listens on every
// address, any of this machine's own addresses), each with its port. A page
// asked for under any other name (a web site's name that its owner pointed
// at this machine) or a WebSocket opened from any other page's origin is
// refused, so that no page the user visits elsewhere can reach the board.
class ServedHosts {
 public:
  ServedHosts() = default;
  ServedHosts(QStringList hosts, quint16 port);
  // The names for a server listening on this address and port.
  static ServedHosts forAddress(const QHostAddress &listening, quint16 port, const QString &printedHost);

  // The request's "Host" field: "NAME:PORT", "[IPv6]:PORT" or NAME alone.
  bool allowsHost(QByteArrayView hostField) const;
  // A WebSocket request's "Origin": the server's own, "http://NAME:PORT".
  bool allowsOrigin(QByteArrayView origin) const;

  const QStringList &hosts() const { return hosts_; }

 private:
  QStringList hosts_;  // lower case, IPv6 without brackets
  quint16 port_ = 0;
};

}  // namespace dez4
