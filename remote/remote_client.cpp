#include "remote/remote_client.h"

#include <QWebSocket>

namespace dez4 {

RemoteClient::RemoteClient(std::unique_ptr<QWebSocket> socket, Kind kind, QObject *parent)
    : QObject(parent), socket_(std::move(socket)), kind_(kind) {
  QWebSocket *ws = socket_.get();
  connect(ws, &QWebSocket::textMessageReceived, this,
          [this](const QString &message) { emit messageReceived(this, message.toUtf8(), false); });
  connect(ws, &QWebSocket::binaryMessageReceived, this,
          [this](const QByteArray &message) { emit messageReceived(this, message, true); });
  connect(ws, &QWebSocket::bytesWritten, this, &RemoteClient::written);
  connect(ws, &QWebSocket::disconnected, this, [this] { emit gone(this); });
}

RemoteClient::~RemoteClient() {
  if (socket_) socket_->disconnect(this);
}

bool RemoteClient::sendText(const QByteArray &message) {
  if (behind_) return false;
  return queue(socket_->sendTextMessage(QString::fromUtf8(message)));
}

bool RemoteClient::sendBinary(const QByteArray &message) {
  if (behind_) return false;
  return queue(socket_->sendBinaryMessage(message));
}

bool RemoteClient::queue(qint64 bytes) {
  queued_ += qMax<qint64>(bytes, 0);
  if (queued_ > kBehindBytes) behind_ = true;
  return true;
}

void RemoteClient::written(qint64 bytes) {
  queued_ = qMax<qint64>(queued_ - bytes, 0);
  if (behind_ && queued_ <= kCaughtUpBytes) {
    behind_ = false;
    emit caughtUp(this);
  }
}

void RemoteClient::refuse(int closeCode, const QString &reason) {
  socket_->close(QWebSocketProtocol::CloseCode(closeCode), reason);
}

}  // namespace dez4
