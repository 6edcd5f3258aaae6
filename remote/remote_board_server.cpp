/*
 * Runs the board's web server, from the TCP connection to the open page. A connection is read by
 * an HttpConnection, whose requests route() answers; a WebSocket request goes on through upgrade()
 * to the QWebSocketServer, and takeWebSockets() wraps the result in a RemoteClient or gives it to
 * the passengers' page. The setters keep the latest picture, scroll and panel state and send
 * changes to the open pages, while sendBoardState() brings a new or caught-up page to the same
 * point. Presses travel the other way, through a bounded queue to commandReceived(). listen() must
 * succeed before any of this starts, since routing relies on the limiter it creates.
 */
#include "remote/remote_board_server.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtEndian>
#include <chrono>

#include "platform/freed_memory.h"
#include "remote/client_frame_watch.h"
#include "remote/connection_limiter.h"
#include "remote/remote_client.h"

namespace dez4 {

namespace {

// Both paths are tested twice: in route() before the handshake, and in takeWebSockets() after it
// to choose the kind of client.
const QString kBoardSocketPath = QStringLiteral("/ws/board");
const QString kPanelSocketPath = QStringLiteral("/ws/panel");

// The first byte of a binary message says what follows.
constexpr char kBoardPicture = 'B';
constexpr char kStripPicture = 'S';
// Followed by the strip's left offset as a signed 32-bit number; see offsetMessage().
constexpr char kStripOffset = 'X';

// The close code of a page whose place went to the operator's ("try again
// later"; not among Qt's names).
constexpr int kCloseTryAgainLater = 1013;

// A picture goes out as its kind, its width and height (16 bits each, little
// endian) and its RGBA rows compressed by zlib at its fastest level: lossless
// like PNG, several times cheaper to make, and unpacked by the browser itself.
constexpr int kZlibLevel = 1;

// Pages that went while behind are usually many at once (a network gone):
// their memory is given back once, a moment after the last.
constexpr int kTrimDelayMs = 200;

QByteArray readResource(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The five bytes before the compressed pixels are the kind and the two sizes: a board of 256 by 64
// starts with 'B', 00 01, 40 00. Width and height must therefore fit 16 bits.
QByteArray pictureMessage(char kind, const QImage &image) {
  // Four bytes a pixel leave no padding at the end of a row, so the buffer is exactly width ×
  // height × 4 bytes and can be compressed in one piece.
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

// The Connection field may list several tokens, as in "keep-alive, Upgrade", so it is searched for
// the token and not compared whole. Checking here lets route() answer an ordinary request with a
// readable 400 before the socket is handed on.
bool isWebSocketUpgrade(const HttpRequestHead &request) {
  return request.method == "GET" && request.fieldHasToken("upgrade", "websocket") &&
         request.fieldHasToken("connection", "upgrade") && request.field("sec-websocket-version") == "13" &&
         !request.field("sec-websocket-key").isEmpty();
}

}  // namespace

RemoteBoardServer::RemoteBoardServer(QObject *parent) : RemoteBoardServer(AccessKey(), parent) {}

RemoteBoardServer::RemoteBoardServer(const AccessKey &key, QObject *parent)
    : RemoteBoardServer(key, ServerLimits(), parent) {}

RemoteBoardServer::RemoteBoardServer(const AccessKey &key, const ServerLimits &limits, QObject *parent)
    : QObject(parent),
      key_(key),
      limits_(limits),
      boardPage_(readResource(QStringLiteral(":/remote/board.html"))),
      panelPage_(readResource(QStringLiteral(":/remote/panel.html"))),
      forbiddenPage_(readResource(QStringLiteral(":/remote/forbidden.html"))),
      passengers_(std::make_unique<PassengerStop>(limits)),
      sockets_(std::make_unique<QWebSocketServer>(QStringLiteral("dez4"), QWebSocketServer::NonSecureMode)) {
  // A client that stalls in the WebSocket handshake gets the same time as one that stalls in a
  // plain request.
  sockets_->setHandshakeTimeout(std::chrono::milliseconds(limits_.requestTimeoutMs));
  trimTimer_.setSingleShot(true);
  trimTimer_.setInterval(kTrimDelayMs);
  connect(&trimTimer_, &QTimer::timeout, this, [] { returnFreedMemory(); });
  connect(sockets_.get(), &QWebSocketServer::newConnection, this, &RemoteBoardServer::takeWebSockets);
  // The time sent with a scroll run comes from here until setClock() supplies another clock.
  steadyClock_.start();
}

RemoteBoardServer::~RemoteBoardServer() {
  // The pages' sockets go before the server that handed them over.
  for (RemoteClient *client : std::as_const(clients_)) delete client;
  clients_.clear();
  // The stop pages' WebSockets came from the same QWebSocketServer, so they too go before it.
  passengers_.reset();
  sockets_.reset();
}

// The order of the tests matters: the host name first, then the reserved places, then the path.
// Requests reach this only through connections accepted by tcp_, so it is set by then.
HttpAnswer RemoteBoardServer::route(const HttpRequestHead &request, QTcpSocket &socket) {
  if (!hosts_.allowsHost(request.field("host")))
    return textAnswer(421,
                      "421 このアドレスでは表示していません。起動時に表示されたアドレスを開いてください。\n"
                      "421 The board is not served under this name: open the address the program printed.");
  const QByteArray path = request.path();
  // A key counts only on the paths it belongs to. "/" with the operator's key in its query is
  // still an ordinary request and gets no reserved place.
  const bool operatorKey =
      (path == "/panel" || path == kPanelSocketPath.toLatin1()) && keyIn(request.query());
  const bool stopKey = (path == PassengerStop::kPagePath || path == PassengerStop::kSocketPath) &&
                       passengers_->opens(request.query());
  // A place kept for the keyed pages is not given to anything else.
  if (tcp_->onReserve(&socket) && !operatorKey && !stopKey) return busyAnswer(limits_.retryAfterSeconds);
  if (path == "/") return htmlAnswer(200, boardPage_);
  if (path == "/panel")
    return keyIn(request.query()) ? htmlAnswer(200, panelPage_) : htmlAnswer(403, forbiddenPage_);
  if (path == PassengerStop::kPagePath) return passengers_->page(request.query());
  if (path == kBoardSocketPath.toLatin1() || path == kPanelSocketPath.toLatin1() ||
      path == PassengerStop::kSocketPath) {
    // The path alone is not enough: handing on a request that is no handshake would leave the
    // WebSocket server with something it cannot accept.
    if (!isWebSocketUpgrade(request))
      return textAnswer(400, "400 ここは WebSocket だけです / This address takes a WebSocket only");
    // A browser always says which page opens a WebSocket; only the server's
    // own pages may. (Programs that send no origin are no web page's tool.)
    if (request.hasField("origin") && !hosts_.allowsOrigin(request.field("origin")))
      return textAnswer(403, "403 ほかのページからは接続できません / Not from another site's page");
    // The operator's and the stop page's sockets always find a place; the
    // board pages' share the rest, each client address its part of them.
    QTcpSocket *givenUp = nullptr;
    // A panel socket with a wrong key competes for a place like a board page and is refused only
    // after its handshake, when a close code can tell the page why. To make room, the limiter may
    // name another socket, which has to be closed here.
    if (!tcp_->admitWebSocket(&socket, operatorKey || stopKey, &givenUp))
      return busyAnswer(limits_.retryAfterSeconds);
    if (givenUp) giveUp(givenUp);
    // The request stays unread in the socket, because the WebSocket server has to parse the same
    // bytes itself to complete the handshake.
    HttpAnswer upgrade;
    upgrade.upgrade = true;
    return upgrade;
  }
  return textAnswer(404, "404 Not Found");
}

// The limiter becomes a member only once it is listening, so a failed attempt leaves tcp_ and
// where_ as they were and changes just the error text.
bool RemoteBoardServer::listen(const ServeAddress &where) {
  auto limiter = std::make_unique<ConnectionLimiter>(limits_);
  if (!limiter->listen(where.address, where.port)) {
    error_ = limiter->errorString();
    return false;
  }
  where_ = where;
  tcp_ = limiter.release();
  tcp_->setParent(this);
  connect(tcp_, &QTcpServer::newConnection, this, &RemoteBoardServer::takeConnections);
  // Comes after where_ and tcp_ are set, since boardUrl() and port() read them. With port 0
  // requested, port() gives the one the system chose, which is the one browsers will name in Host.
  hosts_ = ServedHosts::forAddress(where.address, port(), boardUrl().host());
  return true;
}

void RemoteBoardServer::takeConnections() {
  // Takes all connections that are pending, not just one for each signal. Each HttpConnection is a
  // child of this server, which its router calls back into.
  while (QTcpSocket *socket = tcp_->nextPendingConnection()) {
    auto *connection = new HttpConnection(
        socket, limits_, [this](const HttpRequestHead &r, QTcpSocket &s) { return route(r, s); }, this);
    connect(connection, &HttpConnection::upgradeRequested, this, &RemoteBoardServer::upgrade);
  }
}

void RemoteBoardServer::upgrade(QTcpSocket *socket) {
  // Made before the handshake's reader so that it hears every read first.
  watches_.removeAll(nullptr);
  watches_.append(new ClientFrameWatch(socket));
  // When the handshake succeeds, newConnection leads to takeWebSockets(), where the watch just
  // added is found again.
  sockets_->handleConnection(socket);
}

// A QWebSocket does not expose its TCP socket, so the two are paired by the peer's address and
// port, which together identify one client connection. The watch is taken out of the list and so
// given out once; without a match the result is null.
ClientFrameWatch *RemoteBoardServer::takeWatch(const QWebSocket &socket) {
  watches_.removeAll(nullptr);
  for (qsizetype i = 0; i < watches_.size(); ++i) {
    const QTcpSocket *tcp = watches_[i]->socket();
    if (tcp->peerPort() == socket.peerPort() && tcp->peerAddress() == socket.peerAddress())
      return watches_.takeAt(i);
  }
  return nullptr;
}

// The limiter names a TCP socket while the pages are kept as WebSockets, so the page is found by
// its peer's address and port. An open page is refused with a close code that invites it to try
// again; without one the connection is simply cut.
void RemoteBoardServer::giveUp(QTcpSocket *socket) {
  for (RemoteClient *client : std::as_const(clients_)) {
    const QWebSocket *page = client->socket();
    if (page->peerPort() == socket->peerPort() && page->peerAddress() == socket->peerAddress()) {
      client->refuse(kCloseTryAgainLater, QStringLiteral("the place is needed for the operator"));
      return;
    }
  }
  // Still in its handshake: no page has it yet.
  socket->abort();
}

// Zero before listen() has succeeded, as are the two counts below.
quint16 RemoteBoardServer::port() const { return tcp_ ? tcp_->serverPort() : 0; }
int RemoteBoardServer::openConnections() const { return tcp_ ? tcp_->openConnections() : 0; }
int RemoteBoardServer::plainConnections() const { return tcp_ ? tcp_->plainConnections() : 0; }

// A wildcard address means "all interfaces" and is nothing a browser can open. It is replaced by
// the machine's first IPv4 address that is not loopback, or by the loopback address when there is
// none, as on a machine without a network.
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
  // The key is in hexadecimal, so it needs no percent encoding and comes back unchanged in
  // keyIn().
  url.setQuery(QStringLiteral("key=") + QString::fromLatin1(key_.hex()));
  return url;
}

bool RemoteBoardServer::keyIn(const QByteArray &query) const {
  return key_.matches(QUrlQuery(QString::fromLatin1(query))
                          .queryItemValue(QStringLiteral("key"), QUrl::FullyEncoded)
                          .toLatin1());
}

// Each socket gets its size limits and its watch before it is sorted by path: stop pages go to
// passengers_, the rest become clients here.
void RemoteBoardServer::takeWebSockets() {
  while (sockets_->hasPendingConnections()) {
    std::unique_ptr<QWebSocket> socket(sockets_->nextPendingConnection());
    if (!socket) break;
    // Qt returns the socket as a child of the WebSocket server. The parent is removed so that the
    // unique_ptr is its sole owner.
    socket->setParent(nullptr);
    socket->setMaxAllowedIncomingFrameSize(limits_.maxMessageBytes);
    socket->setMaxAllowedIncomingMessageSize(limits_.maxMessageBytes);
    const QUrl url = socket->requestUrl();
    ClientFrameWatch *watch = takeWatch(*socket);
    if (url.path() == QLatin1String(PassengerStop::kSocketPath)) {
      passengers_->take(std::move(socket), watch);
      continue;
    }
    const bool viewer = url.path() == kBoardSocketPath;
    // "/ws/board?scroll=page" asks for scroll runs, which the page animates itself; a board page
    // without it is sent each new offset.
    const bool runner =
        viewer && QUrlQuery(url).queryItemValue(QStringLiteral("scroll")) == QLatin1String("page");
    const bool allowed =
        viewer || (url.path() == kPanelSocketPath && keyIn(url.query(QUrl::FullyEncoded).toLatin1()));
    auto *client = new RemoteClient(std::move(socket),
                                    viewer ? RemoteClient::Kind::Viewer : RemoteClient::Kind::Operator,
                                    limits_, this, watch);
    clients_.append(client);
    if (runner) runners_.append(client);
    // Set up before any refusal, so refused clients are cleaned up the same way. Whether the
    // client was in the list is checked before it is removed, and the count is emitted afterwards
    // so that it no longer includes the one that left.
    connect(client, &RemoteClient::gone, this, [this](RemoteClient *c) {
      const bool wasOperator = c->kind() == RemoteClient::Kind::Operator && clients_.contains(c);
      clients_.removeAll(c);
      if (wasOperator) emit operatorCountChanged(operatorCount());
      runners_.removeAll(c);
      // What was still queued for a page that stopped reading is given back
      // to the system once the page's socket is gone.
      if (c->queuedBytes() > limits_.caughtUpBytes && !trimTimer_.isActive()) trimTimer_.start();
      c->deleteLater();
    });
    if (!allowed) {
      // The page tells its user that the key has changed.
      client->refuse(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("forbidden"));
      continue;
    }
    accept(client);
  }
}

// Reached by admitted clients only: a refused one is never connected to onMessage(), so nothing it
// sends can become a command.
void RemoteBoardServer::accept(RemoteClient *client) {
  connect(client, &RemoteClient::messageReceived, this, &RemoteBoardServer::onMessage);
  connect(client, &RemoteClient::caughtUp, this, &RemoteBoardServer::sendBoardState);
  if (client->kind() == RemoteClient::Kind::Operator) emit operatorCountChanged(operatorCount());
  sendBoardState(client);
}

// Sends everything a page needs, not a difference, so it serves a page that has just opened as
// well as one that fell behind. The line's geometry goes first and the scroll position last, after
// the pictures they apply to; a picture that has not been set yet is left out.
void RemoteBoardServer::sendBoardState(RemoteClient *client) {
  if (client->kind() == RemoteClient::Kind::Operator) {
    client->sendText(stateMessage());
    return;
  }
  client->sendText(lineMessage());
  if (!board_.isNull()) client->sendBinary(boardMessage());
  if (!strip_.isNull()) client->sendBinary(stripMessage());
  client->sendBinary(runsScroll(client)
                         ? scrollRunMessage(scroll_, clock_ ? clock_() : steadyClock_.elapsed())
                         : offsetMessage());
}

// A viewer is refused for any message, an operator only for a malformed one. A full queue is no
// offence: that operator stays connected.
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
  // The queue is shared by all operators, so one page's presses can fill it for another. The size
  // is tested before adding, so it never exceeds the limit.
  if (int(waiting_.size()) >= limits_.maxWaitingPresses) {
    // The press is not run; the page says so.
    client->sendText(QByteArrayLiteral(R"({"t":"busy"})"));
    return;
  }
  waiting_.push_back(*command);
  // Queued so that the handlers run outside the socket's own signal. While a command is running no
  // call is needed, as the loop in runWaitingCommands() finds the new press itself.
  if (!runningCommand_)
    QMetaObject::invokeMethod(this, &RemoteBoardServer::runWaitingCommands, Qt::QueuedConnection);
}

void RemoteBoardServer::runWaitingCommands() {
  // A handler may run an event loop of its own, and a queued call could then arrive in the middle
  // of a command. Returning here keeps commands one after another, in the order they came.
  if (runningCommand_) return;
  runningCommand_ = true;
  while (!waiting_.empty()) {
    const PanelCommand command = waiting_.front();
    // Removed before the handler runs, so that presses added meanwhile join the end and this one
    // cannot run twice. Several queued calls do no harm either: the later ones find the queue
    // empty.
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

// Clients here are either viewers or operators, so the rest are operators; stop pages are counted
// by passengers_.
int RemoteBoardServer::operatorCount() const { return int(clients_.size()) - viewerCount(); }

bool RemoteBoardServer::runsScroll(const RemoteClient *client) const { return runners_.contains(client); }

void RemoteBoardServer::sendToViewers(const QByteArray &message, Viewers which) {
  for (RemoteClient *client : std::as_const(clients_)) {
    if (client->kind() != RemoteClient::Kind::Viewer) continue;
    // For OfOffsets the right side is false, so pages that run the scroll are skipped; for
    // RunningScroll it is true and the others are skipped.
    if (which != Viewers::All && runsScroll(client) != (which == Viewers::RunningScroll)) continue;
    client->sendBinary(message);
  }
}

void RemoteBoardServer::setBoard(const QImage &board) {
  board_ = board;
  // An empty cache marks the encoded picture as out of date. It is encoded again when a page next
  // needs it, so with no viewers a changing board costs no compression.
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
  // With three viewers that all run the scroll themselves, 3 > 3 is false and no message is built.
  // The offset is stored all the same, for a page that opens later.
  if (viewerCount() > scrollRunnerCount()) sendToViewers(offsetMessage(), Viewers::OfOffsets);
}

void RemoteBoardServer::setScroll(const ScrollRun &run) {
  if (run == scroll_) return;
  scroll_ = run;
  // The run goes out together with the clock's present reading, taken at the moment of sending and
  // not when the run was made.
  if (!runners_.isEmpty())
    sendToViewers(scrollRunMessage(scroll_, clock_ ? clock_() : steadyClock_.elapsed()),
                  Viewers::RunningScroll);
}

// An empty function brings back the server's own steady clock.
void RemoteBoardServer::setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

void RemoteBoardServer::setLine(const QRect &line, int stripTop, QRgb background) {
  if (line == line_ && stripTop == stripTop_ && background == lineBackground_) return;
  line_ = line;
  stripTop_ = stripTop;
  lineBackground_ = background;
  // Built once and shared by all viewers. Unlike a picture it is small, so it is not cached
  // between calls.
  const QByteArray message = lineMessage();
  for (RemoteClient *client : std::as_const(clients_))
    if (client->kind() == RemoteClient::Kind::Viewer) client->sendText(message);
}

void RemoteBoardServer::setPanelState(const QJsonObject &state) {
  // Comparing with the stored state lets the caller report as often as it likes; operators hear
  // only of changes.
  if (state == panelState_) return;
  panelState_ = state;
  const QByteArray message = stateMessage();
  for (RemoteClient *client : std::as_const(clients_))
    if (client->kind() == RemoteClient::Kind::Operator) client->sendText(message);
}

QByteArray RemoteBoardServer::boardMessage() {
  // The first viewer to need the picture pays for the encoding; the others get the same bytes,
  // shared by QByteArray without a copy.
  if (boardPng_.isEmpty()) boardPng_ = pictureMessage(kBoardPicture, board_);
  return boardPng_;
}

QByteArray RemoteBoardServer::stripMessage() {
  if (stripPng_.isEmpty()) stripPng_ = pictureMessage(kStripPicture, strip_);
  return stripPng_;
}

// An offset of 300 goes out as 'X' and 2C 01 00 00. The number is signed, so a strip that starts
// left of the line can be expressed: -1 is FF FF FF FF.
QByteArray RemoteBoardServer::offsetMessage() const {
  QByteArray message(5, '\0');
  message[0] = kStripOffset;
  qToLittleEndian<qint32>(stripLeft_, message.data() + 1);
  return message;
}

// The background goes out as "#rrggbb" without its alpha: 0xff102030 becomes "#102030".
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
  // The type is added to a copy, replacing any "t" the state had. panelState_ stays as it was
  // given, which the comparison in setPanelState() depends on.
  QJsonObject state = panelState_;
  state.insert(QStringLiteral("t"), QStringLiteral("state"));
  return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

}  // namespace dez4
