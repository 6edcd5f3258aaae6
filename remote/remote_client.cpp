/*
 * Turns one QWebSocket's signals into the client's own and watches over the connection. Sending
 * adds bytes to queued_ and written takes them off, which switches behind_ on and off. The ping
 * timer and the close timer both end in drop, and drop, a disconnect and a socket that was already
 * closed at construction all meet in end, where ended_ lets the first call alone through.
 */
#include "remote/remote_client.h"

#include <QWebSocket>

namespace dez4 {

RemoteClient::RemoteClient(std::unique_ptr<QWebSocket> socket, Kind kind, const ServerLimits &limits,
                           QObject *parent)
    : QObject(parent), socket_(std::move(socket)), kind_(kind), limits_(limits) {
  QWebSocket *ws = socket_.get();
  connect(ws, &QWebSocket::textMessageReceived, this,
          [this](const QString &message) { emit messageReceived(this, message.toUtf8(), false); });
  connect(ws, &QWebSocket::binaryMessageReceived, this,
          [this](const QByteArray &message) { emit messageReceived(this, message, true); });
  connect(ws, &QWebSocket::bytesWritten, this, &RemoteClient::written);
  connect(ws, &QWebSocket::pong, this, [this] { pingUnanswered_ = false; });
  connect(ws, &QWebSocket::disconnected, this, &RemoteClient::end);
  pingTimer_.setInterval(limits_.pingIntervalMs);
  connect(&pingTimer_, &QTimer::timeout, this, &RemoteClient::ping);
  pingTimer_.start();
  closeTimer_.setSingleShot(true);
  connect(&closeTimer_, &QTimer::timeout, this, &RemoteClient::drop);
  // Such a socket may have emitted disconnected before the connects above. The call is queued so
  // that the creator can still connect to gone first.
  if (ws->state() != QAbstractSocket::ConnectedState)
    QMetaObject::invokeMethod(this, &RemoteClient::end, Qt::QueuedConnection);
}

RemoteClient::~RemoteClient() {
  // Destroying the socket may emit disconnected, which must not reach a client whose members are
  // already going away.
  if (socket_) socket_->disconnect(this);
}

bool RemoteClient::sendText(const QByteArray &message) {
  if (behind_ || ended_) return false;
  return queue(socket_->sendTextMessage(QString::fromUtf8(message)));
}

bool RemoteClient::sendBinary(const QByteArray &message) {
  if (behind_ || ended_) return false;
  return queue(socket_->sendBinaryMessage(message));
}

bool RemoteClient::queue(qint64 bytes) {
  queued_ += qMax<qint64>(bytes, 0);
  // The message that crosses the limit is itself still queued and reported as sent; the next one
  // gets false.
  if (queued_ > limits_.behindBytes) behind_ = true;
  return true;
}

void RemoteClient::written(qint64 bytes) {
  queued_ = qMax<qint64>(queued_ - bytes, 0);
  if (behind_ && queued_ <= limits_.caughtUpBytes) {
    behind_ = false;
    emit caughtUp(this);
  }
}

void RemoteClient::ping() {
  // With the default 15 s interval, a page that falls silent is dropped within about 30 s.
  if (pingUnanswered_) {
    drop();
    return;
  }
  pingUnanswered_ = true;
  socket_->ping();
}

void RemoteClient::refuse(int closeCode, const QString &reason) {
  if (ended_) return;
  closeTimer_.start(limits_.closeGraceMs);
  socket_->close(QWebSocketProtocol::CloseCode(closeCode), reason);
}

void RemoteClient::drop() {
  if (ended_) return;
  // abort may emit disconnected and so run end before the call below, which then does nothing.
  socket_->abort();
  end();
}

void RemoteClient::end() {
  if (ended_) return;
  ended_ = true;
  pingTimer_.stop();
  closeTimer_.stop();
  emit gone(this);
}

}  // namespace dez4
