#pragma once

#include <QList>
#include <QTest>
#include <QUrl>
#include <QWebSocket>

namespace dez4::test {

// A WebSocket client standing in for a page: keeps what it receives and how
// it was closed.
class TestPage {
 public:
  TestPage() {
    QObject::connect(&socket, &QWebSocket::textMessageReceived,
                     [this](const QString &m) { texts << m.toUtf8(); });
    QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                     [this](const QByteArray &m) { binaries << m; });
    QObject::connect(&socket, &QWebSocket::disconnected, [this] {
      closed = true;
      closeCode = socket.closeCode();
    });
  }

  // Opens the socket; true once the handshake is done.
  bool open(const QUrl &url) {
    socket.open(url);
    return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState || closed; },
                           5000) &&
           socket.state() == QAbstractSocket::ConnectedState;
  }
  bool waitClosed(int timeoutMs = 5000) {
    return QTest::qWaitFor([this] { return closed; }, timeoutMs);
  }
  // The binary messages whose first byte is the kind.
  QList<QByteArray> binariesOf(char kind) const {
    QList<QByteArray> found;
    for (const QByteArray &m : binaries)
      if (!m.isEmpty() && m.at(0) == kind) found << m;
    return found;
  }

  QWebSocket socket;
  QList<QByteArray> texts;
  QList<QByteArray> binaries;
  bool closed = false;
  QWebSocketProtocol::CloseCode closeCode = QWebSocketProtocol::CloseCodeNormal;
};

}  // namespace dez4::test
