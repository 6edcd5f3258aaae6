/*
 * Serves the stop button's page and keeps its open WebSockets in step with the lamp. The board
 * server asks opens() and page() while it routes a request, then gives the finished handshake to
 * take(), which checks the key again and wraps the socket in a RemoteClient. From there setState()
 * sends the lamp outward, and onMessage() turns presses into a queued stopRequested(). The client
 * list is shared by all of these; a client leaves it through its gone signal.
 */
#include "remote/passenger_stop.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QWebSocket>

#include "remote/remote_client.h"

namespace dez4 {

namespace {

QByteArray readResource(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Percent escapes are left as the client sent them; a query without a key gives an empty array.
QByteArray keyOf(const QByteArray &query) {
  return QUrlQuery(QString::fromLatin1(query))
      .queryItemValue(QStringLiteral("key"), QUrl::FullyEncoded)
      .toLatin1();
}

}  // namespace

PassengerStop::PassengerStop(const ServerLimits &limits, QObject *parent)
    : QObject(parent),
      limits_(limits),
      page_(readResource(QStringLiteral(":/remote/stop.html"))),
      forbidden_(readResource(QStringLiteral(":/remote/stop-forbidden.html"))) {}

PassengerStop::~PassengerStop() {
  for (RemoteClient *client : std::as_const(clients_)) delete client;
}

QUrl PassengerStop::pageUrl(const QUrl &boardUrl) const {
  QUrl url = boardUrl;
  url.setPath(QString::fromLatin1(kPagePath));
  url.setQuery(QStringLiteral("key=") + QString::fromLatin1(key_.hex()));
  return url;
}

bool PassengerStop::opens(const QByteArray &query) const { return key_.matches(keyOf(query)); }

HttpAnswer PassengerStop::page(const QByteArray &query) const {
  return key_.matches(keyOf(query)) ? htmlAnswer(200, page_) : htmlAnswer(403, forbidden_);
}

void PassengerStop::take(std::unique_ptr<QWebSocket> socket, ClientFrameWatch *watch) {
  socket->setParent(nullptr);
  socket->setMaxAllowedIncomingFrameSize(limits_.maxMessageBytes);
  socket->setMaxAllowedIncomingMessageSize(limits_.maxMessageBytes);
  const bool allowed = key_.matches(keyOf(socket->requestUrl().query(QUrl::FullyEncoded).toLatin1()));
  auto *client = new RemoteClient(std::move(socket), RemoteClient::Kind::Passenger, limits_, this, watch);
  clients_.append(client);
  // Connected before the key's result is acted on, so a refused client also leaves the list and is
  // deleted. It is still emitting the signal here, hence deleteLater().
  connect(client, &RemoteClient::gone, this, [this](RemoteClient *c) {
    clients_.removeAll(c);
    c->deleteLater();
  });
  if (!allowed) {
    client->refuse(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("forbidden"));
    return;
  }
  connect(client, &RemoteClient::messageReceived, this, &PassengerStop::onMessage);
  connect(client, &RemoteClient::caughtUp, this, [this](RemoteClient *c) { c->sendText(stateMessage()); });
  client->sendText(stateMessage());
}

void PassengerStop::onMessage(RemoteClient *client, const QByteArray &message, bool binary) {
  const QJsonDocument json = binary ? QJsonDocument() : QJsonDocument::fromJson(message);
  // The whole object is compared, so {"press":"stop","x":1} is refused just like text that is not
  // JSON.
  if (!json.isObject() || json.object() != QJsonObject{{QStringLiteral("press"), QStringLiteral("stop")}}) {
    client->refuse(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("malformed message"));
    return;
  }
  if (pressPending_) return;
  pressPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the signal goes out: a press that arrives while its receivers run queues
        // a request of its own instead of being swallowed.
        pressPending_ = false;
        emit stopRequested();
      },
      Qt::QueuedConnection);
}

void PassengerStop::setState(bool on, bool lit) {
  if (on == on_ && lit == lit_) return;
  on_ = on;
  lit_ = lit;
  const QByteArray message = stateMessage();
  for (RemoteClient *client : std::as_const(clients_)) client->sendText(message);
}

QByteArray PassengerStop::stateMessage() const {
  const QJsonObject state{{QStringLiteral("t"), QStringLiteral("lamp")},
                          {QStringLiteral("on"), on_},
                          {QStringLiteral("lit"), lit_}};
  return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

}  // namespace dez4
