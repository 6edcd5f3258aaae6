#pragma once

// The passengers' page of the board's server: a large 降車ボタン for a phone.
//
//   /stop?key=     the page; without the right key a 403 page
//   /ws/stop?key=  its WebSocket: {"t":"lamp","on":…,"lit":…} out, whether
//                  the stop request is used and whether the lamp is lit;
//                  {"press":"stop"} in
//
// Its key is its own, never the operator page's: whoever can press the stop
// button cannot drive the board. The WebSockets have the operator page's
// bounds (message size, pings, queued bytes, the server's connection count).
// Presses are gathered: however many arrive before the program's next turn,
// they make one request, and the request itself does nothing while the lamp
// is lit, so a flood of presses rings one chime.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUrl>
#include <memory>

#include "remote/access_key.h"
#include "remote/http_connection.h"
#include "remote/server_limits.h"

class QWebSocket;

namespace dez4 {

class ClientFrameWatch;
class RemoteClient;

class PassengerStop : public QObject {
  Q_OBJECT

 public:
  static constexpr char kPagePath[] = "/stop";
  static constexpr char kSocketPath[] = "/ws/stop";

  PassengerStop(const ServerLimits &limits, QObject *parent = nullptr);
  ~PassengerStop() override;

  // A fresh random key unless one kept across restarts is given.
  void setKey(const AccessKey &key) { key_ = key; }
  const AccessKey &key() const { return key_; }
  // The page's address beside the board's: http://HOST:PORT/stop?key=…
  QUrl pageUrl(const QUrl &boardUrl) const;

  // Whether the request's query holds the page's key.
  bool opens(const QByteArray &query) const;
  // The answer to GET /stop with the request's query.
  HttpAnswer page(const QByteArray &query) const;
  // Takes a WebSocket opened on kSocketPath, with the watch on what its
  // client sends (if any); refused without the key.
  void take(std::unique_ptr<QWebSocket> socket, ClientFrameWatch *watch = nullptr);

  // What the pages show.
  void setState(bool on, bool lit);
  int passengerCount() const { return int(clients_.size()); }

 signals:
  // Presses made one request; emitted in the program's own turn.
  void stopRequested();

 private:
  void onMessage(RemoteClient *client, const QByteArray &message, bool binary);
  QByteArray stateMessage() const;

  ServerLimits limits_;
  AccessKey key_;
  QByteArray page_;
  QByteArray forbidden_;
  QList<RemoteClient *> clients_;
  bool on_ = false;
  bool lit_ = false;
  bool pressPending_ = false;
};

}  // namespace dez4
