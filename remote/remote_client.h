#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "remote/server_limits.h"

class QWebSocket;

namespace dez4 {

class ClientFrameWatch;

// One connected page: a WebSocket of the board page (a viewer, which only
// listens) or of the operator page. Keeps count of what is still queued for
// the page, so that a page that stops reading is not fed without end: past
// the limits' behindBytes nothing more is queued until it has caught up, and
// then it is sent the whole current board again. What is queued counts the
// pongs the socket answers the page's pings with: pings are answered only
// while the page reads, and a page that pings on with its queue full is
// dropped. The page is pinged now and then and dropped when it stops
// answering, so a page whose machine went away does not hold its place. A
// frame the page sends without its mask closes the connection (1002) before
// anything of it runs.
class RemoteClient : public QObject {
  Q_OBJECT

 public:
  enum class Kind { Viewer, Operator, Passenger };

  // The watch reads along what the page sends, ahead of the socket; without
  // one (a socket made some other way) nothing is checked before it is read.
  RemoteClient(std::unique_ptr<QWebSocket> socket, Kind kind, const ServerLimits &limits,
               QObject *parent = nullptr, ClientFrameWatch *watch = nullptr);
  ~RemoteClient() override;

  Kind kind() const { return kind_; }
  QWebSocket *socket() const { return socket_.get(); }

  // False (and nothing is queued) while the page is behind.
  bool sendText(const QByteArray &message);
  bool sendBinary(const QByteArray &message);
  bool behind() const { return behind_; }
  // What is still to go out to the page, the socket's own pongs included.
  qint64 queuedBytes() const;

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
  void pingsCame();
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
  QPointer<ClientFrameWatch> watch_;
};

}  // namespace dez4
