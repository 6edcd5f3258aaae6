/*
 * Wraps one page's WebSocket and turns its events into messageReceived, caughtUp and gone. Both
 * send methods pass through queue(), which adds to the count that written() takes down again, and
 * the two switch behind_ on and off between them. The ping timer, the close timer and the socket's
 * own disconnect all lead to end(), after which sends are refused.
 */
#include "remote/remote_client.h"

#include <QTcpSocket>
#include <QWebSocket>

#include "remote/client_frame_watch.h"

namespace dez4 {

RemoteClient::RemoteClient(std::unique_ptr<QWebSocket> socket, Kind kind, const ServerLimits &limits,
                           QObject *parent, ClientFrameWatch *watch)
    : QObject(parent), socket_(std::move(socket)), kind_(kind), limits_(limits), watch_(watch) {
  QWebSocket *ws = socket_.get();
  // One read of the page's pings can queue at most this much of pongs.
  ws->setReadBufferSize(limits_.readAheadBytes);
  if (watch) {
    // After the socket's reader: what it left unread has been looked at.
    connect(watch->socket(), &QTcpSocket::readyRead, watch, &ClientFrameWatch::settle);
    // Takes in what arrived before the connection above was made.
    watch->settle();
    connect(watch, &ClientFrameWatch::unmaskedFrame, this,
            [this] { refuse(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("unmasked frame")); });
    connect(watch, &ClientFrameWatch::pingsCame, this, &RemoteClient::pingsCame);
    // The watch may have seen the frame before its signal was connected, so the refusal is queued
    // here instead.
    if (watch->unmaskedSeen())
      QMetaObject::invokeMethod(
          this,
          [this] { refuse(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("unmasked frame")); },
          Qt::QueuedConnection);
  }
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
  // Queued, so that gone comes after the constructor has returned and its creator can have
  // connected to it.
  if (ws->state() != QAbstractSocket::ConnectedState)
    QMetaObject::invokeMethod(this, &RemoteClient::end, Qt::QueuedConnection);
}

RemoteClient::~RemoteClient() {
  // Destroying the socket can still emit signals, which must not reach a half-destroyed client.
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

qint64 RemoteClient::queuedBytes() const {
  // The socket's own count holds the pongs, which are never ours to count.
  if (watch_) return std::max(queued_, watch_->socket()->bytesToWrite());
  return queued_;
}

bool RemoteClient::queue(qint64 bytes) {
  queued_ += qMax<qint64>(bytes, 0);
  // The message that crosses the limit has already been handed over; only later ones are turned
  // away. By default sending stops above 2 MiB and resumes at 256 KiB.
  if (queuedBytes() > limits_.behindBytes) behind_ = true;
  return true;
}

void RemoteClient::pingsCame() {
  // Its answers would go beyond the bound: the page pings but does not read.
  if (queuedBytes() > limits_.behindBytes) drop();
}

void RemoteClient::written(qint64 bytes) {
  queued_ = qMax<qint64>(queued_ - bytes, 0);
  if (behind_ && queuedBytes() <= limits_.caughtUpBytes) {
    // Cleared before the signal, so that a handler can send at once.
    behind_ = false;
    emit caughtUp(this);
  }
}

void RemoteClient::ping() {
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
  socket_->abort();
  // If abort() has already led here through disconnected, ended_ makes this second call do
  // nothing.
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
