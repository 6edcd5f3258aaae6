#pragma once

#include <QObject>
#include <memory>

class QWebSocket;

namespace dez4 {

// One connected page: a WebSocket of the board page (a viewer, which only
// listens) or of the operator page. Keeps count of what is still queued for
// the page, so that a page that stops reading is not fed without end: past
// kBehindBytes nothing more is queued until it has caught up, and then it is
// sent the whole current board again.
class RemoteClient : public QObject {
  Q_OBJECT

 public:
  enum class Kind { Viewer, Operator };
  static constexpr qint64 kBehindBytes = 4 * 1024 * 1024;
  static constexpr qint64 kCaughtUpBytes = 256 * 1024;

  RemoteClient(std::unique_ptr<QWebSocket> socket, Kind kind, QObject *parent = nullptr);
  ~RemoteClient() override;

  Kind kind() const { return kind_; }
  QWebSocket *socket() const { return socket_.get(); }

  // False (and nothing is queued) while the page is behind.
  bool sendText(const QByteArray &message);
  bool sendBinary(const QByteArray &message);
  bool behind() const { return behind_; }
  qint64 queuedBytes() const { return queued_; }

  // Closes the connection with the reason given to the page.
  void refuse(int closeCode, const QString &reason);

 signals:
  // The page sent a message (already within the size limit).
  void messageReceived(RemoteClient *client, const QByteArray &message, bool binary);
  // The page has caught up after being behind and needs the whole board.
  void caughtUp(RemoteClient *client);
  void gone(RemoteClient *client);

 private:
  bool queue(qint64 bytes);
  void written(qint64 bytes);

  std::unique_ptr<QWebSocket> socket_;
  Kind kind_;
  qint64 queued_ = 0;
  bool behind_ = false;
};

}  // namespace dez4
