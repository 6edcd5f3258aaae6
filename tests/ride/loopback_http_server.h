#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the live ride's tests.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>
#include <memory>

namespace dez4::test {

// A small HTTP/1.1 server on 127.0.0.1: every request's head is written
// down, and the test's answer function says what goes back.
struct Answer {
  QByteArray head;  // status line and headers, without the blank line
  QByteArray body;
  bool silent = false;  // answers nothing (a server that hangs)
};

class LoopbackServer {
 public:
  std::function<Answer(const QByteArray &request)> answer;
  QList<QByteArray> requests;

  LoopbackServer() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket *s = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
          *buffer += s->readAll();
          const qsizetype end = buffer->indexOf("\r\n\r\n");
          if (end < 0) return;
          const QByteArray request = buffer->left(end);
          buffer->remove(0, end + 4);
          requests << request;
          const Answer a = answer(request);
          if (a.silent) return;
          s->write(a.head + "\r\nConnection: close\r\n\r\n");
          s->write(a.body);
          s->disconnectFromHost();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QUrl url(const QString &path = QStringLiteral("/feed")) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
  }
  quint16 port() const { return server_.serverPort(); }

 private:
  QTcpServer server_;
};

}  // namespace dez4::test
