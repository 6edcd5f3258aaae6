#include "remote/remote_board_server.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QUrlQuery>
#include <QWebSocket>
#include <QtEndian>

#include "remote/connection_limiter.h"
#include "remote/remote_client.h"

namespace dez4 {

namespace {

const QString kBoardSocketPath = QStringLiteral("/ws/board");
const QString kPanelSocketPath = QStringLiteral("/ws/panel");

// The first byte of a binary message says what follows.
constexpr char kBoardPicture = 'B';
constexpr char kStripPicture = 'S';
constexpr char kStripOffset = 'X';

// A picture goes out as its kind, its width and height (16 bits each, little
// endian) and its RGBA rows compressed by zlib at its fastest level: lossless
// like PNG, several times cheaper to make, and unpacked by the browser itself.
constexpr int kZlibLevel = 1;

QByteArray readResource(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray pictureMessage(char kind, const QImage &image) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  QByteArray message(5, '\0');
  message[0] = kind;
  qToLittleEndian<quint16>(quint16(rgba.width()), message.data() + 1);
  qToLittleEndian<quint16>(quint16(rgba.height()), message.data() + 3);
  const QByteArray packed = qCompress(rgba.constBits(), int(rgba.sizeInBytes()), kZlibLevel);
  // qCompress puts the unpacked length before the zlib stream.
  message.append(packed.constData() + 4, packed.size() - 4);
  return message;
}

QHttpServerResponse withPageHeaders(QHttpServerResponse response) {
  response.addHeader("Cache-Control", "no-store");
  response.addHeader("X-Content-Type-Options", "nosniff");
  // The operator page's address holds its key: it is never passed on.
  response.addHeader("Referrer-Policy", "no-referrer");
  response.addHeader("Content-Security-Policy",
                     "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                     "connect-src 'self'; img-src 'self' data: blob:; frame-ancestors 'none'");
  return response;
}

QHttpServerResponse page(const QByteArray &html) {
  return withPageHeaders(QHttpServerResponse("text/html; charset=utf-8", html));
}

QHttpServerResponse status(QHttpServerResponder::StatusCode code, const QByteArray &text) {
  return withPageHeaders(QHttpServerResponse("text/plain; charset=utf-8", text + '\n', code));
}

bool isWebSocketUpgrade(const QHttpServerRequest &request) {
  return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

}  // namespace

RemoteBoardServer::RemoteBoardServer(QObject *parent) : RemoteBoardServer(AccessKey(), parent) {}

RemoteBoardServer::RemoteBoardServer(const AccessKey &key, QObject *parent)
    : QObject(parent), key_(key), http_(std::make_unique<QHttpServer>()) {
  setUpRoutes();
  connect(http_.get(), &QHttpServer::newWebSocketConnection, this, &RemoteBoardServer::takeWebSockets);
}

RemoteBoardServer::~RemoteBoardServer() {
  // The pages' sockets go before the server that handed them over.
  for (RemoteClient *client : std::as_const(clients_)) delete client;
  clients_.clear();
  http_.reset();
}

void RemoteBoardServer::setUpRoutes() {
  const QByteArray boardPage = readResource(QStringLiteral(":/remote/board.html"));
  const QByteArray panelPage = readResource(QStringLiteral(":/remote/panel.html"));
  using Method = QHttpServerRequest::Method;
  using Status = QHttpServerResponder::StatusCode;

  http_->route("/", Method::Get, [boardPage] { return page(boardPage); });
  http_->route("/panel", Method::Get, [this, panelPage](const QHttpServerRequest &request) {
    if (!key_.matches(request.query().queryItemValue(QStringLiteral("key"), QUrl::FullyEncoded).toLatin1()))
      return status(Status::Forbidden, "403 Forbidden");
    return page(panelPage);
  });
  // The WebSocket paths answer nothing themselves for an upgrade: the
  // socket is handed on to takeWebSockets(), which checks path and key.
  for (const QString &path : {kBoardSocketPath, kPanelSocketPath}) {
    http_->route(path, [](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
      if (!isWebSocketUpgrade(request)) responder.write(Status::BadRequest);
    });
  }
  http_->setMissingHandler([](const QHttpServerRequest &, QHttpServerResponder &&responder) {
    status(Status::NotFound, "404 Not Found").write(std::move(responder));
  });
}

bool RemoteBoardServer::listen(const ServeAddress &where) {
  auto limiter = std::make_unique<ConnectionLimiter>(kMaxConnections);
  if (!limiter->listen(where.address, where.port)) {
    error_ = limiter->errorString();
    return false;
  }
  where_ = where;
  tcp_ = limiter.release();
  http_->bind(tcp_);
  return true;
}

quint16 RemoteBoardServer::port() const { return tcp_ ? tcp_->serverPort() : 0; }
int RemoteBoardServer::openConnections() const { return tcp_ ? tcp_->openConnections() : 0; }

QUrl RemoteBoardServer::boardUrl() const {
  QHostAddress shown = where_.address;
  if (shown == QHostAddress::Any || shown == QHostAddress::AnyIPv4 || shown == QHostAddress::AnyIPv6) {
    shown = QHostAddress(QHostAddress::LocalHost);
    for (const QHostAddress &own : QNetworkInterface::allAddresses()) {
      if (!own.isLoopback() && own.protocol() == QAbstractSocket::IPv4Protocol) {
        shown = own;
        break;
      }
    }
  }
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(shown.toString());
  url.setPort(port());
  url.setPath(QStringLiteral("/"));
  return url;
}

QUrl RemoteBoardServer::panelUrl() const {
  QUrl url = boardUrl();
  url.setPath(QStringLiteral("/panel"));
  url.setQuery(QStringLiteral("key=") + QString::fromLatin1(key_.hex()));
  return url;
}

bool RemoteBoardServer::keyIn(const QUrl &url) const {
  return key_.matches(QUrlQuery(url).queryItemValue(QStringLiteral("key"), QUrl::FullyEncoded).toLatin1());
}

void RemoteBoardServer::takeWebSockets() {
  while (http_->hasPendingWebSocketConnections()) {
    std::unique_ptr<QWebSocket> socket = http_->nextPendingWebSocketConnection();
    if (!socket) break;
    socket->setParent(nullptr);
    socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    const QUrl url = socket->requestUrl();
    const bool viewer = url.path() == kBoardSocketPath;
    const bool allowed = viewer || (url.path() == kPanelSocketPath && keyIn(url));
    auto *client = new RemoteClient(std::move(socket),
                                    viewer ? RemoteClient::Kind::Viewer : RemoteClient::Kind::Operator, this);
    clients_.append(client);
    connect(client, &RemoteClient::gone, this, [this](RemoteClient *c) {
      clients_.removeAll(c);
      c->deleteLater();
    });
    if (!allowed) {
      client->refuse(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("forbidden"));
      continue;
    }
    accept(client);
  }
}

void RemoteBoardServer::accept(RemoteClient *client) {
  connect(client, &RemoteClient::messageReceived, this, &RemoteBoardServer::onMessage);
  connect(client, &RemoteClient::caughtUp, this, &RemoteBoardServer::sendBoardState);
  sendBoardState(client);
}

void RemoteBoardServer::sendBoardState(RemoteClient *client) {
  if (client->kind() == RemoteClient::Kind::Operator) {
    client->sendText(stateMessage());
    return;
  }
  client->sendText(lineMessage());
  if (!board_.isNull()) client->sendBinary(boardMessage());
  if (!strip_.isNull()) client->sendBinary(stripMessage());
  client->sendBinary(offsetMessage());
}

void RemoteBoardServer::onMessage(RemoteClient *client, const QByteArray &message, bool binary) {
  if (client->kind() == RemoteClient::Kind::Viewer) {
    client->refuse(QWebSocketProtocol::CloseCodePolicyViolated,
                   QStringLiteral("the board page is read-only"));
    return;
  }
  const std::optional<PanelCommand> command = binary ? std::nullopt : parsePanelMessage(message);
  if (!command) {
    client->refuse(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("malformed message"));
    return;
  }
  if (int(waiting_.size()) >= kMaxWaitingCommands) return;
  waiting_.push_back(*command);
  if (!runningCommand_)
    QMetaObject::invokeMethod(this, &RemoteBoardServer::runWaitingCommands, Qt::QueuedConnection);
}

void RemoteBoardServer::runWaitingCommands() {
  if (runningCommand_) return;
  runningCommand_ = true;
  while (!waiting_.empty()) {
    const PanelCommand command = waiting_.front();
    waiting_.pop_front();
    emit commandReceived(command);
  }
  runningCommand_ = false;
}

int RemoteBoardServer::viewerCount() const {
  return int(std::count_if(clients_.cbegin(), clients_.cend(),
                           [](const RemoteClient *c) { return c->kind() == RemoteClient::Kind::Viewer; }));
}

int RemoteBoardServer::pagesBehind() const {
  return int(
      std::count_if(clients_.cbegin(), clients_.cend(), [](const RemoteClient *c) { return c->behind(); }));
}

int RemoteBoardServer::operatorCount() const { return int(clients_.size()) - viewerCount(); }

void RemoteBoardServer::sendToViewers(const QByteArray &message) {
  for (RemoteClient *client : std::as_const(clients_))
    if (client->kind() == RemoteClient::Kind::Viewer) client->sendBinary(message);
}

void RemoteBoardServer::setBoard(const QImage &board) {
  board_ = board;
  boardPng_.clear();
  if (viewerCount() > 0) sendToViewers(boardMessage());
}

void RemoteBoardServer::setStrip(const QImage &strip) {
  strip_ = strip;
  stripPng_.clear();
  if (viewerCount() > 0) sendToViewers(stripMessage());
}

void RemoteBoardServer::setStripLeft(int left) {
  if (left == stripLeft_) return;
  stripLeft_ = left;
  sendToViewers(offsetMessage());
}

void RemoteBoardServer::setLine(const QRect &line, int stripTop, QRgb background) {
  if (line == line_ && stripTop == stripTop_ && background == lineBackground_) return;
  line_ = line;
  stripTop_ = stripTop;
  lineBackground_ = background;
  const QByteArray message = lineMessage();
  for (RemoteClient *client : std::as_const(clients_))
    if (client->kind() == RemoteClient::Kind::Viewer) client->sendText(message);
}

void RemoteBoardServer::setPanelState(const QJsonObject &state) {
  if (state == panelState_) return;
  panelState_ = state;
  const QByteArray message = stateMessage();
  for (RemoteClient *client : std::as_const(clients_))
    if (client->kind() == RemoteClient::Kind::Operator) client->sendText(message);
}

QByteArray RemoteBoardServer::boardMessage() {
  if (boardPng_.isEmpty()) boardPng_ = pictureMessage(kBoardPicture, board_);
  return boardPng_;
}

QByteArray RemoteBoardServer::stripMessage() {
  if (stripPng_.isEmpty()) stripPng_ = pictureMessage(kStripPicture, strip_);
  return stripPng_;
}

QByteArray RemoteBoardServer::offsetMessage() const {
  QByteArray message(5, '\0');
  message[0] = kStripOffset;
  qToLittleEndian<qint32>(stripLeft_, message.data() + 1);
  return message;
}

QByteArray RemoteBoardServer::lineMessage() const {
  QJsonObject line{{QStringLiteral("t"), QStringLiteral("line")},
                   {QStringLiteral("x"), line_.x()},
                   {QStringLiteral("y"), line_.y()},
                   {QStringLiteral("w"), line_.width()},
                   {QStringLiteral("h"), line_.height()},
                   {QStringLiteral("top"), stripTop_},
                   {QStringLiteral("back"), QColor(lineBackground_).name()}};
  return QJsonDocument(line).toJson(QJsonDocument::Compact);
}

QByteArray RemoteBoardServer::stateMessage() const {
  QJsonObject state = panelState_;
  state.insert(QStringLiteral("t"), QStringLiteral("state"));
  return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

}  // namespace dez4
