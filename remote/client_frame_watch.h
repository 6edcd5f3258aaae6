#pragma once

#include <QByteArray>
#include <QObject>

#include "remote/client_frame_reader.h"

class QTcpSocket;

namespace dez4 {

// Reads along what a page's client sends on its WebSocket before the
// WebSocket's own reader gets it (it is the first to hear the socket's
// readyRead): a frame without its mask is refused before anything of it is
// run, and pings are told before they are answered, so that a client that
// does not read its answers can be stopped before more are queued. Made when
// the connection asks to become a WebSocket, its request still unread; a
// child of the socket.
class ClientFrameWatch : public QObject {
  Q_OBJECT

 public:
  explicit ClientFrameWatch(QTcpSocket *socket);

  QTcpSocket *socket() const { return socket_; }
  // To be called after the WebSocket's reader has had its turn on what came
  // (connected to readyRead after it): what is left waiting has been looked at.
  void settle();
  bool unmaskedSeen() const { return reader_.unmaskedSeen(); }

 signals:
  // A frame came without its mask; nothing more of the client is read.
  void unmaskedFrame();
  // Pings came, not yet answered.
  void pingsCame(int count);

 private:
  void look();
  void noticeRequestRead(const QByteArray &waiting);

  QTcpSocket *socket_;
  // The WebSocket request at the front of what waits, until the server has
  // read it.
  QByteArray request_;
  // Of what waits in the socket, the bytes at its front already looked at.
  qint64 looked_ = 0;
  ClientFrameReader reader_;
};

}  // namespace dez4
