#pragma once

// The board on a second screen: an HTTP + WebSocket server inside the
// program, off unless the program is started with "--serve".
//
//   /            the live board page, read-only, open to anyone who can reach
//                the address
//   /panel?key=  the operator page; without the right key a 403 page saying
//                what to do
//   /ws/board    the board page's WebSocket: the board picture whenever it
//                changes, the stop-name strip whenever it changes, and the
//                strip's offset at every scroll frame
//   /ws/board?scroll=page
//                the same for a page that runs the scroll itself: in place of
//                the offsets, the scroll's state (ScrollRun) when it starts,
//                at each pass's end and whenever the window's scroll goes
//                otherwise than the page would compute
//   /ws/panel    the operator page's WebSocket (the same key): the panel's
//                state out, presses in
//
// The server knows nothing of the windows: the program hands it the images
// the board window draws and runs the commands it emits. It answers only
// GET and HEAD, only under its own names (ServedHosts), and opens a
// WebSocket only for a page of its own origin; what a client may send and
// how long it may take are bounded by its ServerLimits.

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>

#include "remote/access_key.h"
#include "remote/http_connection.h"
#include "remote/panel_command.h"
#include "remote/passenger_stop.h"
#include "remote/scroll_run.h"
#include "remote/serve_address.h"
#include "remote/served_hosts.h"
#include "remote/server_limits.h"

class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace dez4 {

class ClientFrameWatch;
class ConnectionLimiter;
class RemoteClient;

class RemoteBoardServer : public QObject {
  Q_OBJECT

 public:
  // At most this many connections (pages, WebSockets, anything) at once.
  static constexpr int kMaxConnections = ServerLimits{}.maxConnections;
  // The largest message a page may send; a larger one closes its connection.
  static constexpr int kMaxMessageBytes = ServerLimits{}.maxMessageBytes;
  // Presses waiting while one runs; a page pressing beyond them is answered
  // {"t":"busy"}.
  static constexpr int kMaxWaitingCommands = ServerLimits{}.maxWaitingPresses;

  explicit RemoteBoardServer(QObject *parent = nullptr);
  RemoteBoardServer(const AccessKey &key, QObject *parent);
  RemoteBoardServer(const AccessKey &key, const ServerLimits &limits, QObject *parent = nullptr);
  ~RemoteBoardServer() override;

  // Starts listening; false with errorString() when the address is taken or
  // cannot be used.
  bool listen(const ServeAddress &where);
  QString errorString() const { return error_; }
  quint16 port() const;
  const AccessKey &key() const { return key_; }

  // The addresses to show: http://HOST:PORT/ and http://HOST:PORT/panel?key=…
  // For a server listening on every address, HOST is one of this machine's
  // own addresses.
  QUrl boardUrl() const;
  QUrl panelUrl() const;

  // What the pages show; each change goes out at once to every page.
  // The whole board as its window draws it.
  void setBoard(const QImage &board);
  // The widest strip sent: longer names show their first 300 or so
  // characters in the pages (a picture's side is at most 65535 pixels, and a
  // whole strip of the longest possible name would take hundreds of MB).
  static constexpr int kMaxStripWidth = 16384;
  // Where the stop-name line lies on the board, where its strip's top is and
  // the line's background colour around the strip.
  void setLine(const QRect &line, int stripTop, QRgb background);
  void setStrip(const QImage &strip);
  void setStripLeft(int left);
  // The scroll for the pages that run it; the same state again sends nothing.
  void setScroll(const ScrollRun &run);
  // The clock the scroll's times are on (the line's); a steady clock unless set.
  void setClock(std::function<qint64()> clock);
  // The control panel's state for the operator page.
  void setPanelState(const QJsonObject &state);

  // The size of the board's message as it goes out (packing it if needed).
  qsizetype boardMessageSize() { return board_.isNull() ? 0 : boardMessage().size(); }

  int viewerCount() const;
  // The board pages that run the scroll themselves.
  int scrollRunnerCount() const { return int(runners_.size()); }
  // Pages that stopped reading and are sent nothing until they catch up.
  int pagesBehind() const;
  int operatorCount() const;
  int openConnections() const;
  // Connections that are not (yet) a page's WebSocket.
  int plainConnections() const;
  const ServedHosts &servedHosts() const { return hosts_; }
  // The passengers' page with its 降車ボタン (/stop).
  PassengerStop &passengers() { return *passengers_; }

 signals:
  // A press on the operator page. Presses run one after another, each after
  // the one before has returned, never from inside another's event pass.
  void commandReceived(dez4::PanelCommand command);
  // An operator page came or went; a page that came is told the panel's
  // state after this, so a handler may bring that state up to date first.
  void operatorCountChanged(int count);

 private:
  HttpAnswer route(const HttpRequestHead &request, QTcpSocket &socket);
  void giveUp(QTcpSocket *socket);
  void takeConnections();
  void upgrade(QTcpSocket *socket);
  void takeWebSockets();
  ClientFrameWatch *takeWatch(const QWebSocket &socket);
  void accept(RemoteClient *client);
  void onMessage(RemoteClient *client, const QByteArray &message, bool binary);
  void runWaitingCommands();
  void sendBoardState(RemoteClient *client);
  enum class Viewers { All, OfOffsets, RunningScroll };
  void sendToViewers(const QByteArray &message, Viewers which = Viewers::All);
  bool runsScroll(const RemoteClient *client) const;
  QByteArray lineMessage() const;
  QByteArray boardMessage();
  QByteArray stripMessage();
  QByteArray offsetMessage() const;
  QByteArray stateMessage() const;
  bool keyIn(const QByteArray &query) const;

  AccessKey key_;
  ServerLimits limits_;
  ServedHosts hosts_;
  QByteArray boardPage_;
  QByteArray panelPage_;
  QByteArray forbiddenPage_;
  std::unique_ptr<PassengerStop> passengers_;
  std::unique_ptr<QWebSocketServer> sockets_;
  ConnectionLimiter *tcp_ = nullptr;
  ServeAddress where_;
  QString error_;
  QList<RemoteClient *> clients_;
  // The watches of connections still in their WebSocket handshake.
  QList<QPointer<ClientFrameWatch>> watches_;

  QImage board_;
  QByteArray boardPng_;
  QImage strip_;
  QByteArray stripPng_;
  QRect line_;
  int stripTop_ = 0;
  QRgb lineBackground_ = 0;
  int stripLeft_ = 0;
  ScrollRun scroll_;
  std::function<qint64()> clock_;
  QElapsedTimer steadyClock_;
  QList<const RemoteClient *> runners_;
  QJsonObject panelState_;

  QTimer trimTimer_;
  std::deque<PanelCommand> waiting_;
  bool runningCommand_ = false;
};

}  // namespace dez4
