#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

#include "remote/server_limits.h"

class QWebSocket;

namespace dez4 {

// One connected page: a WebSocket of the board page (a viewer, which only
// listens) or of the operator page. Keeps count of what is still queued for
// the page, so that a page that stops reading is not fed without end: past
// the limits' behindBytes nothing more is queued until it has caught up, and
// then it is sent the whole current board again. The page is pinged now and
// then and dropped when it stops answering, so a page whose machine went
// away does not hold its place.
class RemoteClient : public QObject {
  Q_OBJECT

 public:
  enum class Kind { Viewer, Operator, Passenger };

  RemoteClient(std::unique_ptr<QWebSocket> socket, Kind kind, const ServerLimits &limits,
               QObject *parent = nullptr);
  ~RemoteClient() override;

  Kind kind() const { return kind_; }
  QWebSocket *socket() const { return socket_.get(); }

  // False (and nothing is queued) while the page is behind.
  bool sendText(const QByteArray &message);
  bool sendBinary(const QByteArray &message);
  bool behind() const { return behind_; }
  qint64 queuedBytes() const { return queued_; }

  // Closes the connection with the reason given to the page; a page that
  // does not answer the close is dropped a moment later.
  void refuse(int closeCode, const QString &reason);

 signals:
  // The page sent a message (already within the size limit).
  void messageReceived(dez4::RemoteClient *client, const QByteArray &message, bool binary);
  // The page has caught up after being behind and needs the whole board.
  void caughtUp(dez4::RemoteClient *client);
  // The connection has ended, however it ended; emitted once.
  void gone(dez4::RemoteClient *client);

 private:
  bool queue(qint64 bytes);
  void written(qint64 bytes);
  void ping();
  void drop();
  void end();

  std::unique_ptr<QWebSocket> socket_;
  Kind kind_;
  ServerLimits limits_;
  qint64 queued_ = 0;
  bool behind_ = false;
  bool pingUnanswered_ = false;
  bool ended_ = false;
  QTimer pingTimer_;
  QTimer closeTimer_;
};

}  // namespace dez4
