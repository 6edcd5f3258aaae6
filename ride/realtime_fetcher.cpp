/*
 * Runs one fetch at a time over a raw socket. fetch() checks the URL and starts the deadline,
 * start() opens a connection for one hop, send() writes the request, and onReadyRead() gathers the
 * head and then passes bytes to the body decoder. A redirect swaps in a new socket and goes
 * through start() again under the same deadline. socket_ says whether a fetch is running, so a
 * handler that calls something able to end the hop compares it afterwards with the socket it began
 * with. finish() clears the hop before the result is signalled.
 */
#include "ride/realtime_fetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrlQuery>

#include "ride/realtime_fetcher_body.h"
#include "ride/realtime_fetcher_head.h"

namespace dez4 {

namespace {

// Qt keeps no more than this much of a connection before it is read, so
// what a server sends is bounded as it comes.
constexpr qint64 kSocketBufferBytes = 256 * 1024;

// Compares exactly, so callers lower the scheme's case first.
bool isWebScheme(const QString &scheme) {
  return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

int defaultPort(const QUrl &url) { return url.scheme().toLower() == QLatin1String("https") ? 443 : 80; }

// 304 is left out because onHead() treats it as an unchanged feed; 300 is left out too and fails
// there like other statuses that are not 200.
bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A reason phrase as it may be shown: printable and short.
QString shownReason(const QByteArray &reason) { return QString::fromUtf8(reason.left(100)); }

}  // namespace

// The limit is 12 characters: a 12-character key shows 2, an 11-character one shows none. The mask
// is 8 dots whatever the key's size, so a message does not give its length away.
QString maskedKey(const QString &key) {
  if (key.isEmpty()) return {};
  const int shown = key.size() >= 12 ? 2 : 0;
  return key.left(shown) + QString(8, QChar(0x2022));
}

RealtimeFetcher::RealtimeFetcher(QNetworkAccessManager &network, QObject *parent)
    : QObject(parent), network_(network) {
  deadline_.setSingleShot(true);
  connect(&deadline_, &QTimer::timeout, this, [this] {
    fail(QStringLiteral("運行情報の取得が %1 秒で終わりませんでした。").arg(timeoutMs_ / 1000.0));
  });
}

RealtimeFetcher::~RealtimeFetcher() { finish(); }

// The validators describe the old URL's answer; sent with another URL they could bring a 304 for a
// feed that was never fetched. Setting the same URL again keeps them.
void RealtimeFetcher::setUrl(const QUrl &url) {
  if (url == url_) return;
  url_ = url;
  etag_.clear();
  lastModified_.clear();
}

bool accessKeyGoesTo(const FeedAccessKey &key, const QUrl &feedUrl, const QUrl &url) {
  if (key.value.isEmpty()) return false;
  const bool feedHost = key.host.isEmpty() || key.host.compare(feedUrl.host(), Qt::CaseInsensitive) == 0;
  const QString host = feedHost ? feedUrl.host() : key.host;
  const int port = feedHost ? feedUrl.port(defaultPort(feedUrl)) : defaultPort(feedUrl);
  return !host.isEmpty() && url.scheme().compare(feedUrl.scheme(), Qt::CaseInsensitive) == 0 &&
         url.host().compare(host, Qt::CaseInsensitive) == 0 && url.port(defaultPort(url)) == port;
}

QString redirectRefusal(const QUrl &from, const QUrl &to) {
  const QString scheme = to.scheme().toLower();
  if (!to.isValid() || to.host().isEmpty() || !isWebScheme(scheme))
    return QStringLiteral("運行情報の転送先をたどれませんでした。");
  if (from.scheme().toLower() == QLatin1String("https") && scheme == QLatin1String("http"))
    return QStringLiteral("運行情報の転送先が暗号化のない http です。たどりません: %1")
        .arg(to.toDisplayString());
  return {};
}

bool RealtimeFetcher::keyGoesTo(const QUrl &url) const { return accessKeyGoesTo(key_, url_, url); }

// Both spellings are replaced, because a key sent as a query parameter may stand percent-encoded
// in a URL that ends up in a message.
QString RealtimeFetcher::masked(QString text) const {
  if (key_.value.isEmpty()) return text;
  const QString mask = maskedKey(key_.value);
  text.replace(key_.value, mask);
  text.replace(QString::fromLatin1(QUrl::toPercentEncoding(key_.value)), mask);
  return text;
}

QString RealtimeFetcher::shownUrl() const { return masked(url_.toDisplayString()); }

void RealtimeFetcher::fetch() {
  // A call during a running fetch does nothing and gives no signal of its own; the running fetch
  // still reports its result.
  if (busy()) return;
  if (!url_.isValid() || url_.host().isEmpty() || !isWebScheme(url_.scheme().toLower())) {
    emit failed(QStringLiteral("運行情報の URL が正しくありません (https:// か http:// で始めてください): %1")
                    .arg(shownUrl()));
    return;
  }
  redirects_ = 0;
  // One deadline for the whole fetch: a redirect does not earn more time.
  deadline_.start(timeoutMs_);
  start(url_);
}

// The request's bytes, or none with the problem when a part of it would
// not be one protocol element (a header name with a line break in it).
QByteArray RealtimeFetcher::request(const QUrl &target, QString *problem) const {
  // The key is put into this copy. target stays as it was, so the comparison with url_ further
  // down still holds for a feed whose key goes in the query.
  QUrl url = target;
  QList<std::pair<QByteArray, QByteArray>> fields;
  if (keyGoesTo(url)) {
    if (key_.place == FeedAccessKey::Place::Query) {
      QUrlQuery query(url);
      // A parameter of the same name already in the URL is dropped first, so the key is sent once.
      // Its value is percent-encoded so that a character such as & (%26) stays part of the key.
      query.removeAllQueryItems(key_.name);
      query.addQueryItem(key_.name, QString::fromLatin1(QUrl::toPercentEncoding(key_.value)));
      url.setQuery(query);
    } else {
      const QByteArray name = key_.name.toUtf8();
      const QByteArray value = key_.value.toUtf8();
      // A line break in the name or value would end this header and begin another, so the request
      // is refused rather than sent altered.
      if (!isHttpToken(name)) {
        *problem = QStringLiteral("アクセスキーのヘッダー名に使えない文字があります: %1")
                       .arg(QString::fromUtf8(name.toPercentEncoding()));
        return {};
      }
      if (!isHttpFieldValue(value)) {
        *problem = QStringLiteral("アクセスキーに使えない文字 (改行など) があります。");
        return {};
      }
      fields.append({name, value});
    }
  }
  // The validators came from the feed's own URL, so a redirect target that differs from it is
  // asked without them.
  if (target == url_) {
    if (!etag_.isEmpty()) fields.append({"If-None-Match", etag_});
    if (!lastModified_.isEmpty()) fields.append({"If-Modified-Since", lastModified_});
  }
  QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
  if (path.isEmpty()) path = "/";
  if (url.hasQuery()) path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
  QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
  // QUrl gives an IPv6 host without brackets, but the Host field needs them to tell address from
  // port: ::1 on port 8080 becomes [::1]:8080.
  if (host.contains(':')) host = '[' + host + ']';
  if (url.port() >= 0 && url.port() != defaultPort(url)) host += ':' + QByteArray::number(url.port());
  // A space would split the request line and a control character could end it early, so neither
  // may reach the bytes below.
  if (!isHttpFieldValue(path) || path.contains(' ') || !isHttpFieldValue(host)) {
    *problem =
        QStringLiteral("運行情報の URL に使えない文字があります: %1").arg(masked(url.toDisplayString()));
    return {};
  }
  QByteArray bytes = "GET " + path + " HTTP/1.1\r\nHost: " + host +
                     "\r\nAccept: application/x-protobuf, application/octet-stream\r\n"
                     "Accept-Encoding: gzip, deflate\r\nUser-Agent: dez4\r\nConnection: close\r\n";
  for (const auto &[name, value] : fields) bytes += name + ": " + value + "\r\n";
  return bytes + "\r\n";
}

void RealtimeFetcher::start(const QUrl &url) {
  QString problem;
  // Built anew for each hop, so whether the key goes along is decided again for each address.
  // Empty bytes mean a refusal, with the reason in problem.
  requestBytes_ = request(url, &problem);
  if (requestBytes_.isEmpty()) {
    fail(problem);
    return;
  }
  const bool secure = url.scheme().toLower() == QLatin1String("https");
  if (secure && !QSslSocket::supportsSsl()) {
    fail(QStringLiteral("この環境では https の運行情報を取得できません (TLS がありません)。"));
    return;
  }
  // What the last hop left behind is cleared here, before the new socket can deliver anything.
  hop_ = url;
  headBytes_.clear();
  headSearched_ = 0;
  headRead_ = false;
  body_.reset();
  QTcpSocket *socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
  socket_ = socket;
  socket->setProxy(network_.proxy());
  socket->setReadBufferSize(kSocketBufferBytes);
  connect(socket, &QTcpSocket::readyRead, this, &RealtimeFetcher::onReadyRead);
  connect(socket, &QTcpSocket::errorOccurred, this, &RealtimeFetcher::onSocketError);
  connect(socket, &QTcpSocket::disconnected, this, &RealtimeFetcher::onClosed);
  const quint16 port = quint16(url.port(defaultPort(url)));
  if (auto *tls = qobject_cast<QSslSocket *>(socket)) {
    // The request, which may carry the key, waits for the end of the TLS handshake. No handler
    // accepts certificate errors, so a bad certificate makes the socket fail and ends in
    // onSocketError().
    connect(tls, &QSslSocket::encrypted, this, &RealtimeFetcher::send);
    tls->connectToHostEncrypted(url.host(), port);
  } else {
    connect(socket, &QTcpSocket::connected, this, &RealtimeFetcher::send);
    socket->connectToHost(url.host(), port);
  }
}

void RealtimeFetcher::send() {
  if (socket_) socket_->write(requestBytes_);
}

void RealtimeFetcher::finish() {
  // Stopped before the socket check, because start() can fail while there is no socket yet and the
  // timer must not fire later.
  deadline_.stop();
  body_.reset();
  headBytes_.clear();
  if (!socket_) return;
  QTcpSocket *socket = socket_;
  socket_ = nullptr;
  // abort() can emit disconnected at once, which would lead back into onClosed(); the signals are
  // cut first. Deletion is deferred because this may be running inside one of the socket's own
  // signals.
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

// The signal comes last, when busy() is already false, so a slot may call fetch() again.
void RealtimeFetcher::fail(const QString &message) {
  finish();
  emit failed(masked(message));
}

void RealtimeFetcher::onReadyRead() {
  if (!socket_) return;
  QTcpSocket *const hop = socket_;
  QByteArray data = hop->readAll();
  // Loops because one read can hold an interim answer, the real head and the start of the body;
  // what follows a head stays in data for the next round or for the body.
  while (!headRead_ && !data.isEmpty()) {
    headBytes_ += data;
    data.clear();
    const qsizetype end = findAnswerHeadEnd(headBytes_, headSearched_);
    if (end < 0) {
      headSearched_ = headBytes_.size();
      // Bounds a head that has not ended yet. One that arrives complete but too long is refused by
      // parseAnswerHead().
      if (headBytes_.size() > kMaxAnswerHeadBytes)
        fail(QStringLiteral("運行情報のサーバーの応答の見出しが長すぎます (%1 KiB を超えています)。")
                 .arg(kMaxAnswerHeadBytes / 1024));
      return;
    }
    const FetchedHeadResult parsed = parseAnswerHead(QByteArrayView(headBytes_).first(end));
    data = headBytes_.mid(end);
    headBytes_.clear();
    headSearched_ = 0;
    if (!parsed.head) {
      fail(parsed.problem);
      return;
    }
    // After a 100 or 103 the next head is read from the remaining data. 101 is not skipped: it
    // goes to onHead() and fails there as not 200.
    if (parsed.head->status < 200 && parsed.head->status != 101) continue;  // an interim answer
    headRead_ = true;
    onHead(*parsed.head);
    if (socket_ != hop) return;  // ended, or gone on to the next hop
  }
  if (body_ && !data.isEmpty()) {
    body_->add(data);
    onBodyState();
  }
}

void RealtimeFetcher::onHead(const FetchedHead &head) {
  const int status = head.status;
  if (isRedirect(status)) {
    redirect(head);
    return;
  }
  if (status == 304) {
    finish();
    emit notModified();
    return;
  }
  if (status != 200) {
    fail(QStringLiteral("運行情報のサーバーが %1 を返しました (%2)。")
             .arg(status)
             .arg(shownReason(head.reason)));
    return;
  }
  if (hop_.adjusted(QUrl::RemoveQuery) == url_.adjusted(QUrl::RemoveQuery)) {
    etag_ = head.value("etag");
    lastModified_ = head.value("last-modified");
  }
  body_ = std::make_unique<FetchedBody>(head, maxBytes_);
  // The decoder may have settled already from the head alone: a Content-Length over the limit has
  // failed, and one of 0 without compression is done.
  onBodyState();
}

void RealtimeFetcher::redirect(const FetchedHead &head) {
  const QByteArray location = head.value("location");
  const QUrl next = hop_.resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
  // The count rises before it is compared, so the fifth redirect is followed and the sixth
  // refused.
  const QString refusal = location.isEmpty() || ++redirects_ > kMaxRedirects
                              ? QStringLiteral("運行情報の転送先をたどれませんでした。")
                              : redirectRefusal(hop_, next);
  if (!refusal.isEmpty()) {
    fail(refusal);
    return;
  }
  // The same teardown as in finish(), except that the deadline keeps running for the next hop.
  QTcpSocket *old = socket_;
  socket_ = nullptr;
  old->disconnect(this);
  old->abort();
  old->deleteLater();
  start(next);
}

void RealtimeFetcher::onBodyState() {
  if (!body_) return;
  switch (body_->state()) {
    case FetchedBody::State::More:
      return;
    case FetchedBody::State::Failed:
      fail(body_->problem());
      return;
    case FetchedBody::State::Done: {
      // Taken before finish(), which destroys the decoder and the bytes in it.
      const QByteArray feed = body_->take();
      finish();
      emit fetched(feed);
      return;
    }
  }
}

void RealtimeFetcher::onClosed() {
  if (!socket_) return;
  QTcpSocket *const hop = socket_;
  onReadyRead();  // what came before the close is the answer's
  // The last bytes may have completed the feed, failed it or led to another hop; this close then
  // has nothing more to say.
  if (socket_ != hop) return;
  if (body_) {
    body_->closed();
    onBodyState();
    return;
  }
  if (headRead_ || !headBytes_.isEmpty()) {
    fail(QStringLiteral("運行情報のサーバーの応答が途中で切れました。"));
    return;
  }
  fail(QStringLiteral("運行情報を取得できませんでした (%1): %2").arg(shownUrl(), hop->errorString()));
}

void RealtimeFetcher::onSocketError() {
  if (!socket_) return;
  // The server closing its end is the end of a body that runs to the close;
  // any other fault ends the fetch, the more so after the status line.
  if (socket_->error() == QAbstractSocket::RemoteHostClosedError) {
    onClosed();
    return;
  }
  QTcpSocket *const hop = socket_;
  // Bytes that arrived before the fault are used first: if they complete the feed, it is delivered
  // and the fault is ignored.
  onReadyRead();
  if (socket_ != hop) return;
  if (headRead_ || !headBytes_.isEmpty()) {
    fail(QStringLiteral("運行情報の転送が途中で切れました (%1)。").arg(hop->errorString()));
    return;
  }
  fail(QStringLiteral("運行情報を取得できませんでした (%1): %2").arg(shownUrl(), hop->errorString()));
}

}  // namespace dez4
