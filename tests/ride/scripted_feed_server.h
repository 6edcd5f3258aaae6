#pragma once

// A feed server on 127.0.0.1 that misbehaves as a test tells it: each
// request's head is written down and handed, with its connection, to the
// test's function, which answers on the connection as it likes (slowly, in
// pieces, never finishing). What it sends is bounded by the test.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

namespace dez4::test {

class ScriptedFeedServer {
 public:
  std::function<void(QTcpSocket *connection, const QByteArray &request)> answer;
  QList<QByteArray> requests;
  QByteArray received;  // every byte any connection sent, in order
  int connections = 0;
  // Connections the client has closed (or lost) so far.
  int closedByClient = 0;

  ScriptedFeedServer() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket *s = server_.nextPendingConnection()) {
        ++connections;
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
          const QByteArray bytes = s->readAll();
          received += bytes;
          *buffer += bytes;
          const qsizetype end = buffer->indexOf("\r\n\r\n");
          if (end < 0) return;
          const QByteArray request = buffer->left(end);
          buffer->remove(0, end + 4);
          requests << request;
          answer(s, request);
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
          if (!s->property("closedHere").toBool()) ++closedByClient;
          s->deleteLater();
        });
      }
    });
  }
  QUrl url(const QString &path = QStringLiteral("/feed")) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
  }
  quint16 port() const { return server_.serverPort(); }

  // Closes the connection from the server's end.
  static void close(QTcpSocket *s) {
    s->setProperty("closedHere", true);
    s->disconnectFromHost();
  }

  // Writes what next() gives every periodMs while the connection lasts, at
  // most count times, keeping no more than 1 MiB unsent.
  static void trickle(QTcpSocket *s, int periodMs, int count, std::function<QByteArray()> next) {
    auto *timer = new QTimer(s);
    auto left = std::make_shared<int>(count);
    QObject::connect(timer, &QTimer::timeout, s, [s, timer, left, next] {
      if (--*left < 0 || s->state() != QAbstractSocket::ConnectedState) {
        timer->stop();
        return;
      }
      if (s->bytesToWrite() < 1024 * 1024) s->write(next());
    });
    timer->start(periodMs);
  }

 private:
  QTcpServer server_;
};

}  // namespace dez4::test
