/*
 * Splits the option's text into host and port, checks each, and gives nullopt as soon as one of
 * them does not fit.
 */
#include "remote/serve_address.h"

namespace dez4 {

namespace {

std::optional<quint16> parsePort(const QString &text) {
  // Five digits at most keep toInt from overflowing, so the range check below sees the real
  // number.
  if (text.isEmpty() || text.size() > 5) return std::nullopt;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return std::nullopt;
  const int port = text.toInt();
  if (port > 65535) return std::nullopt;
  return quint16(port);
}

}  // namespace

std::optional<ServeAddress> parseServeAddress(const QString &text) {
  ServeAddress result;
  QString hostText;
  QString portText = text;
  if (text.startsWith(u'[')) {
    const qsizetype close = text.indexOf(QLatin1String("]:"));
    if (close < 0) return std::nullopt;
    // For "[::1]:80" close is 4, so the host is the 3 characters "::1" and the port starts at 6.
    hostText = text.mid(1, close - 1);
    portText = text.mid(close + 2);
    if (!hostText.contains(u':')) return std::nullopt;
  } else if (const qsizetype colon = text.lastIndexOf(u':'); colon >= 0) {
    hostText = text.left(colon);
    portText = text.mid(colon + 1);
    // An IPv6 address needs its brackets, or its last group would be taken
    // for the port.
    if (hostText.contains(u':')) return std::nullopt;
  }

  const std::optional<quint16> port = parsePort(portText);
  if (!port) return std::nullopt;
  result.port = *port;

  // A null host means that the text was a port alone, and the loopback default stays. An empty
  // one, as in ":80", is refused below.
  if (!hostText.isNull()) {
    if (hostText.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
      result.address = QHostAddress(QHostAddress::LocalHost);
    } else {
      QHostAddress address;
      if (hostText.isEmpty() || !address.setAddress(hostText)) return std::nullopt;
      if (!hostText.contains(u':') && address.protocol() != QAbstractSocket::IPv4Protocol)
        return std::nullopt;
      result.address = address;
    }
  }
  return result;
}

}  // namespace dez4
