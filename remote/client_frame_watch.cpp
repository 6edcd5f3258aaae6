#include "remote/client_frame_watch.h"

#include <QTcpSocket>

#include "remote/http_request_head.h"

namespace dez4 {

ClientFrameWatch::ClientFrameWatch(QTcpSocket *socket) : QObject(socket), socket_(socket) {
  const QByteArray waiting = socket->peek(socket->bytesAvailable());
  const HeadScan scan = scanRequestHead(waiting, waiting.size());
  if (scan.progress == HeadProgress::Complete) request_ = waiting.first(scan.length);
  looked_ = request_.size();
  connect(socket, &QTcpSocket::readyRead, this, &ClientFrameWatch::look);
  // Frames sent with the request are looked at now.
  if (waiting.size() > looked_) {
    looked_ = 0;
    look();
  }
}

void ClientFrameWatch::noticeRequestRead(const QByteArray &waiting) {
  if (request_.isEmpty() || waiting.startsWith(request_)) return;
  // The server has read the request (no frame can begin as a request does).
  looked_ = std::max<qint64>(looked_ - request_.size(), 0);
  request_.clear();
}

void ClientFrameWatch::look() {
  const qint64 available = socket_->bytesAvailable();
  const QByteArray waiting = socket_->peek(available);
  noticeRequestRead(waiting);
  if (!reader_.unmaskedSeen()) {
    const qint64 from = std::max<qint64>(looked_, request_.size());
    looked_ = available;
    if (from >= available) return;
    const ClientFrameReader::Seen seen = reader_.read(QByteArrayView(waiting).sliced(from));
    if (seen.pings > 0) emit pingsCame(seen.pings);
    if (!seen.unmasked) return;
    emit unmaskedFrame();
  }
  // Nothing after an unmasked frame reaches the WebSocket's reader; the
  // request itself is left for the server, which must answer it first.
  if (request_.isEmpty() && socket_->isOpen()) {
    socket_->skip(socket_->bytesAvailable());
    looked_ = 0;
  }
}

void ClientFrameWatch::settle() {
  const qint64 available = socket_->bytesAvailable();
  if (!request_.isEmpty() && !socket_->peek(available).startsWith(request_)) request_.clear();
  looked_ = available;
}

}  // namespace dez4
