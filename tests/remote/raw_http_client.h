#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QTcpSocket>
#include <QTest>

namespace dez4::test {

// A client that speaks HTTP byte for byte, as a hostile or careless one
// would: sends what it is given and keeps whatever comes back.
class RawHttpClient {
 public:
  explicit RawHttpClient(quint16 port) : RawHttpClient(port, QHostAddress(QHostAddress::LocalHost)) {}
  // From another loopback address (127.0.0.2, …), as a second client
  // machine would come.
  RawHttpClient(quint16 port, const QHostAddress &from) {
    QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
    socket.bind(from);
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
  }

  bool connected(int timeoutMs = 5000) {
    return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, timeoutMs);
  }
  void send(const QByteArray &bytes) {
    socket.write(bytes);
    socket.flush();
  }
  // True once what came back holds the text.
  bool waitFor(const QByteArray &text, int timeoutMs = 5000) {
    return QTest::qWaitFor([&] { return received.contains(text); }, timeoutMs);
  }
  // True once the server has closed the connection.
  bool waitClosed(int timeoutMs = 5000) {
    return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
  }
  bool closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }

  // The status of the first answer, 0 while none has come.
  int status() const {
    if (!received.startsWith("HTTP/1.1 ")) return 0;
    return received.mid(9, 3).toInt();
  }
  // The first answer's header fields, names in lower case.
  QMap<QByteArray, QByteArray> fields() const {
    QMap<QByteArray, QByteArray> result;
    const qsizetype end = received.indexOf("\r\n\r\n");
    const QList<QByteArray> lines = received.left(end).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const qsizetype colon = lines[i].indexOf(':');
      if (colon > 0) result.insert(lines[i].left(colon).toLower(), lines[i].mid(colon + 1).trimmed());
    }
    return result;
  }
  // What follows the first answer's head.
  QByteArray body() const {
    const qsizetype end = received.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : received.mid(end + 4);
  }

  QTcpSocket socket;
  QByteArray received;
};

// The loopback address 127.0.0.N, standing for the N-th client machine.
inline QHostAddress loopbackClient(int n) { return QHostAddress(QStringLiteral("127.0.0.%1").arg(n)); }

// A GET of the path with the Host the server prints, and any further fields.
inline QByteArray getRequest(const QByteArray &path, quint16 port, const QByteArray &fields = {},
                             const QByteArray &method = "GET") {
  return method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n" + fields +
         "\r\n";
}

// The fields of a browser's WebSocket request.
inline QByteArray upgradeFields() {
  return "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
         "Sec-WebSocket-Version: 13\r\n";
}

}  // namespace dez4::test
