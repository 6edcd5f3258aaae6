/*
 * Builds the list of names a server answers to and checks request fields against it. forAddress
 * gathers the names and the constructor lower-cases them and removes repeats; allowsHost
 * lower-cases what it is given in the same way before it compares. allowsOrigin takes off the
 * scheme and leaves the rest to allowsHost, so both fields follow the same rules.
 */
#include "remote/served_hosts.h"

#include <QNetworkInterface>

namespace dez4 {

namespace {

QString hostText(const QHostAddress &address) {
  QHostAddress plain = address;
  // A link-local IPv6 address can carry its interface, as in fe80::1%eth0; the list holds the bare
  // address.
  plain.setScopeId(QString());
  // An IPv4 address reached over IPv6 is written as IPv4.
  bool isV4 = false;
  const quint32 v4 = plain.toIPv4Address(&isV4);
  if (isV4) return QHostAddress(v4).toString();
  return plain.toString().toLower();
}

bool isAnyAddress(const QHostAddress &address) {
  return address == QHostAddress::Any || address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6;
}

}  // namespace

ServedHosts::ServedHosts(QStringList hosts, quint16 port) : port_(port) {
  for (QString &host : hosts) host = host.toLower();
  hosts.removeDuplicates();
  hosts_ = std::move(hosts);
}

ServedHosts ServedHosts::forAddress(const QHostAddress &listening, quint16 port, const QString &printedHost) {
  QStringList hosts{QStringLiteral("localhost"), printedHost};
  if (isAnyAddress(listening)) {
    // The addresses are read once, here; one that the machine gains later is not in the list.
    for (const QHostAddress &own : QNetworkInterface::allAddresses()) hosts << hostText(own);
  } else {
    hosts << hostText(listening);
  }
  if (listening.isLoopback() || isAnyAddress(listening))
    hosts << QStringLiteral("127.0.0.1") << QStringLiteral("::1");
  hosts.removeAll(QString());
  return ServedHosts(hosts, port);
}

bool ServedHosts::allowsHost(QByteArrayView hostField) const {
  const QString field = QString::fromLatin1(hostField.trimmed()).toLower();
  QString host;
  QString portText;
  if (field.startsWith(u'[')) {
    const qsizetype close = field.indexOf(u']');
    if (close < 0) return false;
    host = field.mid(1, close - 1);
    const QString rest = field.mid(close + 1);
    // "[::1]" and "[::1]:80" go on from here, "[::1]x" does not.
    if (!rest.isEmpty() && !rest.startsWith(u':')) return false;
    portText = rest.mid(1);
    if (rest.startsWith(u':') && portText.isEmpty()) return false;
  } else {
    const qsizetype colon = field.lastIndexOf(u':');
    host = colon < 0 ? field : field.left(colon);
    if (colon >= 0) {
      portText = field.mid(colon + 1);
      if (portText.isEmpty()) return false;
    }
    // A colon still in the host means an IPv6 address without brackets, whose last group was taken
    // for the port above.
    if (host.contains(u':')) return false;
  }
  if (host.isEmpty()) return false;
  // Without a port the name alone decides: a name is what a rebound site
  // changes, never the port.
  quint16 port = port_;
  if (!portText.isEmpty()) {
    // toUShort would also accept a sign, as in "+80", so the digits are checked first; it then
    // fails on numbers above 65535.
    for (const QChar c : portText)
      if (c < u'0' || c > u'9') return false;
    bool ok = false;
    port = portText.toUShort(&ok);
    if (!ok) return false;
  }
  return port == port_ && hosts_.contains(host);
}

bool ServedHosts::allowsOrigin(QByteArrayView origin) const {
  const QByteArrayView scheme("http://");
  // This also refuses "null", which browsers send for a page with no origin of its own.
  if (!origin.startsWith(scheme)) return false;
  const QByteArrayView authority = origin.sliced(scheme.size());
  if (authority.contains('/') || authority.contains('@')) return false;
  return allowsHost(authority);
}

}  // namespace dez4
