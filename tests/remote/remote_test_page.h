#pragma once

#include <QEventLoop>
#include <QImage>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrl>
#include <QWebSocket>
#include <QtEndian>
#include <cstring>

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

// The picture of a board or strip message: kind, width, height (16 bits,
// little endian), RGBA rows packed by zlib. A null image if it does not unpack
// to exactly that size.
inline QImage pictureIn(const QByteArray &message) {
  if (message.size() < 5) return {};
  const int width = qFromLittleEndian<quint16>(message.constData() + 1);
  const int height = qFromLittleEndian<quint16>(message.constData() + 3);
  QByteArray packed(4, '\0');
  qToBigEndian<quint32>(quint32(width * height * 4), packed.data());
  const QByteArray rows = qUncompress(packed + message.mid(5));
  if (rows.size() != width * height * 4) return {};
  QImage image(width, height, QImage::Format_RGBA8888);
  for (int y = 0; y < height; ++y)
    std::memcpy(image.scanLine(y), rows.constData() + y * width * 4, size_t(width) * 4);
  return image;
}

// The HTTP status of a GET, waiting in an event loop so that a server in
// this process keeps answering.
inline int httpStatus(const QUrl &url) {
  QNetworkAccessManager network;
  QNetworkReply *reply = network.get(QNetworkRequest(url));
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  delete reply;
  return code;
}

}  // namespace dez4::test

namespace dez4::test {

// A scroll state message ('R') as its fields: the program's clock when it
// left, then the state.
struct ScrollRunFields {
  int phase = -1;
  bool firstPause = false;
  double nowMs = 0, atMs = 0, position = 0, pauseLeftMs = 0, stepBudget = 0, speed = 0, waitMs = 0,
         stripWidth = 0;
};

inline ScrollRunFields scrollRunIn(const QByteArray &message) {
  ScrollRunFields run;
  if (message.size() != 3 + 8 * 8 || message.at(0) != 'R') return run;
  double fields[8];
  for (int i = 0; i < 8; ++i) {
    const quint64 bits = qFromLittleEndian<quint64>(message.constData() + 3 + 8 * i);
    std::memcpy(&fields[i], &bits, sizeof bits);
  }
  run.phase = message.at(1);
  run.firstPause = message.at(2) == 1;
  run.nowMs = fields[0];
  run.atMs = fields[1];
  run.position = fields[2];
  run.pauseLeftMs = fields[3];
  run.stepBudget = fields[4];
  run.speed = fields[5];
  run.waitMs = fields[6];
  run.stripWidth = fields[7];
  return run;
}

}  // namespace dez4::test
